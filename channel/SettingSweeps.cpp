/*
 * Lockdown and client-ban sweeps, each doing nothing unless ModeratesUsers() holds. Each takes a
 * snapshot of the channel users, skips anyone with a friend entry and queues a ban for the rest.
 * InstallSettingSweeps places both sweeps and IdleProtectPass into the installed settings' action
 * slots, where the setters can start them.
 */
#include "channel/SettingSweeps.h"

#include "channel/ChannelUsers.h"
#include "channel/Moderation.h"
#include "channel/UserFacts.h"
#include "core/SettingsActions.h"

#include <algorithm>

namespace {

// Each user present when the sweep starts, in list order.
template <typename Action> void ForEachUserPresent(Action act) {
    // Walking a copy visits exactly the users present at the start, whatever the queued actions
    // change in the live list.
    const QList<ChannelUser> present(ChannelUsers().begin(), ChannelUsers().end());
    for (const ChannelUser& user : present)
        if (!HasFriendEntry(user.FullName))
            act(user);
}

} // namespace

void LockDownSweep() {
    if (!ModeratesUsers())
        return;
    ForEachUserPresent(
        [](const ChannelUser& user) { QueueModerationAction(user.FullName, "LockDown", "ban"); });
}

void BanClientUsers(const QString& client) {
    if (!ModeratesUsers())
        return;
    QString reversed = client;
    // The first four characters of the statstring hold the product code reversed: "STAR" is
    // compared as "RATS", case included.
    std::reverse(reversed.begin(), reversed.end());
    ForEachUserPresent([&](const ChannelUser& user) {
        if (user.Statstring.left(4) == reversed)
            QueueModerationAction(user.FullName, "ClientBan: " + client, "ban");
    });
}

void InstallSettingSweeps() {
    SettingsActions& actions = InstalledSettingsActions();
    actions.RequestLockDownSweep = LockDownSweep;
    actions.RequestClientSweep = BanClientUsers;
    actions.RequestIdleProtectPass = IdleProtectPass;
}
