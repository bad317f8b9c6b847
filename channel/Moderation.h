// The moderation decision: which rule of the loaded profile a user breaks, and the one gate
// through which every moderation action is queued. Nothing here sends; every action becomes a
// line of the outgoing queue.
#pragma once

#include <QString>
#include <QtGlobal>

// Event ids that reach the decision.
enum ModerationEvent {
    EventIdListed = 1,
    EventIdJoined = 2,
    EventIdWhisper = 4,
    EventIdTalk = 5,
    EventIdFlags = 9
};

constexpr quint32 FlagBlizzard = 0x01;
constexpr quint32 FlagOperator = 0x02;
constexpr quint32 FlagNoUdp = 0x10;
constexpr quint32 FlagSquelched = 0x20;

void ModerateUserEvent(int eventId, const QString& name, qint32 ping, quint32 flags,
                       const QString& statstring, const QString& message);
// Queues "/" + action + " " + name + " " + reason, except for the bot itself, an operator, a
// friend (unless the safelist is bypassed), an action already queued, a ban of a banned user
// while those are skipped, and a name that names no one user (empty, or holding a blank).
void QueueModerationAction(const QString& name, const QString& reason, const QString& action);

// The idle-protection timer's work: the lockdown sweep and idle kicks, while the bot is a
// channel operator.
void IdleProtectPass();

// The name as the bot's own product must write it in commands.
QString FormatNameForProduct(const QString& name, const QString& userProduct);

// "*" + the account part for a name that holds a "*"; otherwise the name itself.
QString StarredAccountForm(const QString& name);
// The product code of a statstring: its first four characters, reversed.
QString ProductOfStatstring(const QString& statstring);
// The clan tag of a statstring of four or five blank-separated fields: the fourth, cut at its
// first NUL and reversed; otherwise empty.
QString ClanTagOfStatstring(const QString& statstring);

// The join and spam histories live for the whole run; tests start them afresh.
void ResetModerationHistory();
