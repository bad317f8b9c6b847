// The bot's own clan as the server last told it: its tag and its rank in the clan
// (0 "New Peon" to 4 "Chieftain").
#pragma once

#include <QString>

extern QString BotClanTag;
extern int BotClanRank;
