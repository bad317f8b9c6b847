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
