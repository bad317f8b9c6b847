// Commands that act on users of the channel, chosen by an exact name or a "*" pattern. They
// ban, kick and ignore only through the moderation's one gate, which applies its own tests.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

// Replies with the login ping of each channel user the name (or a pattern whose "*" is not
// its first character) selects.
void PingCommand(const CommandSpeaker& speaker, const QString& argument);
// "name [reason]" or "pattern [reason]". Users protected by a Friend rank are skipped; when
// no channel user matches at all, the target is acted on as typed.
void BanCommand(const CommandSpeaker& speaker, const QString& argument);
void KickCommand(const CommandSpeaker& speaker, const QString& argument);
// A ban followed by an ignore of each target.
void IPBanCommand(const CommandSpeaker& speaker, const QString& argument);
// A name or pattern without a reason; a pattern that handed users on tells their total in the
// channel.
void IgnoreCommand(const CommandSpeaker& speaker, const QString& argument);
