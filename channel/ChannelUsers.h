// The users present in the bot's current channel.
#pragma once

#include "channel/OneBasedList.h"

#include <QString>
#include <QtGlobal>
#include <functional>

struct ChannelUser {
    QString Name; // the account part of FullName
    qint32 Ping = 0;
    quint32 Flags = 0;
    qint64 JoinTick = 0;
    qint64 LastActivityTick = 0;
    QString Statstring;
    QString FullName; // the name exactly as the server sent it
    bool operator==(const ChannelUser&) const = default;
};

// A lookup over a channel's users that grows past a small channel takes room for a very big one
// at once. Each growth rehashes every key in one go, which with tens of thousands of users stalls
// the turn it falls in for milliseconds, and the lookups of one channel all grow in that turn.
inline constexpr qsizetype SmallChannel = 1024;
inline constexpr qsizetype BigChannel = 1 << 16;
template <typename Lookup> void KeepRoomForBigChannel(Lookup& lookup) {
    if (lookup.size() == SmallChannel)
        lookup.reserve(BigChannel);
}

// The account part of a user name: for a Diablo II name (character, "*", account) the text
// after the first "*" up to the next "*" or the end; otherwise the whole name.
QString AccountPartOfName(const QString& name);

// The channel's users; events update an entry's Flags, Statstring and LastActivityTick in
// place through At(), never its Name or FullName. Entries come and go only through the
// functions below, which keep the lookups by name.
OneBasedList<ChannelUser>& ChannelUsers();

void ClearChannelUsers();
// Replaces any entry of the same FullName (case aside), then appends the record.
void AddChannelUser(const ChannelUser& user);
// Index of the first user whose account part equals the name (case aside), or 0.
int FindChannelUser(const QString& name);
// Indexes of every user whose account part equals the name (case aside), ascending.
QList<int> FindChannelUsersOfAccount(const QString& account);
// Whether any user whose account part equals the name (case aside) passes the test, which is
// given each such user's index; asked often, it makes no list.
bool AnyChannelUserOfAccount(const QString& account, const std::function<bool(int)>& test);
// Index of the user whose FullName equals the name (case aside), or 0.
int FindChannelUserByFullName(const QString& fullName);
// Removes the first user whose FullName equals the name (case aside); nothing when none.
void RemoveChannelUser(const QString& fullName);
