#include "channel/ListPersistence.h"

#include "channel/BanLists.h"
#include "channel/ChannelPane.h"
#include "channel/ProfileLists.h"
#include "channel/UserDatabase.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"

namespace {

const QString NeedsProfile = " A profile needs to be loaded in order for this bot to function "
                             "press Ctrl+O to create/load a profile.";

bool HaveProfile(const QString& refusal) {
    if (!Config->Profile().isEmpty())
        return true;
    AppendChatLine(ColorError, refusal + NeedsProfile);
    return false;
}

// The names of the list key's subkeys; false (after the failure line) when there are none.
bool ListEntryNames(const QString& listKey, const QString& failure, QStringList& names) {
    if (RegistryAccess->EnumKeys(ProfileListKey(listKey), names) > 0)
        return true;
    AppendChatLine(ColorError, failure);
    return false;
}

QString ReadEntryValue(const QString& entryKey, const QString& value) {
    return RegistryAccess->ReadString(entryKey, value, QString());
}

void ShowCount(bool showCount, int count, const QString& ending) {
    if (showCount)
        AppendChatLine(ColorSuccess, "Loaded " + QString::number(count) + ending);
}

void WriteBanEntry(const QString& listKey, const QString& name, const QString& addedBy,
                   const QString& addedTime) {
    const QString key = ProfileListEntryKey(listKey, name);
    RegistryAccess->WriteString(key, EntryValueAddedBy, addedBy);
    RegistryAccess->WriteString(key, EntryValueAddedTime, addedTime);
}

QList<DatabaseUser> StoredDatabaseEntries(const QStringList& names) {
    QList<DatabaseUser> entries;
    entries.reserve(names.size());
    for (const QString& name : names) {
        const QString key = ProfileListEntryKey(DatabaseKey, name);
        entries.append({name, ReadEntryValue(key, EntryValueAddedTime),
                        ReadEntryValue(key, EntryValueAddedBy),
                        ReadEntryValue(key, EntryValueRank)});
    }
    return entries;
}

} // namespace

void ReadPhraseValues(bool showCount) {
    if (!HaveProfile("Cannot load null configuration profile."))
        return;
    ClearPhraseBans();
    QStringList names;
    if (!ListEntryNames(PhrasebansKey, "There are no phrasebans or an error occurred.", names))
        return;
    for (const QString& name : names) {
        const QString key = ProfileListEntryKey(PhrasebansKey, name);
        AddPhraseBan({ReadEntryValue(key, EntryValuePhrase), ReadEntryValue(key, EntryValueAddedBy),
                      ReadEntryValue(key, EntryValueAddedTime)});
    }
    ShowCount(showCount, PhraseList().Count(), " phrases into the phraseban list.");
}

void WritePhraseValues() {
    if (!HaveProfile("Unable to write phraseban values to a null profile."))
        return;
    for (const PhraseBanEntry& entry : PhraseList())
        WritePhraseEntry(entry);
}

void WritePhraseEntry(const PhraseBanEntry& entry) {
    const QString key = ProfileListEntryKey(PhrasebansKey, entry.Phrase);
    RegistryAccess->WriteString(key, EntryValuePhrase, entry.Phrase);
    WriteBanEntry(PhrasebansKey, entry.Phrase, entry.AddedBy, entry.AddedTime);
}

void ReadClanValues(bool showCount) {
    ClearClanBans();
    if (!HaveProfile("Cannot load null configuration profile."))
        return;
    QStringList names;
    if (!ListEntryNames(ClanBansKey, "There are no clanbans or an error occurred.", names))
        return;
    for (const QString& name : names) {
        const QString key = ProfileListEntryKey(ClanBansKey, name);
        AddClanBan({name, ReadEntryValue(key, EntryValueAddedBy),
                    ReadEntryValue(key, EntryValueAddedTime)});
    }
    ShowCount(showCount, ClanBanList().Count(), " clans into the clanban list.");
}

void WriteClanValues() {
    if (!HaveProfile("Unable to write clanban values to a null profile."))
        return;
    for (const ClanBanEntry& entry : ClanBanList())
        WriteClanEntry(entry);
}

void WriteClanEntry(const ClanBanEntry& entry) {
    WriteBanEntry(ClanBansKey, entry.Tag, entry.AddedBy, entry.AddedTime);
}

void ReadDatabaseValues(bool showCount) {
    ClearDatabase();
    if (!HaveProfile("Unable to read database values from a null profile."))
        return;
    QStringList names;
    if (!ListEntryNames(DatabaseKey,
                        "There are no users in the database or an error "
                        "occurred.",
                        names)) {
        ReColorChannelList();
        return;
    }
    QList<DatabaseUser> loaded;
    for (const DatabaseUser& stored : StoredDatabaseEntries(names)) {
        if (stored.Rank.isEmpty())
            continue; // a damaged entry: its key stays, the entry is not loaded
        DatabaseUser entry = stored;
        FillAddedDefaults(entry.AddedBy, entry.AddedTime);
        if (entry != stored && IsStorableEntryName(entry.Username))
            WriteDatabaseEntry(entry);
        loaded.append(entry);
    }
    ReplaceDatabase(loaded);
    ShowCount(showCount, DatabaseUsers().Count(), " users into the database.");
}

QList<DatabaseUser> StoredDatabaseEntries() {
    QStringList names;
    RegistryAccess->EnumKeys(ProfileListKey(DatabaseKey), names);
    return StoredDatabaseEntries(names);
}

void WriteDatabaseValues() {
    if (!HaveProfile("Unable to write database values to a null profile."))
        return;
    for (const DatabaseUser& entry : DatabaseUsers())
        WriteDatabaseEntry(entry);
}
