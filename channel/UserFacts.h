// Small facts about users that the channel events, the moderation and the commands all ask:
// whether two names are the same, a name's rank and whether it is a friend's, whether the bot
// is an operator, where a user stands in the channel list, and the flood-ban step.
#pragma once

#include "channel/Ranks.h"
#include "core/ChatLine.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

// Two names (or two queued lines) are the same when they differ only in case.
bool SameText(const QString& a, const QString& b);
// The one key of every text that SameText takes for the same, for keyed lookups.
QString SameTextKey(QStringView text);
QString SameTextKey(const QString& text);

// The Rank of the database entry that applies to the user (FindChannelUserEntry: a Diablo II
// name borrows no other account's pattern entry), as stored; empty without an entry.
QString RankText(const QString& user);
// The defined rank of that name or alias; nullptr for the empty text or an undefined rank.
const RankDefinition* DefinedRank(const QString& rankText);
// The colour a user of that rank is drawn in: the defined rank's, else the no-rank colour.
ChatColor RankColor(const QString& rankText);
// True when the text names a defined rank that is a Friend rank.
bool RankIsFriend(const QString& rankText);
// True when the database entry that applies to the name has a Friend rank.
bool HasFriendEntry(const QString& name);

// True when the rank that applies to the name that way (RankText) is defined and a Friend rank.
bool IsProtectedName(const QString& name);

// True when the name is the bot's own. A Diablo II bot keeps its name starred, but a server may
// name it in the channel by the unique name of its welcome as it was sent; either is the bot.
bool IsBotName(const QString& name);

// True while the bot is a channel operator.
bool BotIsOperator();
// True while the moderation bans and kicks on its own: the bot is a channel operator and knows
// its users' ranks, which it does not while the user database could not be read.
bool ModeratesUsers();

// The flood-ban step of an event that came `sinceJoin` ms after the user joined: true when
// flood banning is on and that is below the sensitivity's limit, and the event then goes no
// further. The ban is queued only while the moderation acts (ModeratesUsers) and the user is no
// operator.
bool EndsInFloodBan(const QString& user, quint32 userFlags, qint64 sinceJoin);
