// Moderation bookkeeping shared by the channel events and the commands.
#pragma once

#include <QString>

extern QString DesignatedHeir;
extern QString LastBannedUser;
extern QString LastSquelchedUser;
extern bool SweepBan;
extern bool SweepIgnore;
// The "/who" line of the sweep last armed while it waits in the outgoing queue; empty once the
// pump has sent it. Emptying the queue with the line still in it disarms the sweep: no listing
// will answer it, and the flags would act on the next listing of any channel.
extern QString SweepRequest;

// Arms the sweep flags for the listing that answers the queued "/who" line.
void ArmSweep(const QString& whoLine, bool ignoreToo);
void DisarmSweep();

void ResetModerationState();
