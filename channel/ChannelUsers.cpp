/*
 * Keeps the channel's users with a serial per entry and two lookups from case-folded names to
 * serials: one by full name, which is unique, and one by account part, which several users may
 * share. Additions and removals update all four together. Searches turn a serial back into a list
 * index, and the lowest serial stands for the earliest entry in list order.
 */
#include "channel/ChannelUsers.h"

#include "channel/ListSerials.h"
#include "channel/UserFacts.h"

#include <QHash>
#include <algorithm>

namespace {

// The list with two lookups beside it, so a big channel costs no scan per event. The lookups
// hold the entries' serial numbers, which a removal further up leaves valid.
struct Channel {
    OneBasedList<ChannelUser> users;
    ListSerials serials;
    QHash<QString, quint64> byFullName;     // SameTextKey(FullName)
    QMultiHash<QString, quint64> byAccount; // SameTextKey(Name)
};

Channel channel;

int IndexOfSerial(quint64 serial) {
    return channel.serials.IndexOf(serial);
}

} // namespace

QString AccountPartOfName(const QString& name) {
    // For example, "Hero*acct*x" gives "acct", "Hero*acct" gives "acct", and a name with no star
    // comes back whole.
    const qsizetype star = name.indexOf('*');
    if (star < 0)
        return name;
    const qsizetype next = name.indexOf('*', star + 1);
    return next < 0 ? name.mid(star + 1) : name.mid(star + 1, next - star - 1);
}

OneBasedList<ChannelUser>& ChannelUsers() {
    return channel.users;
}

void ClearChannelUsers() {
    channel.users.Clear();
    channel.serials.Clear();
    channel.byFullName.clear();
    channel.byAccount.clear();
}

void AddChannelUser(const ChannelUser& user) {
    // Removing first keeps byFullName at one serial per name.
    RemoveChannelUser(user.FullName);
    channel.users.Append(user);
    const quint64 serial = channel.serials.Append();
    channel.byFullName.insert(SameTextKey(user.FullName), serial);
    channel.byAccount.insert(SameTextKey(user.Name), serial);
    // Called after the insert, so the reserve happens in the call where a lookup reaches 1024
    // keys.
    KeepRoomForBigChannel(channel.byFullName);
    KeepRoomForBigChannel(channel.byAccount);
}

int FindChannelUser(const QString& name) {
    const auto serials = channel.byAccount.equal_range(SameTextKey(name));
    if (serials.first == serials.second)
        return 0;
    return IndexOfSerial(*std::min_element(serials.first, serials.second));
}

QList<int> FindChannelUsersOfAccount(const QString& account) {
    QList<int> indexes;
    const auto serials = channel.byAccount.equal_range(SameTextKey(account));
    for (auto serial = serials.first; serial != serials.second; ++serial)
        indexes.append(IndexOfSerial(*serial));
    // The multi-hash yields serials in no set order, so the indexes are sorted.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

bool AnyChannelUserOfAccount(const QString& account, const std::function<bool(int)>& test) {
    const auto serials = channel.byAccount.equal_range(SameTextKey(account));
    return std::any_of(serials.first, serials.second,
                       [&](quint64 serial) { return test(IndexOfSerial(serial)); });
}

int FindChannelUserByFullName(const QString& fullName) {
    const auto found = channel.byFullName.constFind(SameTextKey(fullName));
    return found == channel.byFullName.cend() ? 0 : IndexOfSerial(*found);
}

void RemoveChannelUser(const QString& fullName) {
    const int index = FindChannelUserByFullName(fullName);
    if (index == 0)
        return;
    // Read before the lookups change; the reference stays valid until RemoveAt.
    const ChannelUser& user = channel.users[index];
    const quint64 serial = channel.serials.At(index);
    channel.byFullName.remove(SameTextKey(user.FullName));
    channel.byAccount.remove(SameTextKey(user.Name), serial);
    // The serial and the entry are removed at the same index, so the two lists stay aligned.
    channel.serials.RemoveAt(index);
    channel.users.RemoveAt(index);
}
