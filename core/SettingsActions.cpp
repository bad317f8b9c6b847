#include "core/SettingsActions.h"

SettingsActions& InstalledSettingsActions() {
    static SettingsActions actions;
    return actions;
}
