#include "commands/TargetCommands.h"

#include "channel/ChannelUsers.h"
#include "channel/Moderation.h"
#include "channel/UserFacts.h"
#include "channel/Wildcard.h"
#include "commands/CommandReplies.h"

#include <functional>

namespace {

using Act = std::function<void(const QString& name)>;

enum class ActingName { AsTyped, FullName };

struct Targeting {
    int matched = 0;  // channel users the target fitted, protected ones included
    int handedOn = 0; // of those, the ones acted on
};

// Acts on every unprotected channel user the target fits: by name (case aside) when it holds
// no "*", else by pattern, where each user is acted on by full name. With no fit at all the
// target itself is acted on once. An empty target (as two blanks after the word leave) names
// nobody: "/ban  Bob" would reach the server past the protection of Bob. The bot itself,
// which "*" fits too, counts as fitted but is never acted on.
Targeting ActOnTargets(const QString& target, ActingName exactName, const Act& act) {
    Targeting result;
    if (target.isEmpty())
        return result;
    const bool pattern = target.contains('*');
    for (const ChannelUser& user : ChannelUsers()) {
        const bool fits =
            pattern ? MatchesPattern(user.FullName, target) : SameText(user.FullName, target);
        if (!fits)
            continue;
        ++result.matched;
        if (IsBotName(user.FullName) || IsProtectedName(user.FullName))
            continue;
        ++result.handedOn;
        act(pattern || exactName == ActingName::FullName ? user.FullName : target);
    }
    if (result.matched == 0)
        act(target);
    return result;
}

struct TargetAndReason {
    QString target;
    QString reason;
};

TargetAndReason SplitAtFirstBlank(const QString& argument) {
    const qsizetype blank = argument.indexOf(' ');
    if (blank < 0)
        return {argument, QString()};
    return {argument.left(blank), argument.mid(blank + 1)};
}

void ActWithReason(const QString& argument, const QString& action) {
    const TargetAndReason parts = SplitAtFirstBlank(argument);
    ActOnTargets(parts.target, ActingName::AsTyped,
                 [&](const QString& name) { QueueModerationAction(name, parts.reason, action); });
}

} // namespace

void PingCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString wanted = argument.toLower();
    const bool pattern = wanted.indexOf('*') >= 1;
    for (const ChannelUser& user : ChannelUsers()) {
        const bool selected =
            pattern ? MatchesPattern(user.FullName, wanted) : SameText(user.FullName, wanted);
        if (selected)
            Reply(speaker,
                  user.FullName + "'s ping at login was " + QString::number(user.Ping) + "ms.");
    }
}

void BanCommand(const CommandSpeaker&, const QString& argument) {
    ActWithReason(argument, "ban");
}

void KickCommand(const CommandSpeaker&, const QString& argument) {
    ActWithReason(argument, "kick");
}

void IPBanCommand(const CommandSpeaker&, const QString& argument) {
    const TargetAndReason parts = SplitAtFirstBlank(argument);
    ActOnTargets(parts.target, ActingName::AsTyped, [&](const QString& name) {
        QueueModerationAction(name, parts.reason, "ban");
        QueueModerationAction(name, QString(), "ignore");
    });
}

void IgnoreCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (argument.contains(' ')) {
        Reply(speaker, "The ignore command does not need a message.");
        return;
    }
    const Targeting result = ActOnTargets(argument, ActingName::FullName, [](const QString& name) {
        QueueModerationAction(name, QString(), "ignore");
    });
    if (argument.contains('*') && result.handedOn > 0)
        SayInChannel("Ignored a total of " + QString::number(result.handedOn) + " users.");
}
