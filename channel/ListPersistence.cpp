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

// The list key's subkeys with their text values, read at once; false (after the failure line)
// when there are none.
bool ListEntries(const QString& listKey, const QString& failure,
                 QList<clsRegistryAccess::SubkeyTexts>& entries, StoredListEntries* found) {
    if (RegistryAccess->EnumSubkeyTexts(ProfileListKey(listKey), entries) > 0) {
        if (found)
            found->Keep(entries);
        return true;
    }
    AppendChatLine(ColorError, failure);
    return false;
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

// Each entry's values as stored (empty when missing), in the store's order.
QList<DatabaseUser> DatabaseEntriesOf(const QList<clsRegistryAccess::SubkeyTexts>& entries) {
    QList<DatabaseUser> users;
    users.reserve(entries.size());
    for (const auto& entry : entries)
        users.append({entry.name, entry.Text(EntryValueAddedTime), entry.Text(EntryValueAddedBy),
                      entry.Text(EntryValueRank)});
    return users;
}

// Writes the entry unless the store holds it so already.
template <typename Write>
void WriteUnlessHeld(StoredListEntries* stored, const QString& name,
                     std::initializer_list<std::pair<QString, QString>> values, Write write) {
    if (stored && stored->Holds(name, values))
        return;
    write();
    if (stored)
        stored->Written(name);
}

} // namespace

void StoredListEntries::Keep(const QList<clsRegistryAccess::SubkeyTexts>& entries) {
    byName_.reserve(byName_.size() + entries.size());
    for (const auto& entry : entries)
        byName_.insert(entry.foldedName, entry);
}

bool StoredListEntries::Holds(const QString& name,
                              std::initializer_list<std::pair<QString, QString>> values) const {
    const auto found = byName_.constFind(clsRegistryAccess::FoldedName(name));
    if (found == byName_.cend())
        return false;
    for (const auto& [valueName, text] : values)
        if (!found->Holds(valueName, text))
            return false;
    return true;
}

void StoredListEntries::Written(const QString& name) {
    byName_.remove(clsRegistryAccess::FoldedName(name));
}

void ReadPhraseValues(bool showCount, StoredListEntries* found) {
    if (!HaveProfile("Cannot load null configuration profile."))
        return;
    ClearPhraseBans();
    QList<clsRegistryAccess::SubkeyTexts> entries;
    if (!ListEntries(PhrasebansKey, "There are no phrasebans or an error occurred.", entries,
                     found))
        return;
    for (const auto& entry : entries)
        AddPhraseBan({entry.Text(EntryValuePhrase), entry.Text(EntryValueAddedBy),
                      entry.Text(EntryValueAddedTime)});
    ShowCount(showCount, PhraseList().Count(), " phrases into the phraseban list.");
}

void WritePhraseValues(StoredListEntries* stored) {
    if (!HaveProfile("Unable to write phraseban values to a null profile."))
        return;
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (const PhraseBanEntry& entry : PhraseList())
        WriteUnlessHeld(stored, entry.Phrase,
                        {{EntryValuePhrase, entry.Phrase},
                         {EntryValueAddedBy, entry.AddedBy},
                         {EntryValueAddedTime, entry.AddedTime}},
                        [&] { WritePhraseEntry(entry); });
}

void WritePhraseEntry(const PhraseBanEntry& entry) {
    const QString key = ProfileListEntryKey(PhrasebansKey, entry.Phrase);
    RegistryAccess->WriteString(key, EntryValuePhrase, entry.Phrase);
    WriteBanEntry(PhrasebansKey, entry.Phrase, entry.AddedBy, entry.AddedTime);
}

void ReadClanValues(bool showCount, StoredListEntries* found) {
    ClearClanBans();
    if (!HaveProfile("Cannot load null configuration profile."))
        return;
    QList<clsRegistryAccess::SubkeyTexts> entries;
    if (!ListEntries(ClanBansKey, "There are no clanbans or an error occurred.", entries, found))
        return;
    for (const auto& entry : entries)
        AddClanBan({entry.name, entry.Text(EntryValueAddedBy), entry.Text(EntryValueAddedTime)});
    ShowCount(showCount, ClanBanList().Count(), " clans into the clanban list.");
}

void WriteClanValues(StoredListEntries* stored) {
    if (!HaveProfile("Unable to write clanban values to a null profile."))
        return;
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (const ClanBanEntry& entry : ClanBanList())
        WriteUnlessHeld(
            stored, entry.Tag,
            {{EntryValueAddedBy, entry.AddedBy}, {EntryValueAddedTime, entry.AddedTime}},
            [&] { WriteClanEntry(entry); });
}

void WriteClanEntry(const ClanBanEntry& entry) {
    WriteBanEntry(ClanBansKey, entry.Tag, entry.AddedBy, entry.AddedTime);
}

void ReadDatabaseValues(bool showCount, StoredListEntries* found) {
    ClearDatabase();
    if (!HaveProfile("Unable to read database values from a null profile."))
        return;
    QList<clsRegistryAccess::SubkeyTexts> entries;
    if (!ListEntries(DatabaseKey, "There are no users in the database or an error occurred.",
                     entries, found)) {
        ReColorChannelList();
        return;
    }
    QList<DatabaseUser> loaded;
    loaded.reserve(entries.size());
    for (const DatabaseUser& stored : DatabaseEntriesOf(entries)) {
        if (stored.Rank.isEmpty())
            continue; // a damaged entry: its key stays, the entry is not loaded
        DatabaseUser entry = stored;
        FillAddedDefaults(entry.AddedBy, entry.AddedTime);
        // An entry stored without its adder or time gets them written back at once.
        if (entry != stored && IsStorableEntryName(entry.Username)) {
            WriteDatabaseEntry(entry);
            if (found)
                found->Written(entry.Username);
        }
        loaded.append(entry);
    }
    ReplaceDatabase(loaded);
    ShowCount(showCount, DatabaseUsers().Count(), " users into the database.");
}

QList<DatabaseUser> StoredDatabaseEntries() {
    QList<clsRegistryAccess::SubkeyTexts> entries;
    RegistryAccess->EnumSubkeyTexts(ProfileListKey(DatabaseKey), entries);
    return DatabaseEntriesOf(entries);
}

void WriteDatabaseValues(StoredListEntries* stored) {
    if (!HaveProfile("Unable to write database values to a null profile."))
        return;
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (const DatabaseUser& entry : DatabaseUsers())
        WriteUnlessHeld(stored, entry.Username,
                        {{EntryValueRank, entry.Rank},
                         {EntryValueAddedBy, entry.AddedBy},
                         {EntryValueAddedTime, entry.AddedTime}},
                        [&] { WriteDatabaseEntry(entry); });
}
