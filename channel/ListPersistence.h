// Moves the profile's phrase bans, clan bans and user database between memory and the
// store: a reader rebuilds its list from the profile's key, a writer writes every entry
// (and deletes none). Every failure is one chat line; nothing is returned.
#pragma once

#include "core/clsRegistryAccess.h"

#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

struct PhraseBanEntry;
struct ClanBanEntry;
struct DatabaseUser;

// What a list's read found in the store, for the write-back that follows it in a profile load:
// an entry whose key already holds every value exactly as it is in memory is left out, which
// leaves the store as writing it would. A key once written is no longer taken as read.
class StoredListEntries {
public:
    void Keep(const QList<clsRegistryAccess::SubkeyTexts>& entries);
    // True when the key of that entry name holds each (value name, text) exactly so.
    bool Holds(const QString& name,
               std::initializer_list<std::pair<QString, QString>> values) const;
    void Written(const QString& name);

private:
    QHash<QString, clsRegistryAccess::SubkeyTexts> byName_; // by FoldedName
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
// Recolours the channel pane once, after the last entry is in; writes back the adder and time
// of an entry stored without them.
void ReadDatabaseValues(bool showCount, StoredListEntries* found = nullptr);
void WriteDatabaseValues(StoredListEntries* stored = nullptr);
// The entries under the loaded profile's "Database" key in the store's order, each value as
// stored (empty when missing); none when the key is missing or empty.
QList<DatabaseUser> StoredDatabaseEntries();
