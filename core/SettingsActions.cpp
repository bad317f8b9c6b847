#include "core/SettingsActions.h"

#include <utility>

SettingsActions& InstalledSettingsActions() {
    static SettingsActions actions;
    return actions;
}

HeldSettingsActions::HeldSettingsActions() : installed_(InstalledSettingsActions()) {
    SettingsActions& held = InstalledSettingsActions();
    if (installed_.RequestLockDownSweep)
        held.RequestLockDownSweep = [this] { pending_.append(installed_.RequestLockDownSweep); };
    if (installed_.RequestClientSweep)
        held.RequestClientSweep = [this](const QString& client) {
            pending_.append([this, client] { installed_.RequestClientSweep(client); });
        };
    if (installed_.RequestIdleProtectPass)
        held.RequestIdleProtectPass = [this] {
            pending_.append(installed_.RequestIdleProtectPass);
        };
}

HeldSettingsActions::~HeldSettingsActions() {
    InstalledSettingsActions() = installed_;
}

void HeldSettingsActions::RunHeld() {
    InstalledSettingsActions() = installed_;
    for (const std::function<void()>& action : std::exchange(pending_, {}))
        action();
}
