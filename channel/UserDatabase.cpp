#include "channel/UserDatabase.h"

#include "channel/ChannelPane.h"
#include "channel/ChannelUsers.h"
#include "channel/ProfileLists.h"
#include "channel/Wildcard.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace {

struct PatternEntry {
    int index;
    QString loweredPattern;
};

// The list, with two lookups kept beside it: the index of each name (case folded) for the
// exact lookups, and the pattern entries in list order for the wildcard pass.
struct Database {
    OneBasedList<DatabaseUser> users;
    QHash<QString, int> byName;
    QList<PatternEntry> patterns;
};

Database db;

QString NameKey(const QString& name) {
    return name.toCaseFolded();
}

void IndexEntry(int index) {
    const QString& username = db.users[index].Username;
    db.byName.insert(NameKey(username), index);
    if (IsPatternEntry(username))
        db.patterns.append({index, LowerForMatch(username)});
}

void RebuildIndex() {
    db.byName.clear();
    db.patterns.clear();
    for (int i = 1; i <= db.users.Count(); ++i)
        IndexEntry(i);
}

bool IsStorableOrSaid(const QString& name) {
    if (IsStorableEntryName(name))
        return true;
    AppendChatLine(ColorError,
                   "Cannot add \"" + name + "\" to the database: a name" + UnstorableNameReason());
    return false;
}

int FindExact(const QString& name) {
    if (name.isEmpty())
        return 0;
    return db.byName.value(NameKey(name), 0);
}

} // namespace

bool IsPatternEntry(const QString& username) {
    return username.indexOf('*') >= 1;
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

void ClearDatabase() {
    db.users.Clear();
    db.byName.clear();
    db.patterns.clear();
}

int FindDatabaseUser(const QString& name) {
    if (const int exact = FindExact(name))
        return exact;
    if (name.isEmpty())
        return 0;
    const QString lowered = LowerForMatch(name);
    for (const PatternEntry& pattern : db.patterns)
        if (MatchesLowered(lowered, pattern.loweredPattern))
            return pattern.index;
    return 0;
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

QString GetUserRank(const QString& name) {
    return db.users[FindExact(name)].Rank;
}

bool AddDatabaseUser(DatabaseUser entry) {
    if (!IsStorableOrSaid(entry.Username))
        return false;
    if (FindExact(entry.Username) != 0)
        return false;
    FillAddedDefaults(entry.AddedBy, entry.AddedTime);
    db.users.Append(entry);
    IndexEntry(db.users.Count());
    WriteDatabaseEntry(entry);
    ReColorChannelList();
    return true;
}

bool RemoveDatabaseUser(const QString& name) {
    return RemoveDatabaseUsers({name}) > 0;
}

int RemoveDatabaseUsers(const QStringList& names) {
    QSet<QString> removed;
    for (const QString& name : names) {
        // No stored entry can carry such a name, and deleting its key would hit another key.
        if (!IsStorableEntryName(name))
            continue;
        DeleteProfileListEntry(DatabaseKey, name);
        if (FindExact(name) != 0)
            removed.insert(NameKey(name));
    }
    if (removed.isEmpty())
        return 0;
    QList<DatabaseUser> kept;
    for (const DatabaseUser& entry : db.users)
        if (!removed.contains(NameKey(entry.Username)))
            kept.append(entry);
    // Refilled in place, so that the list's generation only ever grows.
    db.users.Clear();
    for (const DatabaseUser& entry : kept)
        db.users.Append(entry);
    RebuildIndex();
    ReColorChannelList();
    return int(removed.size());
}

void ReplaceDatabase(const QList<DatabaseUser>& entries) {
    ClearDatabase();
    for (const DatabaseUser& entry : entries) {
        if (!IsStorableOrSaid(entry.Username) || FindExact(entry.Username) != 0)
            continue;
        db.users.Append(entry);
        IndexEntry(db.users.Count());
    }
    ReColorChannelList();
}
