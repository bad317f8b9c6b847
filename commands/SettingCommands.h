// Commands that switch and report the moderation and reply settings of the loaded profile.
// Each takes one option word (compared without regard to case), stores the setting through
// its setter first and replies after, so that lines the setter queues come first.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

void PhraseBanningCommand(const CommandSpeaker& speaker, const QString& argument);
void SpamBanningCommand(const CommandSpeaker& speaker, const QString& argument);
void OutsiderBanningCommand(const CommandSpeaker& speaker, const QString& argument);
void IdleKickingCommand(const CommandSpeaker& speaker, const QString& argument);
void LockdownCommand(const CommandSpeaker& speaker, const QString& argument);
void ClientBanningCommand(const CommandSpeaker& speaker, const QString& argument);
void FloodBanningCommand(const CommandSpeaker& speaker, const QString& argument);
void StatsBanningCommand(const CommandSpeaker& speaker, const QString& argument);
void PingBanningCommand(const CommandSpeaker& speaker, const QString& argument);
void BanRotationCommand(const CommandSpeaker& speaker, const QString& argument);
void SafelistCommand(const CommandSpeaker& speaker, const QString& argument);
void WhisperBackCommand(const CommandSpeaker& speaker, const QString& argument);
void MassloadBanningCommand(const CommandSpeaker& speaker, const QString& argument);
void ClanBanningCommand(const CommandSpeaker& speaker, const QString& argument);
