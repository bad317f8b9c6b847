// The bot's own state on the chat server, shared by the connection and the channel events.
#pragma once

#include <QString>
#include <QtGlobal>

// The tick at which chat was entered; 0 before that and after the connection is lost. The bot
// counts as logged on while the chat-server socket is connected and this is above 0.
extern qint64 LoggedOnTick;
extern QString BotUniqueName;
extern QString BotStatstring;
extern qint32 BotFlags;
extern qint32 BotPing;
extern QString CurrentChannel;

// The bot's own clan as the server last told it. Neither a reconnect nor a profile load resets
// it; the next clan-information message overwrites it.
extern QString BotClanTag;  // as displayed, e.g. "AB"; empty outside a clan
extern int BotClanRank;     // 0 "New Peon" to 4 "Chieftain"; 0 outside a clan
extern QString ClanMotd;    // the message of the day as last received
extern QString BotClanName; // no message sets it; the removal from the clan empties it
