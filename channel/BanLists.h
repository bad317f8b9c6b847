// The phrase bans and clan bans of the loaded profile. Loading fills them from the store;
// a removal deletes the entry's key at once, an addition stays in memory until the list is
// next written.
#pragma once

#include "channel/OneBasedList.h"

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
// Index of the first entry of that phrase (case aside), or 0.
int FindPhraseBan(const QString& phrase);
// Deletes the phrase's key, then the first entry of that phrase; true when one was removed.
bool RemovePhraseBan(const QString& phrase);

void ClearClanBans();
// As AddPhraseBan, for a tag.
bool AddClanBan(ClanBanEntry entry);
int FindClanBan(const QString& tag);
bool RemoveClanBan(const QString& tag);
