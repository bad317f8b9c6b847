// Moves the profile's phrase bans, clan bans and user database between memory and the
// store: a reader rebuilds its list from the profile's key, a writer writes every entry
// (and deletes none). Every failure is one chat line; nothing is returned.
#pragma once

#include <QList>

struct PhraseBanEntry;
struct ClanBanEntry;
struct DatabaseUser;

// With showCount, a successful read ends with a "Loaded ..." line.
void ReadPhraseValues(bool showCount);
void WritePhraseValues();
// Writes one phrase ban's key, as WritePhraseValues does for each.
void WritePhraseEntry(const PhraseBanEntry& entry);
void ReadClanValues(bool showCount);
void WriteClanValues();
void WriteClanEntry(const ClanBanEntry& entry);
// Recolours the channel pane once, after the last entry is in; writes back the adder and time
// of an entry stored without them.
void ReadDatabaseValues(bool showCount);
void WriteDatabaseValues();
// The entries under the loaded profile's "Database" key in the store's order, each value as
// stored (empty when missing); none when the key is missing or empty.
QList<DatabaseUser> StoredDatabaseEntries();
