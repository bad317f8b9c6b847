#include "channel/UserDatabase.h"

#include "channel/ChannelPane.h"
#include "channel/ChannelUsers.h"
#include "channel/NameIndex.h"
#include "channel/PatternIndex.h"
#include "channel/ProfileLists.h"
#include "channel/UserFacts.h"
#include "channel/Wildcard.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Names asked about, more than a full channel holds; beyond this the memory starts over.
constexpr qsizetype MaxRememberedNames = 65536;

// The pattern entries a name fits among the entries 1..upTo, in list order. Entries appended
// later are matched when the name is next asked about, so that adding an entry costs nothing
// for every name remembered.
struct KnownFits {
    QList<int> entries;
    int upTo = 0;
};

// The list, with lookups kept beside it: the index of each name (case folded) for the exact
// lookups, the pattern entries for the wildcard pass, and the pattern entries each name asked
// about fits, so that the events and the moderation of one user match the patterns once, and
// a recolouring after one change matches no name again against the patterns it knew.
struct Database {
    OneBasedList<DatabaseUser> users;
    NameIndex byName;
    PatternIndex patterns;
    QHash<QString, KnownFits> fittingByName;
};

Database db;

QList<DatabaseChangeFollower> followers;

// The pane is recoloured and every follower told.
void Announce(const DatabaseEntriesChange& change, quint64 databaseBefore) {
    for (const DatabaseChangeFollower follower : std::as_const(followers))
        follower(change, databaseBefore);
    ReColorChannelUsers(change, databaseBefore);
}

// What a new pattern entry does to the remembered fits: a bulk load forgets them, while one
// entry added at the end, or a rebuild of the lookups over the same entries, keeps them.
enum class Fits { Forget, Keep };

// The pattern lookups of the entry at that index, whose name is indexed already.
void IndexPattern(int index, Fits fits) {
    const QString& username = db.users[index].Username;
    if (IsPatternEntry(username)) {
        db.patterns.Add(index, LowerForMatch(username));
        if (fits == Fits::Forget)
            db.fittingByName.clear();
    }
}

// The entry at that index, the last of the list, whose name no other entry has.
void IndexEntry(int index, const QString& nameKey, Fits fits) {
    Q_ASSERT(index == db.byName.Count() + 1);
    db.byName.Add(nameKey);
    IndexPattern(index, fits);
}

// The pattern entries after `known.upTo` that the name fits, appended.
void CatchUp(KnownFits& known, const QString& name) {
    const int count = db.users.Count();
    if (known.upTo >= count)
        return;
    const QString lowered = LowerForMatch(name);
    for (int i = known.upTo + 1; i <= count; ++i) {
        const QString& username = db.users[i].Username;
        if (IsPatternEntry(username) && MatchesLowered(lowered, LowerForMatch(username)))
            known.entries.append(i);
    }
    known.upTo = count;
}

// `newIndex` gives each old index its index after a removal, 0 for an entry removed; the order
// of the entries left is unchanged, so each name's fits stay in list order.
void RenumberFits(const QList<int>& newIndex) {
    // The entries kept among 1..i, for each i.
    QList<int> keptUpTo(newIndex.size(), 0);
    for (qsizetype i = 1; i < newIndex.size(); ++i)
        keptUpTo[i] = keptUpTo[i - 1] + (newIndex[i] != 0 ? 1 : 0);
    for (auto fit = db.fittingByName.begin(); fit != db.fittingByName.end(); ++fit) {
        KnownFits& known = *fit;
        known.upTo = keptUpTo[std::min<qsizetype>(known.upTo, keptUpTo.size() - 1)];
        if (known.entries.isEmpty())
            continue;
        qsizetype kept = 0;
        for (const int index : std::as_const(known.entries))
            if (newIndex[index] != 0)
                known.entries[kept++] = newIndex[index];
        known.entries.resize(kept);
    }
}

void RebuildIndex() {
    db.byName.Clear();
    db.patterns.Clear();
    for (int i = 1; i <= db.users.Count(); ++i)
        IndexEntry(i, DatabaseNameKey(db.users[i].Username), Fits::Keep);
}

bool IsStorableOrSaid(const QString& name, LoadLeftovers* later = nullptr) {
    if (IsStorableEntryName(name))
        return true;
    LoadLeftovers::Refuse(later, "Cannot add \"" + name + "\" to the database: a name" +
                                     UnstorableNameReason());
    return false;
}

int FindExact(const QString& name) {
    if (name.isEmpty())
        return 0;
    return db.byName.Find(DatabaseNameKey(name));
}

} // namespace

QString DatabaseNameKey(const QString& name) {
    // Names are told apart as the case-insensitive compare tells texts apart.
    return SameTextKey(name);
}

