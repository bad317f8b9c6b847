#include "channel/BanList.h"

#include "channel/UserFacts.h"
#include "core/ChatLine.h"

namespace {
OneBasedList<BannedUser> banList;
}

const OneBasedList<BannedUser>& BanList() {
    return banList;
}

void ClearBannedList() {
    banList.Clear();
}

int FindBannedUser(const BannedUser& user) {
    for (int i = 1; i <= banList.Count(); ++i)
        if (banList[i].Username == user.Username)
            return i;
    return 0;
}

void AddBannedUser(const BannedUser& user) {
    const int index = FindBannedUser(user);
    if (index != 0)
        banList.At(index) = user;
    else
        banList.Append(user);
}

void RemoveBannedUser(const QString& name) {
    for (int i = 1; i <= banList.Count(); ++i) {
        if (SameText(banList[i].Username, name)) {
            banList.RemoveAt(i);
            return;
        }
    }
}

void RemoveBansByOperator(const QString& op) {
    if (banList.IsEmpty())
        return;
    bool removed = false;
    for (int i = banList.Count(); i >= 1; --i) {
        if (SameText(banList[i].BannedBy, op)) {
            banList.RemoveAt(i);
            removed = true;
        }
    }
    if (removed)
        AppendChatLine(ColorStatus, "Removed users " + op + " has banned from the banlist.");
    else
        AppendChatLine(ColorError, op + " has not banned any users.");
}
