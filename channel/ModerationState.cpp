/*
 * Holds the moderation bookkeeping shared by events and commands; ResetModerationState clears the
 * heir, the last banned and squelched names and the sweep together.
 */
#include "channel/ModerationState.h"

QString DesignatedHeir;
QString LastBannedUser;
QString LastSquelchedUser;
bool SweepBan = false;
bool SweepIgnore = false;
QString SweepRequest;

void ArmSweep(const QString& whoLine, bool ignoreToo) {
    SweepBan = true;
    SweepIgnore = ignoreToo;
    SweepRequest = whoLine;
}

void DisarmSweep() {
    SweepBan = false;
    SweepIgnore = false;
    SweepRequest.clear();
}

void ResetModerationState() {
    DesignatedHeir.clear();
    LastBannedUser.clear();
    LastSquelchedUser.clear();
    DisarmSweep();
}
