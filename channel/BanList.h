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

void ClearBannedList();
// Index of the first entry whose Username equals the record's exactly, case included, or 0.
int FindBannedUser(const BannedUser& user);
// Overwrites the entry of exactly that name, or appends the record.
void AddBannedUser(const BannedUser& user);
// Removes the first entry whose Username equals the name, case aside.
void RemoveBannedUser(const QString& name);
// Drops every entry that the operator banned and says in the chat window what was done.
void RemoveBansByOperator(const QString& op);