bool IsPatternEntry(const QString& username) {
    // A plain scan: names are short, and a load asks it of every entry.
    const QChar* const star = std::find(username.cbegin(), username.cend(), u'*');
    return star != username.cend() && star != username.cbegin();
}

const OneBasedList<DatabaseUser>& DatabaseUsers() {
    return db.users;
}

void WriteDatabaseEntry(const DatabaseUser& entry) {
    const QString key = ProfileListEntryKey(DatabaseKey, entry.Username);
    RegistryAccess->WriteString(key, EntryValueRank, entry.Rank);
    RegistryAccess->WriteString(key, EntryValueAddedBy, entry.AddedBy);
    RegistryAccess->WriteString(key, EntryValueAddedTime, entry.AddedTime);
}

namespace {
bool databaseUnread = false;
} // namespace

bool DatabaseUnread() {
    return databaseUnread;
}

void SetDatabaseUnread(bool unread) {
    databaseUnread = unread;
}

void ClearDatabase() {
    db.users.Clear();
    db.byName.Clear();
    db.patterns.Clear();
    db.fittingByName.clear();
}

QList<int> PatternEntriesFitting(const QString& name) {
    if (name.isEmpty() || db.patterns.Size() == 0)
        return {};
    if (const auto known = db.fittingByName.find(name); known != db.fittingByName.end()) {
        CatchUp(*known, name);
        return known->entries;
    }
    if (db.fittingByName.size() >= MaxRememberedNames)
        db.fittingByName.clear();
    const QList<int> fitting = db.patterns.AllMatches(LowerForMatch(name));
    db.fittingByName.insert(name, {fitting, db.users.Count()});
    KeepRoomForBigChannel(db.fittingByName);
    return fitting;
}

int FindDatabaseUser(const QString& name) {
    if (const int exact = FindExact(name))
        return exact;
    const QList<int> fitting = PatternEntriesFitting(name);
    return fitting.isEmpty() ? 0 : fitting.first();
}

int FindChannelUserEntry(const QString& fullName) {
    if (!fullName.contains('*'))
        return FindDatabaseUser(fullName);
    // A character name could fit a pattern entry made for another account; only an entry of
    // that very name, or of its own account, applies to it.
    if (const int exact = FindExact(fullName))
        return exact;
    return FindDatabaseUser("*" + AccountPartOfName(fullName));
}

