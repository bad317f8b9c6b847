// Commands for the bot's WarCraft III clan: the requests to invite, remove and re-rank members,
// the clan channel's public or private mode, and "ddp", which hands the channel's operator
// status on through a rejoin while the clan's Shamans stand aside.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

// Only under a WarCraft III product, else silent: each queues its reply, then sends its clan
// request at once. The request may still be refused for the bot's clan rank; the refusal is
// shown in the chat window.
void InviteCommand(const CommandSpeaker& speaker, const QString& argument);
void RemoveMemberCommand(const CommandSpeaker& speaker, const QString& argument);
void SetPeonCommand(const CommandSpeaker& speaker, const QString& argument);
void SetGruntCommand(const CommandSpeaker& speaker, const QString& argument);
void SetShamanCommand(const CommandSpeaker& speaker, const QString& argument);

void ClanPublicCommand(const CommandSpeaker& speaker, const QString& argument);
void ClanPrivateCommand(const CommandSpeaker& speaker, const QString& argument);

// Designates the user, then leaves and rejoins the channel, all at once. Around the rejoin the
// clan's Shamans are made Grunts and then Shamans again, but only while the bot is the
// Chieftain: any other rank could not make them Shamans again, so they are left as they are.
void DdpCommand(const CommandSpeaker& speaker, const QString& argument);
