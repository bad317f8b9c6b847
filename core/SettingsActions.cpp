/*
 * Keeps one program-wide set of moderation actions and lets a scoped holder defer their calls. The
 * holder copies the installed set and points each non-empty global entry at a recorder that queues
 * the call with its arguments. The copy goes back when the holder is destroyed, or just before
 * RunHeld replays the queue.
 */
#include "core/SettingsActions.h"

#include <utility>

SettingsActions& InstalledSettingsActions() {
    static SettingsActions actions;
    return actions;
}

namespace {

// Makes `action` note a call of `installed`, with its arguments, in `pending`; an action with
// nothing installed stays empty.
template <typename... Args>
void HoldBack(std::function<void(Args...)>& action, const std::function<void(Args...)>& installed,
              QList<std::function<void()>>& pending) {
    if (installed)
        action = [&installed, &pending](Args... args) {
            pending.append([&installed, args...] { installed(args...); });
        };
}

} // namespace

HeldSettingsActions::HeldSettingsActions() : installed_(InstalledSettingsActions()) {
    SettingsActions& held = InstalledSettingsActions();
    HoldBack(held.RequestLockDownSweep, installed_.RequestLockDownSweep, pending_);
    HoldBack(held.RequestClientSweep, installed_.RequestClientSweep, pending_);
    HoldBack(held.RequestIdleProtectPass, installed_.RequestIdleProtectPass, pending_);
}

HeldSettingsActions::~HeldSettingsActions() {
    InstalledSettingsActions() = installed_;
}

void HeldSettingsActions::RunHeld() {
    InstalledSettingsActions() = installed_;
    // std::exchange empties the queue before the loop starts, so a second RunHeld has nothing to
    // replay twice.
    for (const std::function<void()>& action : std::exchange(pending_, {}))
        action();
}
