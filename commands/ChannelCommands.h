// Commands that act on the channel: repeating a text, joining, handing on operator status,
// rejoining, channel sweeps, unbanning and unignoring (also by pattern over the banned list
// and for the last banned or squelched user), the quick moderation commands that go to the
// server at once, and emptying the outgoing queue.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>
#include <functional>

// Where "rejoin" goes: the main window's Rejoin Channel, with its own checks and messages.
// Until the window installs it, "rejoin" does nothing.
void SetRejoinChannel(std::function<void()> rejoin);

void SayCommand(const CommandSpeaker& speaker, const QString& argument);
void SayPromptCommand(const CommandSpeaker& speaker, const QString& argument);
void JoinCommand(const CommandSpeaker& speaker, const QString& argument);
void DesignateCommand(const CommandSpeaker& speaker, const QString& argument);
void DesignatePromptCommand(const CommandSpeaker& speaker, const QString& argument);
void GiveOpsCommand(const CommandSpeaker& speaker, const QString& argument);
void GiveOpsPromptCommand(const CommandSpeaker& speaker, const QString& argument);
void DesignatedCommand(const CommandSpeaker& speaker, const QString& argument);
void RejoinCommand(const CommandSpeaker& speaker, const QString& argument);
void RejoinWithChannelCommand(const CommandSpeaker& speaker, const QString& argument);

// Ask the server for the channel's listing and arm the listing's reader to ban (and for
// ipsweep also ignore) every user it lists.
void SweepCommand(const CommandSpeaker& speaker, const QString& argument);
void IPSweepCommand(const CommandSpeaker& speaker, const QString& argument);

// A name, or a "*" pattern over the banned list whose every fit is unbanned by the name the
// bot's product writes; a pattern that fits nobody is unbanned as typed.
void UnbanCommand(const CommandSpeaker& speaker, const QString& argument);
// The same, each name also unignored.
void UnIPBanCommand(const CommandSpeaker& speaker, const QString& argument);
void UnignoreCommand(const CommandSpeaker& speaker, const QString& argument);
void UnbanLastCommand(const CommandSpeaker& speaker, const QString& argument);
void UnIPBanLastCommand(const CommandSpeaker& speaker, const QString& argument);
void UnignoreLastCommand(const CommandSpeaker& speaker, const QString& argument);

// Sent at once, past every test of queued moderation.
void QuickBanCommand(const CommandSpeaker& speaker, const QString& argument);
void QuickKickCommand(const CommandSpeaker& speaker, const QString& argument);
void QuickIgnoreCommand(const CommandSpeaker& speaker, const QString& argument);
void QuickUnignoreCommand(const CommandSpeaker& speaker, const QString& argument);
void QuickUnbanCommand(const CommandSpeaker& speaker, const QString& argument);

void ClearQueueCommand(const CommandSpeaker& speaker, const QString& argument);
