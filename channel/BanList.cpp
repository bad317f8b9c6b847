/*
 * Keeps the channel's ban list as one file-wide record: the entries, a serial per entry, and two
 * name lookups that hold serials. Every add and remove updates all four together, so the entry and
 * the serial at an index always describe the same ban. Searches go through the lookups and turn a
 * serial back into an index with ListSerials::IndexOf.
 */
#include "channel/BanList.h"

#include "channel/ListSerials.h"
#include "channel/UserFacts.h"
#include "core/ChatLine.h"

#include <QHash>
#include <algorithm>

namespace {

// The list with its serial numbers and two lookups by serial, so that no ban or unban scans the
// list: by the name exactly, which no two entries share, and by the name case aside.
struct Banned {
    OneBasedList<BannedUser> users;
    ListSerials serials;
    QHash<QString, quint64> byName;
    QMultiHash<QString, quint64> bySameName; // SameTextKey(Username)
};

Banned banned;

// Drops the entry's serial from both lookups. It must run before the entry and its serial are
// removed, because it reads both at the index.
void Unindex(int index) {
    const QString& name = banned.users[index].Username;
    const quint64 serial = banned.serials.At(index);
    banned.byName.remove(name);
    banned.bySameName.remove(SameTextKey(name), serial);
}

// The first entry whose name equals the name case aside, or 0.
int FindAnyCase(const QString& name) {
    const auto serials = banned.bySameName.equal_range(SameTextKey(name));
    if (serials.first == serials.second)
        return 0;
    // Several entries can share a name case aside. The lowest serial is the earliest appended, so
    // it gives the first match in list order.
    return banned.serials.IndexOf(*std::min_element(serials.first, serials.second));
}

} // namespace

const OneBasedList<BannedUser>& BanList() {
    return banned.users;
}

quint64 BannedUserSerial(int index) {
    return banned.users.IsEntry(index) ? banned.serials.At(index) : 0;
}

void ClearBannedList() {
    banned.users.Clear();
    banned.serials.Clear();
    banned.byName.clear();
    banned.bySameName.clear();
}

int FindBannedUser(const BannedUser& user) {
    const auto found = banned.byName.constFind(user.Username);
    return found == banned.byName.cend() ? 0 : banned.serials.IndexOf(*found);
}

bool IsNameBanned(const QString& name) {
    return FindAnyCase(name) != 0;
}

void AddBannedUser(const BannedUser& user) {
    // An exact-name match keeps its serial and its lookups, since the stored name does not change.
    if (const int index = FindBannedUser(user)) {
        banned.users.At(index) = user;
        return;
    }
    banned.users.Append(user);
    const quint64 serial = banned.serials.Append();
    banned.byName.insert(user.Username, serial);
    banned.bySameName.insert(SameTextKey(user.Username), serial);
}

void RemoveBannedUser(const QString& name) {
    const int index = FindAnyCase(name);
    if (index == 0)
        return;
    Unindex(index);
    banned.serials.RemoveAt(index);
    banned.users.RemoveAt(index);
}

void RemoveBansByOperator(const QString& op) {
    if (banned.users.IsEmpty())
        return;
    // The flags are indexed 1-based like the list, so slot 0 is never used.
    QList<bool> dropped(banned.users.Count() + 1, false);
    for (int i = 1; i <= banned.users.Count(); ++i) {
        if (SameText(banned.users[i].BannedBy, op)) {
            dropped[i] = true;
            Unindex(i);
        }
    }
    // Serials and entries drop by the same flags, so they stay aligned index for index.
    banned.serials.RemoveWhere([&dropped](int index) { return dropped[index]; });
    const int removed = banned.users.RemoveWhere(
        [&dropped](int index, const BannedUser&) { return dropped[index]; });
    if (removed > 0)
        AppendChatLine(ColorStatus, "Removed users " + op + " has banned from the banlist.");
    else
        AppendChatLine(ColorError, op + " has not banned any users.");
}
