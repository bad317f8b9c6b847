#include "channel/ChannelUsers.h"

#include "channel/UserFacts.h"

#include <QHash>
#include <algorithm>

namespace {

// The list with two lookups beside it, so a big channel costs no scan per event. Every entry
// carries a serial number, rising in list order; the lookups hold serials, which a removal
// further up leaves valid, and a serial's place in the list is found by binary search.
struct Channel {
    OneBasedList<ChannelUser> users;
    QList<quint64> serials;                 // of users 1..Count, ascending
    QHash<QString, quint64> byFullName;     // SameTextKey(FullName)
    QMultiHash<QString, quint64> byAccount; // SameTextKey(Name)
    quint64 nextSerial = 1;
};

Channel channel;

int IndexOfSerial(quint64 serial) {
    const auto at = std::lower_bound(channel.serials.cbegin(), channel.serials.cend(), serial);
    return at != channel.serials.cend() && *at == serial ? int(at - channel.serials.cbegin()) + 1
                                                         : 0;
}

} // namespace

QString AccountPartOfName(const QString& name) {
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
    channel.serials.clear();
    channel.byFullName.clear();
    channel.byAccount.clear();
}

void AddChannelUser(const ChannelUser& user) {
    RemoveChannelUser(user.FullName);
    const quint64 serial = channel.nextSerial++;
    channel.users.Append(user);
    channel.serials.append(serial);
    channel.byFullName.insert(SameTextKey(user.FullName), serial);
    channel.byAccount.insert(SameTextKey(user.Name), serial);
}

int FindChannelUser(const QString& name) {
    const auto serials = channel.byAccount.equal_range(SameTextKey(name));
    if (serials.first == serials.second)
        return 0;
    return IndexOfSerial(*std::min_element(serials.first, serials.second));
}

QList<int> FindChannelUsersOfAccount(const QString& account) {
    QList<int> indexes;
    for (const quint64 serial : channel.byAccount.values(SameTextKey(account)))
        indexes.append(IndexOfSerial(serial));
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

int FindChannelUserByFullName(const QString& fullName) {
    const auto found = channel.byFullName.constFind(SameTextKey(fullName));
    return found == channel.byFullName.cend() ? 0 : IndexOfSerial(*found);
}

void RemoveChannelUser(const QString& fullName) {
    const int index = FindChannelUserByFullName(fullName);
    if (index == 0)
        return;
    const ChannelUser& user = channel.users[index];
    const quint64 serial = channel.serials[index - 1];
    channel.byFullName.remove(SameTextKey(user.FullName));
    channel.byAccount.remove(SameTextKey(user.Name), serial);
    channel.serials.removeAt(index - 1);
    channel.users.RemoveAt(index);
}
