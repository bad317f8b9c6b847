#include "channel/ListPersistence.h"

#include "channel/BanLists.h"
#include "channel/ChannelPane.h"
#include "channel/ProfileLists.h"
#include "channel/UserDatabase.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/Parallel.h"
#include "core/ProfileRequired.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

#include <QDir>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

const QString NoUsersLine = "There are no users in the database or an error occurred.";

bool HaveProfile(const QString& refusal) {
    if (ProfileLoaded())
        return true;
    AppendChatLine(ColorError, refusal + LoadProfileHint());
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

using StoredText = clsRegistryAccess::SubkeyTexts::StoredText;

// A database this long or longer is made ready for its load in parts.
constexpr qsizetype EntriesPerPart = 5000;

// The entry values' names as the store compares them, folded once for every entry read.
struct EntryValueFolds {
    QString phrase = clsRegistryAccess::FoldedName(EntryValuePhrase);
    QString rank = clsRegistryAccess::FoldedName(EntryValueRank);
    QString addedBy = clsRegistryAccess::FoldedName(EntryValueAddedBy);
    QString addedTime = clsRegistryAccess::FoldedName(EntryValueAddedTime);
};

const EntryValueFolds& Folds() {
    static const EntryValueFolds folds;
    return folds;
}

QString TextOf(const StoredText* stored) {
    return stored ? stored->text : QString();
}

// Whether the subkey holds the entry made from it so: the entry's key is the subkey itself and
// every value, as found in the subkey, is stored as it is. A value still empty is yet to be
// filled in, so it is not held.
bool HeldAsStored(const clsRegistryAccess::SubkeyTexts& subkey, const QString& keyName,
                  std::initializer_list<std::pair<const StoredText*, QStringView>> values) {
    bool held = keyName == subkey.name;
    for (const auto& [stored, text] : values)
        held = held && stored && !text.isEmpty() && stored->Holds(text);
    return held;
}

// Notes for the entry the read just made from the subkey, if it made one, whether the
// subkey holds it so.
void NoteFound(StoredListEntries& found, bool made, const clsRegistryAccess::SubkeyTexts& subkey,
               const QString& keyName,
               std::initializer_list<std::pair<const StoredText*, QStringView>> values) {
    if (made)
        found.Found(HeldAsStored(subkey, keyName, values));
}

// What a list's read makes of its key's subkeys before the list takes their place: the list
// built, how many subkeys there were, and what the store holds as it is.
template <typename Build> struct PreparedList : clsRegistryAccess::PreparedSubkeys {
    explicit PreparedList(qsizetype subkeys) : read(subkeys), build(subkeys) {}
    qsizetype read;
    Build build;
    StoredListEntries found;
};

using PreparedClans = PreparedList<BanListBuild<ClanBanEntry>>;
using PreparedPhrases = PreparedList<BanListBuild<PhraseBanEntry>>;
using PreparedDatabase = PreparedList<DatabaseBuild>;

std::unique_ptr<PreparedClans> PrepareClans(const QList<clsRegistryAccess::SubkeyTexts>& entries) {
    auto prepared = std::make_unique<PreparedClans>(entries.size());
    for (const auto& entry : entries) {
        const StoredText* addedBy = entry.FindFolded(Folds().addedBy);
        const StoredText* addedTime = entry.FindFolded(Folds().addedTime);
        const bool made =
            AddClanBan({entry.name, TextOf(addedBy), TextOf(addedTime)}, prepared->build);
        const ClanBanEntry& ban = prepared->build.entries[prepared->build.entries.Count()];
        NoteFound(prepared->found, made, entry, ban.Tag,
                  {{addedBy, ban.AddedBy}, {addedTime, ban.AddedTime}});
    }
    return prepared;
}

std::unique_ptr<PreparedPhrases>
PreparePhrases(const QList<clsRegistryAccess::SubkeyTexts>& entries) {
    auto prepared = std::make_unique<PreparedPhrases>(entries.size());
    for (const auto& entry : entries) {
        const StoredText* phrase = entry.FindFolded(Folds().phrase);
        const StoredText* addedBy = entry.FindFolded(Folds().addedBy);
        const StoredText* addedTime = entry.FindFolded(Folds().addedTime);
        const bool made =
            AddPhraseBan({TextOf(phrase), TextOf(addedBy), TextOf(addedTime)}, prepared->build);
        const PhraseBanEntry& ban = prepared->build.entries[prepared->build.entries.Count()];
        NoteFound(prepared->found, made, entry, ban.Phrase,
                  {{phrase, ban.Phrase}, {addedBy, ban.AddedBy}, {addedTime, ban.AddedTime}});
    }
    return prepared;
}

// The entries are made ready in parts, together, and each part is loaded, in order, once it is
// ready.
std::unique_ptr<PreparedDatabase>
PrepareDatabase(const QList<clsRegistryAccess::SubkeyTexts>& entries) {
    auto prepared = std::make_unique<PreparedDatabase>(entries.size());
    struct Loadable {
        LoadableDatabaseUser user;
        bool held;
    };
    const int partsOfList = entries.size() >= EntriesPerPart * 2 ? 4 : 1;
    auto parts = std::vector<std::vector<Loadable>>(size_t(partsOfList));
    const EntryValueFolds& folds = Folds();
    const auto make = [&](int number) {
        std::vector<Loadable>& part = parts[size_t(number)];
        const qsizetype from = entries.size() * number / partsOfList;
        const qsizetype to = entries.size() * (number + 1) / partsOfList;
        part.reserve(size_t(to - from));
        for (qsizetype i = from; i < to; ++i) {
            const auto& entry = entries[i];
            const StoredText* rank = entry.FindFolded(folds.rank);
            if (!rank || rank->text.isEmpty())
                continue; // a damaged entry: its key stays, the entry is not loaded
            const StoredText* addedTime = entry.FindFolded(folds.addedTime);
            const StoredText* addedBy = entry.FindFolded(folds.addedBy);
            DatabaseUser user{entry.name, TextOf(addedTime), TextOf(addedBy), rank->text};
            const bool held = HeldAsStored(
                entry, user.Username,
                {{rank, user.Rank}, {addedBy, user.AddedBy}, {addedTime, user.AddedTime}});
            part.push_back({LoadableDatabaseUser(std::move(user)), held});
        }
    };
    const auto load = [&](int number) {
        for (Loadable& entry : parts[size_t(number)])
            if (prepared->build.Add(std::move(entry.user)))
                prepared->found.Found(entry.held);
    };
    MakeAndTakeInOrder(partsOfList, make, load);
    return prepared;
}

// The line that says the list could not be read from the store, and why.
QString UnreadLine(const QString& list, const QString& why) {
    return QString("%1 could not be read from %2: %3.")
        .arg(list, QDir::toNativeSeparators(clsRegistryAccess::StoreFile()), why);
}

// The list's read as prepared ahead of its turn, or else made now of the subkeys read now;
// after the failure line when there were none, and the line naming the list (`listName`) and
// why when the store could not be read: `unread` is then set.
template <typename Prepared>
std::unique_ptr<Prepared>
PreparedRead(const QString& listKey, const QString& failure, const QString& listName,
             std::unique_ptr<Prepared> (*prepare)(const QList<clsRegistryAccess::SubkeyTexts>&),
             bool* unread = nullptr) {
    const QString path = ProfileListKey(listKey);
    std::unique_ptr<Prepared> prepared;
    std::unique_ptr<clsRegistryAccess::PreparedSubkeys> ahead =
        RegistryAccess->TakePreparedSubkeys(path);
    if (auto* own = dynamic_cast<Prepared*>(ahead.get())) {
        ahead.release();
        prepared.reset(own);
    } else {
        QList<clsRegistryAccess::SubkeyTexts> entries;
        RegistryAccess->EnumSubkeyTexts(path, entries);
        prepared = prepare(entries);
    }
    const QString why = prepared->read == 0 ? RegistryAccess->ReadFailure() : QString();
    if (prepared->read == 0)
        AppendChatLine(ColorError, failure);
    if (!why.isEmpty())
        AppendChatLine(ColorError, UnreadLine(listName, why));
    if (unread)
        *unread = !why.isEmpty();
    return prepared;
}

// What the read found held in the store, as the list now stands.
template <typename Prepared>
void KeepFound(StoredListEntries* found, Prepared& prepared, quint64 generation) {
    if (!found)
        return;
    *found = std::move(prepared.found);
    found->Finish(generation);
}

// Writes the entry at that place of the list unless the store holds it so already.
template <typename Write>
void WriteUnlessHeld(StoredListEntries* stored, int index, quint64 generation,
                     const QString& keyName, Write write) {
    if (stored && stored->Held(index, generation, keyName))
        return;
    write();
    if (stored)
        stored->Written(keyName);
}

} // namespace

