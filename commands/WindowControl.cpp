/*
 * Holds one installed main-window control and one tray control; each getter returns null until its
 * setter installs one.
 */
#include "commands/WindowControl.h"

namespace {
IMainWindowControl* mainWindow = nullptr;
ITrayControl* tray = nullptr;
} // namespace

IMainWindowControl* InstalledMainWindowControl() {
    return mainWindow;
}

void SetMainWindowControl(IMainWindowControl* control) {
    mainWindow = control;
}

ITrayControl* InstalledTrayControl() {
    return tray;
}

void SetTrayControl(ITrayControl* control) {
    tray = control;
}
