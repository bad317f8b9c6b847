#include "channel/ChannelUsers.h"

#include "channel/UserFacts.h"

namespace {
OneBasedList<ChannelUser> channelUsers;
}

QString AccountPartOfName(const QString& name) {
    const qsizetype star = name.indexOf('*');
    if (star < 0)
        return name;
    const qsizetype next = name.indexOf('*', star + 1);
    return next < 0 ? name.mid(star + 1) : name.mid(star + 1, next - star - 1);
}

OneBasedList<ChannelUser>& ChannelUsers() {
    return channelUsers;
}

void ClearChannelUsers() {
    channelUsers.Clear();
}

void AddChannelUser(const ChannelUser& user) {
    RemoveChannelUser(user.FullName);
    channelUsers.Append(user);
}

int FindChannelUser(const QString& name) {
    for (int i = 1; i <= channelUsers.Count(); ++i)
        if (SameText(channelUsers[i].Name, name))
            return i;
    return 0;
}

void RemoveChannelUser(const QString& fullName) {
    if (const int index = FindChannelUserByFullName(fullName); index > 0)
        channelUsers.RemoveAt(index);
}