bool StoredListEntries::Held(int index, quint64 generation, const QString& keyName) const {
    if (generation != generation_ || index < 1 || index > held_.size() || !held_[index - 1])
        return false;
    return written_.isEmpty() || !written_.contains(clsRegistryAccess::FoldedName(keyName));
}

void StoredListEntries::Written(const QString& keyName) {
    written_.insert(clsRegistryAccess::FoldedName(keyName));
}

void ReadPhraseValues(bool showCount, StoredListEntries* found) {
    if (!HaveProfile("Cannot load null configuration profile."))
        return;
    ClearPhraseBans();
    const auto prepared =
        PreparedRead(PhrasebansKey, "There are no phrasebans or an error occurred.",
                     "The phrasebans", PreparePhrases);
    if (prepared->read == 0)
        return;
    InstallPhraseBans(prepared->build);
    KeepFound(found, *prepared, PhraseList().Generation());
    ShowCount(showCount, PhraseList().Count(), " phrases into the phraseban list.");
}

void WritePhraseValues(StoredListEntries* stored) {
    if (!HaveProfile("Unable to write phraseban values to a null profile."))
        return;
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (int i = 1; i <= PhraseList().Count(); ++i)
        WriteUnlessHeld(stored, i, PhraseList().Generation(), PhraseList()[i].Phrase,
                        [&] { WritePhraseEntry(PhraseList()[i]); });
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
    const auto prepared = PreparedRead(ClanBansKey, "There are no clanbans or an error occurred.",
                                       "The clanbans", PrepareClans);
    if (prepared->read == 0)
        return;
    InstallClanBans(prepared->build);
    KeepFound(found, *prepared, ClanBanList().Generation());
    ShowCount(showCount, ClanBanList().Count(), " clans into the clanban list.");
}

