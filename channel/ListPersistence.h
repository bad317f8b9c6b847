// Moves the profile's phrase bans, clan bans and user database between memory and the
// store: a reader rebuilds its list from the profile's key, a writer writes every entry
// (and deletes none). Every failure is one chat line; nothing is returned.
#pragma once

#include "core/clsRegistryAccess.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

struct PhraseBanEntry;
struct ClanBanEntry;
struct DatabaseUser;

// What a list's read found in the store, for the write-back that follows it in a profile load:
// an entry whose key already holds every value exactly as it is in memory is left out, which
// leaves the store as writing it would. A key once written is no longer taken as read, and
// nothing is taken as read once the list has changed since.
class StoredListEntries {
public:
    // The read appends, for each entry it made, whether the entry's key holds it so.
    void Found(bool held) { held_.append(held); }
    void Finish(quint64 generation) { generation_ = generation; }
    // True when the entry at that place of the list (1-based), whose key has that name, may
    // be left out; the list must still be at the generation of the read.
    bool Held(int index, quint64 generation, const QString& keyName) const;
    void Written(const QString& keyName);

private:
    QList<bool> held_;
    quint64 generation_ = ~0ull;
    QSet<QString> written_; // by FoldedName
};

// With showCount, a successful read ends with a "Loaded ..." line. With `found`, the read
// keeps what it found there for the write-back.
void ReadPhraseValues(bool showCount, StoredListEntries* found = nullptr);
// With `stored`, the entries the store holds as they are are left out.
void WritePhraseValues(StoredListEntries* stored = nullptr);
// Writes one phrase ban's key, as WritePhraseValues does for each.
void WritePhraseEntry(const PhraseBanEntry& entry);
void ReadClanValues(bool showCount, StoredListEntries* found = nullptr);
void WriteClanValues(StoredListEntries* stored = nullptr);
void WriteClanEntry(const ClanBanEntry& entry);
// Recolours the channel pane once, after the last entry is in. Writes nothing: an entry whose
// adder or time was missing keeps its filled-in values in memory until the list is written.
void ReadDatabaseValues(bool showCount, StoredListEntries* found = nullptr);
void WriteDatabaseValues(StoredListEntries* stored = nullptr);
// The entries under the loaded profile's "Database" key in the store's order, each value as
// stored (empty when missing); none when the key is missing or empty.
QList<DatabaseUser> StoredDatabaseEntries();
// What ReadDatabaseValues(false) makes of the database once the store has taken a change of
// its entries, made without reading the store again: the entries written take the place of
// those of the same name, or are added; those deleted go; the list takes the store's order,
// recoloured once; and the chat says so when the profile's database holds no entry. This
// holds while the database in memory is what the store holds, as every change keeps it.
void FollowStoredDatabaseChange(const QList<DatabaseUser>& written, const QStringList& deleted);

// What the read of the list of that key (ClanBansKey, DatabaseKey or PhrasebansKey) makes of
// its subkeys before the list takes their place, on any thread; nullptr for another key. A read
// takes it when it was prepared of what the store holds then.
std::unique_ptr<clsRegistryAccess::PreparedSubkeys>
PrepareListRead(const QString& listKey, const QList<clsRegistryAccess::SubkeyTexts>& entries);
