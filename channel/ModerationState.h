// Moderation bookkeeping shared by the channel events and the commands.
#pragma once

#include <QString>

extern QString DesignatedHeir;
extern QString LastBannedUser;
extern QString LastSquelchedUser;
extern bool SweepBan;
extern bool SweepIgnore;

void ResetModerationState();
