/*
 * Holds the bot's clan tag and rank, starting with an empty tag and rank 0.
 */
#include "channel/BotClan.h"

QString BotClanTag;
int BotClanRank = 0;
