/*
 * Defines the shared chat-server state, each value empty or zero at start.
 */
#include "core/BotState.h"

qint64 LoggedOnTick = 0;
QString BotUniqueName;
QString BotStatstring;
qint32 BotFlags = 0;
qint32 BotPing = 0;
QString CurrentChannel;
QString BotClanTag;
int BotClanRank = 0;
QString ClanMotd;
QString BotClanName;
