#include "channel/ModerationState.h"

QString DesignatedHeir;
QString LastBannedUser;
QString LastSquelchedUser;
bool SweepBan = false;
bool SweepIgnore = false;

void ResetModerationState() {
    DesignatedHeir.clear();
    LastBannedUser.clear();
    LastSquelchedUser.clear();
    SweepBan = false;
    SweepIgnore = false;
}
