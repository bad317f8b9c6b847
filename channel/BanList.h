// The users seen banned in the current channel, and who banned them.
#pragma once

#include "channel/OneBasedList.h"

#include <QString>

struct BannedUser {
    QString Username;
    QString BannedBy;
    QString BannedTime;
    QString Reason;
    bool operator==(const BannedUser&) const = default;
};

const OneBasedList<BannedUser>& BanList();
// The serial number of the entry at the index (0 for none): given when the entry is appended and
// kept while it stays, an overwrite included; rising in list order and never given twice, so a
// copy of the list can tell which of its rows stayed, changed or went.
quint64 BannedUserSerial(int index);

void ClearBannedList();
// Index of the first entry whose Username equals the record's exactly, case included, or 0.
int FindBannedUser(const BannedUser& user);
// True when an entry's Username equals the name, case aside.
bool IsNameBanned(const QString& name);
// Overwrites the entry of exactly that name, or appends the record.
void AddBannedUser(const BannedUser& user);
// Removes the first entry whose Username equals the name, case aside.
void RemoveBannedUser(const QString& name);
// Drops every entry that the operator banned (case aside) and says in the chat window what was
// done; the entries left keep their order.
void RemoveBansByOperator(const QString& op);
