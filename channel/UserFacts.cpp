#include "channel/UserFacts.h"

#include "channel/ChannelUsers.h"
#include "channel/Moderation.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsSettings.h"

namespace {

// The shortest stay that escapes a flood ban, by sensitivity (0 low, 1 normal, 2 high).
qint64 FloodBanLimit(int sensitivity) {
    return sensitivity == 0 ? 300 : sensitivity == 2 ? 1000 : 600;
}

} // namespace

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString RankText(const QString& user) {
    const int entry = FindChannelUserEntry(user);
    return entry > 0 ? DatabaseUsers()[entry].Rank : QString();
}

const RankDefinition* DefinedRank(const QString& rankText) {
    const int index = rankText.isEmpty() ? 0 : FindRank(rankText);
    return index > 0 ? &Ranks()[index] : nullptr;
}

bool RankIsFriend(const QString& rankText) {
    const RankDefinition* rank = DefinedRank(rankText);
    return rank && rank->Friend;
}

bool HasFriendEntry(const QString& name) {
    const int entry = FindDatabaseUser(name);
    return entry > 0 && RankIsFriend(DatabaseUsers()[entry].Rank);
}

bool BotIsOperator() {
    return quint32(BotFlags) & FlagOperator;
}

int FindChannelUserByFullName(const QString& fullName) {
    for (int i = 1; i <= ChannelUsers().Count(); ++i)
        if (SameText(ChannelUsers()[i].FullName, fullName))
            return i;
    return 0;
}

bool EndsInFloodBan(const QString& user, quint32 userFlags, qint64 sinceJoin) {
    if (!Settings || !Settings->FloodBanning() ||
        sinceJoin >= FloodBanLimit(Settings->FloodSensitivity()))
        return false;
    // The same gate as every other action: only while the bot is an operator, and never
    // against one.
    if (BotIsOperator() && !(userFlags & FlagOperator))
        QueueModerationAction(user, "FloodBan: " + QString::number(sinceJoin) + "ms", "ban");
    return true;
}

bool IsProtectedName(const QString& name) {
    return RankIsFriend(RankText(name));
}