QString PatternFitName(const QString& fullName) {
    // Most names are lowered already; they are kept as they are, shared.
    const auto lowered = [](QChar c) { return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z'); };
    if (!fullName.contains('*'))
        return std::all_of(fullName.cbegin(), fullName.cend(), lowered) ? fullName
                                                                        : LowerForMatch(fullName);
    return LowerForMatch(QString("*" + AccountPartOfName(fullName)));
}

ExactEntryNames ExactEntryNamesOf(const QString& fullName) {
    if (!fullName.contains('*'))
        return {DatabaseNameKey(fullName), QString()};
    return {DatabaseNameKey(fullName), DatabaseNameKey("*" + AccountPartOfName(fullName))};
}

int FindChannelUserEntry(const ExactEntryNames& names, const QString& patternFitName) {
    if (names.name.isEmpty())
        return 0;
    if (const int exact = db.byName.Find(names.name))
        return exact;
    if (!names.account.isEmpty())
        if (const int exact = db.byName.Find(names.account))
            return exact;
    return db.patterns.FirstMatch(patternFitName);
}

ChangedEntries::ChangedEntries(const QStringList& entries) {
    for (const QString& entry : entries) {
        names_.append(DatabaseNameKey(entry));
        if (IsPatternEntry(entry))
            patterns_.append(LowerForMatch(entry));
    }
}

bool ChangedEntries::Names(const ExactEntryNames& entryNames) const {
    return names_.contains(entryNames.name) ||
           (!entryNames.account.isEmpty() && names_.contains(entryNames.account));
}

bool ChangedEntries::Fits(const QString& patternFitName) const {
    for (const QString& pattern : patterns_)
        if (MatchesLowered(patternFitName, pattern))
            return true;
    return false;
}

int FindExactDatabaseUser(const QString& name) {
    return FindExact(name);
}

void FollowDatabaseChanges(DatabaseChangeFollower follower) {
    if (!followers.contains(follower))
        followers.append(follower);
}

QString GetUserRank(const QString& name) {
    return db.users[FindExact(name)].Rank;
}

namespace {

// Appends an entry whose name can be stored and no entry has.
void AppendIndexed(const DatabaseUser& entry, const QString& nameKey, Fits fits) {
    db.users.Append(entry);
    IndexEntry(db.users.Count(), nameKey, fits);
}

} // namespace

LoadableDatabaseUser::LoadableDatabaseUser(DatabaseUser user)
    : entry(std::make_unique<DatabaseUser>(std::move(user))),
      storable(IsStorableEntryName(entry->Username)), nameKey(DatabaseNameKey(entry->Username)),
      nameHash(NameIndex::HashOf(nameKey)),
      loweredPattern(IsPatternEntry(entry->Username) ? LowerForMatch(entry->Username) : QString()) {
}

struct DatabaseBuild::Parts {
    Database db;
    LoadLeftovers leftovers;
};

DatabaseBuild::DatabaseBuild(qsizetype entries) : parts_(std::make_unique<Parts>()) {
    parts_->db.users.Reserve(entries);
    parts_->db.byName.Reserve(entries);
}
DatabaseBuild::~DatabaseBuild() = default;
DatabaseBuild::DatabaseBuild(DatabaseBuild&&) noexcept = default;
DatabaseBuild& DatabaseBuild::operator=(DatabaseBuild&&) noexcept = default;

bool DatabaseBuild::Add(LoadableDatabaseUser loadable) {
    Database& into = parts_->db;
    DatabaseUser& entry = *loadable.entry;
    if (!loadable.storable) {
        IsStorableOrSaid(entry.Username, &parts_->leftovers);
        return false;
    }
    if (!into.byName.Add(std::move(loadable.nameKey), loadable.nameHash))
        return false;
    LoadLeftovers::Fill(&parts_->leftovers, entry, into.users.Count() + 1);
    into.users.Append(std::move(loadable.entry));
    if (!loadable.loweredPattern.isEmpty())
        into.patterns.Add(into.users.Count(), loadable.loweredPattern);
    return true;
}

void InstallDatabase(DatabaseBuild& build) {
    Database& built = build.parts_->db;
    build.parts_->leftovers.Finish(built.users);
    db.users.TakeEntriesOf(built.users);
    std::swap(db.byName, built.byName);
    std::swap(db.patterns, built.patterns);
    db.fittingByName.clear();
}

ListEdit AddDatabaseUser(DatabaseUser entry) {
    if (!ProfileLoaded())
        return ListEdit::NoProfile;
    if (!IsStorableOrSaid(entry.Username) || FindExact(entry.Username) != 0)
        return ListEdit::NotMade;
    FillAddedDefaults(entry.AddedBy, entry.AddedTime);
    if (!StoreAsOne([&] { WriteDatabaseEntry(entry); }))
        return ListEdit::NotSaved;
    const quint64 before = db.users.Generation();
    AppendIndexed(entry, DatabaseNameKey(entry.Username), Fits::Keep);
    Announce({{entry.Username}, entry.Rank}, before);
    return ListEdit::Made;
}

ListEdit RemoveDatabaseUser(const QString& name) {
    const int removed = RemoveDatabaseUsers({name});
    if (removed == DatabaseNoProfile)
        return ListEdit::NoProfile;
    if (removed == DatabaseNotSaved)
        return RefusedRemoval(FindExact(name) != 0, DatabaseKey, name);
    return removed > 0 ? ListEdit::Made : ListEdit::NotMade;
}

int RemoveDatabaseUsers(const QStringList& names) {
    if (!ProfileLoaded())
        return DatabaseNoProfile;
    // The entries the names hold, by index: each name's key is one entry's at most.
    std::vector<bool> removed(size_t(db.users.Count()) + 1, false);
    int removedCount = 0;
    QStringList deleted;
    for (const QString& name : names) {
        // No stored entry can carry such a name, and deleting its key would hit another key.
        if (!IsStorableEntryName(name))
            continue;
        deleted.append(name);
        const int index = db.byName.Find(DatabaseNameKey(name));
        if (index != 0 && !removed[size_t(index)]) {
            removed[size_t(index)] = true;
            ++removedCount;
        }
    }
    if (!DeleteProfileListEntries(DatabaseKey, deleted))
        return DatabaseNotSaved;
    if (removedCount == 0)
        return 0;
    const quint64 before = db.users.Generation();
    QStringList gone;
    gone.reserve(removedCount);
    QList<int> newIndex(db.users.Count() + 1, 0);
    int kept = 0;
    db.users.RemoveWhere([&](int index, const DatabaseUser& entry) {
        if (removed[size_t(index)]) {
            gone.append(entry.Username);
            return true;
        }
        newIndex[index] = ++kept;
        return false;
    });
    RenumberFits(newIndex);
    RebuildIndex();
    Announce({gone, std::nullopt}, before);
    return removedCount;
}

void ReplaceDatabase(const QList<DatabaseUser>& entries) {
    ClearDatabase();
    for (const DatabaseUser& entry : entries) {
        if (!IsStorableOrSaid(entry.Username) || FindExact(entry.Username) != 0)
            continue;
        AppendIndexed(entry, DatabaseNameKey(entry.Username), Fits::Forget);
    }
    ReColorChannelList();
}
