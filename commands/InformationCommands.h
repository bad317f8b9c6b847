// Commands that answer questions: the bot's version, uptimes and ping, a user's database
// entry, and the rank table.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>
#include <QtGlobal>

// A count of milliseconds as "days|hours:minutes:seconds", each at least two digits (a bot up
// 100 days shows three for the days). A negative count reads as 0.
QString FormatUptime(qint64 milliseconds);

void VersionCommand(const CommandSpeaker& speaker, const QString& argument);
// The machine's uptime, the bot's since start-up and the time online (0 while not logged on).
void UptimeCommand(const CommandSpeaker& speaker, const QString& argument);
void BotPingCommand(const CommandSpeaker& speaker, const QString& argument);
// The speaker's own database entry with the rank the dispatcher found; nothing for the
// console, which has no entry.
void WhoAmICommand(const CommandSpeaker& speaker, const QString& argument);
void WhoIsCommand(const CommandSpeaker& speaker, const QString& argument);
void RankInfoCommand(const CommandSpeaker& speaker, const QString& argument);
void RankInfoPromptCommand(const CommandSpeaker& speaker, const QString& argument);
void RankCommandsCommand(const CommandSpeaker& speaker, const QString& argument);
void RankCommandsPromptCommand(const CommandSpeaker& speaker, const QString& argument);
void AvailableRanksCommand(const CommandSpeaker& speaker, const QString& argument);
void HelpCommand(const CommandSpeaker& speaker, const QString& argument);
