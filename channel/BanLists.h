// The phrase bans and clan bans of the loaded profile. Loading fills them from the store;
// a removal deletes the entry's key at once, an addition stays in memory until the list is
// next written.
#pragma once

#include "channel/OneBasedList.h"
#include "channel/ProfileLists.h"

#include <QString>

struct PhraseBanEntry {
    QString Phrase; // a wildcard pattern matched against the whole of what a user says
    QString AddedBy;
    QString AddedTime;
    bool operator==(const PhraseBanEntry&) const = default;
};

struct ClanBanEntry {
    QString Tag;
    QString AddedBy;
    QString AddedTime;
    bool operator==(const ClanBanEntry&) const = default;
};

const OneBasedList<PhraseBanEntry>& PhraseList();
const OneBasedList<ClanBanEntry>& ClanBanList();

void ClearPhraseBans();
// Appends without a duplicate check; fills in the adder and the time. False (said in the
// chat) when the phrase cannot name a key of the store (IsStorableEntryName).
bool AddPhraseBan(PhraseBanEntry entry);
// AddPhraseBan that writes the entry's key first and appends only once it is stored; neither
// while no profile is loaded.
ListEdit StorePhraseBan(PhraseBanEntry entry);
// Index of the first entry of that phrase (case aside), or 0.
int FindPhraseBan(const QString& phrase);
// Deletes the phrase's key, then the first entry of that phrase; made when one was removed.
// Not saved, and kept, when the store refused the deletion or no profile is loaded.
ListEdit RemovePhraseBan(const QString& phrase);

void ClearClanBans();
// As AddPhraseBan, StorePhraseBan and RemovePhraseBan, for a tag.
bool AddClanBan(ClanBanEntry entry);
ListEdit StoreClanBan(ClanBanEntry entry);
int FindClanBan(const QString& tag);
ListEdit RemoveClanBan(const QString& tag);

// A ban list built apart from the loaded one, on any thread, as AddPhraseBan (AddClanBan) of
// each entry in turn would build it, with what only the main thread may do left over.
template <typename Entry> struct BanListBuild {
    explicit BanListBuild(qsizetype room = 0) { entries.Reserve(room); }
    OneBasedList<Entry> entries;
    LoadLeftovers leftovers;
};
bool AddPhraseBan(PhraseBanEntry entry, BanListBuild<PhraseBanEntry>& build);
bool AddClanBan(ClanBanEntry entry, BanListBuild<ClanBanEntry>& build);
// Puts the list built in place of the loaded one, saying and filling in what its additions
// left over.
void InstallPhraseBans(BanListBuild<PhraseBanEntry>& build);
void InstallClanBans(BanListBuild<ClanBanEntry>& build);