void WriteClanValues(StoredListEntries* stored) {
    if (!HaveProfile("Unable to write clanban values to a null profile."))
        return;
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (int i = 1; i <= ClanBanList().Count(); ++i)
        WriteUnlessHeld(stored, i, ClanBanList().Generation(), ClanBanList()[i].Tag,
                        [&] { WriteClanEntry(ClanBanList()[i]); });
}

void WriteClanEntry(const ClanBanEntry& entry) {
    WriteBanEntry(ClanBansKey, entry.Tag, entry.AddedBy, entry.AddedTime);
}

void ReadDatabaseValues(bool showCount, StoredListEntries* found) {
    ClearDatabase();
    if (!HaveProfile("Unable to read database values from a null profile."))
        return;
    bool unread = false;
    const auto prepared =
        PreparedRead(DatabaseKey, NoUsersLine, "The user database", PrepareDatabase, &unread);
    // An empty list in place of one that could not be read would take every user for a
    // stranger: lockdown would ban the bot's own friends and masters.
    SetDatabaseUnread(unread);
    if (unread)
        AppendChatLine(ColorError, "Until it is read, the bot bans and kicks nobody by itself; "
                                   "load the profile again (Ctrl+O) to read it.");
    InstallDatabase(prepared->build);
    KeepFound(found, *prepared, DatabaseUsers().Generation());
    ReColorChannelList();
    if (prepared->read > 0)
        ShowCount(showCount, DatabaseUsers().Count(), " users into the database.");
}

std::unique_ptr<clsRegistryAccess::PreparedSubkeys>
PrepareListRead(const QString& listKey, const QList<clsRegistryAccess::SubkeyTexts>& entries) {
    if (listKey == ClanBansKey)
        return PrepareClans(entries);
    if (listKey == DatabaseKey)
        return PrepareDatabase(entries);
    if (listKey == PhrasebansKey)
        return PreparePhrases(entries);
    return nullptr;
}

QList<DatabaseUser> StoredDatabaseEntries() {
    QList<clsRegistryAccess::SubkeyTexts> entries;
    RegistryAccess->EnumSubkeyTexts(ProfileListKey(DatabaseKey), entries);
    return DatabaseEntriesOf(entries);
}

void FollowStoredDatabaseChange(const QList<DatabaseUser>& written, const QStringList& deleted) {
    const auto fold = [](const QString& name) { return clsRegistryAccess::FoldedName(name); };
    QHash<QString, DatabaseUser> put;
    for (const DatabaseUser& entry : written)
        if (!entry.Rank.isEmpty()) // the read skips an entry stored without a rank
            put.insert(fold(entry.Username), entry);
    QSet<QString> gone;
    for (const QString& name : deleted)
        gone.insert(fold(name));
    // The store lists keys by their folded names' UTF-8 bytes.
    QList<std::pair<QByteArray, DatabaseUser>> entries;
    entries.reserve(DatabaseUsers().Count() + put.size());
    for (const DatabaseUser& entry : DatabaseUsers()) {
        const QString folded = fold(entry.Username);
        if (gone.contains(folded))
            continue;
        const auto replacement = put.constFind(folded);
        entries.append({folded.toUtf8(), replacement == put.cend() ? entry : *replacement});
        if (replacement != put.cend())
            put.erase(replacement);
    }
    for (auto added = put.cbegin(); added != put.cend(); ++added)
        entries.append({added.key().toUtf8(), added.value()});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<DatabaseUser> users;
    users.reserve(entries.size());
    for (const auto& [key, entry] : entries)
        users.append(entry);
    ReplaceDatabase(users);
    if (users.isEmpty() && !RegistryAccess->HaveSubkey(ProfileListKey(DatabaseKey)))
        AppendChatLine(ColorError, NoUsersLine);
}

void WriteDatabaseValues(StoredListEntries* stored) {
    if (!HaveProfile("Unable to write database values to a null profile."))
        return;
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (int i = 1; i <= DatabaseUsers().Count(); ++i)
        WriteUnlessHeld(stored, i, DatabaseUsers().Generation(), DatabaseUsers()[i].Username,
                        [&] { WriteDatabaseEntry(DatabaseUsers()[i]); });
}
