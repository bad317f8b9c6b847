// The user database of the loaded profile: user names and name patterns mapped to ranks,
// mirrored in the profile's "Database" key at every change.
#pragma once

#include "channel/OneBasedList.h"
#include "channel/ProfileLists.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct DatabaseEntriesChange;

struct DatabaseUser {
    QString Username; // a name, or a pattern when its first "*" is not its first character
    QString AddedTime;
    QString AddedBy;
    QString Rank; // a rank's name or alias as typed; need not name a defined rank
    bool operator==(const DatabaseUser&) const = default;
};

// The entries in order of addition; index 0 is the empty entry.
const OneBasedList<DatabaseUser>& DatabaseUsers();

// Empties the list in memory only.
void ClearDatabase();

// True while the profile's database could not be read from the store: the list in memory then
// stands for no one's rank, and the moderation acts on no one (ModeratesUsers). A read that
// succeeds ends it.
bool DatabaseUnread();
void SetDatabaseUnread(bool unread);

// An entry is a pattern when its first "*" stands at its second character or later; one that
// begins with "*" names that one Diablo II account.
bool IsPatternEntry(const QString& username);

// The name case-folded, as entries are told apart by name. Names are nearly always ASCII,
// whose folding lowers A to Z only.
QString DatabaseNameKey(const QString& name);

// The entry that applies to a user: the entry of exactly that name (case aside), else the
// first pattern entry the name fits, else 0. The given name is never taken as a pattern, so
// a name holding "*" or "?" cannot borrow the rank of another account.
int FindDatabaseUser(const QString& name);

// The pattern entries the name fits, in list order; the name itself is never a pattern.
QList<int> PatternEntriesFitting(const QString& name);

// The entry that applies to a channel user or a name a user gave: FindDatabaseUser on the
// name; for a Diablo II name (character*account) only an exact entry of the full name, else
// the entry (exact or pattern) of its starred account form "*account".
int FindChannelUserEntry(const QString& fullName);

// The lowered name (LowerForMatch) that FindChannelUserEntry fits the pattern entries to for a
// channel user: the full name, or for a Diablo II name its starred account form "*account".
QString PatternFitName(const QString& fullName);

// The names, case folded, that an entry must have to apply to a channel user by name
// (FindChannelUserEntry): the full name, and for a Diablo II name its account form "*account"
// (empty for any other name).
struct ExactEntryNames {
    QString name;
    QString account;
};
ExactEntryNames ExactEntryNamesOf(const QString& fullName);

// FindChannelUserEntry for a user whose ExactEntryNamesOf and PatternFitName are at hand: the
// same entry, found without folding or lowering the name again. The pattern entries it fits are
// not remembered, so a pass over a whole channel after the database changed leaves nothing to
// keep or to forget.
int FindChannelUserEntry(const ExactEntryNames& names, const QString& patternFitName);

// Some entries, added or removed: which channel users' entries (FindChannelUserEntry) they may
// be. An entry applies to the users it names exactly (case aside; a pattern entry too names
// itself), and a pattern entry to those whose PatternFitName it fits. Whether it is the entry
// that applies, or is shadowed by an exact entry or an earlier pattern, is not asked: only the
// users it may apply to can change entry when it comes or goes.
class ChangedEntries {
public:
    explicit ChangedEntries(const QStringList& entries);
    // An entry names the user whose ExactEntryNamesOf are `entryNames`.
    bool Names(const ExactEntryNames& entryNames) const;
    // A pattern entry fits `patternFitName`, PatternFitName of the user's full name, which a
    // caller asking about the same users again may keep.
    bool Fits(const QString& patternFitName) const;

private:
    QStringList names_;    // case folded
    QStringList patterns_; // lowered
};

// The entry named exactly so (case aside, no wildcards); 0 when none.
int FindExactDatabaseUser(const QString& name);

// The Rank of the entry named exactly so (case aside, no wildcards); empty when none.
QString GetUserRank(const QString& name);

// Told of every change of some entries once it is made, with DatabaseUsers().Generation() before
// it, so that a reader keeping its own index of the entries can follow the change rather than
// read the whole list again. Any change it is not told of (a load, a replacement, a clearing)
// moves the generation past what it was told.
using DatabaseChangeFollower = void (*)(const DatabaseEntriesChange& change,
                                        quint64 databaseBefore);
void FollowDatabaseChanges(DatabaseChangeFollower follower);

// Writes the entry to the store and, once stored, appends it. Not made when an entry of that
// name (case aside) exists, when the name cannot name a key of the store (said in the chat;
// see IsStorableEntryName), or while no profile is loaded.
ListEdit AddDatabaseUser(DatabaseUser entry);

// An entry read from the store made ready, on any thread, for a load to take: in a block of
// its own, with the keys the load files it under.
struct LoadableDatabaseUser {
    explicit LoadableDatabaseUser(DatabaseUser user);
    std::unique_ptr<DatabaseUser> entry;
    bool storable;          // IsStorableEntryName
    QString nameKey;        // DatabaseNameKey
    size_t nameHash;        // NameIndex::HashOf(nameKey)
    QString loweredPattern; // LowerForMatch of a pattern entry's name; empty for a name
};

// A database built apart from the loaded one, on any thread, from entries read from the store,
// with what only the main thread may do left over.
class DatabaseBuild {
public:
    explicit DatabaseBuild(qsizetype entries = 0); // room for that many
    ~DatabaseBuild();
    DatabaseBuild(DatabaseBuild&&) noexcept;
    DatabaseBuild& operator=(DatabaseBuild&&) noexcept;

    // Appends the entry as AddDatabaseUser would, but writes nothing to the store (the load
    // writes the whole list back once); false, adding nothing, for an entry whose name cannot be
    // stored or that an earlier entry has (case aside).
    bool Add(LoadableDatabaseUser entry);

private:
    friend void InstallDatabase(DatabaseBuild& build);
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
// Puts the database built in place of the loaded one, saying and filling in what its additions
// left over. Not recoloured.
void InstallDatabase(DatabaseBuild& build);

// Writes the entry's "Rank", "AddedBy" and "AddedTime" under the profile's "Database" key.
void WriteDatabaseEntry(const DatabaseUser& entry);

// Deletes the entry's key from the store and then the entry from memory; made when it was in
// memory. Not saved, and kept in memory, when the store refused the deletion of an entry that
// memory or the store holds (not made when neither does), or when no profile is loaded.
ListEdit RemoveDatabaseUser(const QString& name);

// The bulk changes of the database editor, the copy window and the loader: each rebuilds the
// lookups once and recolours the channel pane once, however many entries it touches.
//
// Deletes each name's key from the store (an unstorable name touches no key) and its entry
// from memory; the number of entries removed from memory. The deletions are stored as one:
// when the store refuses them, nothing is removed and the result is DatabaseNotSaved; while no
// profile is loaded nothing is removed either, and the result is DatabaseNoProfile.
inline constexpr int DatabaseNotSaved = -1;
inline constexpr int DatabaseNoProfile = -2;
int RemoveDatabaseUsers(const QStringList& names);
// Puts the entries in place of the whole list, in their order, writing nothing to the store.
// An entry whose name cannot be stored is left out (said in the chat, as AddDatabaseUser
// says it), and so is one whose name (case aside) an earlier entry has.
void ReplaceDatabase(const QList<DatabaseUser>& entries);
