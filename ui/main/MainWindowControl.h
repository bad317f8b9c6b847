// The window sides of the "tray", "hide" and "unhide" commands: the main window's focus, hiding
// and showing, and the tray window's icon.
#pragma once

#include "commands/WindowControl.h"

#include <functional>

class QWidget;
class frmTray;

class MainWindowControl : public IMainWindowControl {
public:
    explicit MainWindowControl(QWidget& window) : window_(window) {}

    bool TakeFocus() override;
    bool Hide() override;
    bool Show() override;

private:
    QWidget& window_;
};

class TrayWindowControl : public ITrayControl {
public:
    // The tray window is made on first use, so it is reached through the frame's accessor.
    explicit TrayWindowControl(std::function<frmTray&()> tray) : tray_(std::move(tray)) {}

    bool SendToTray() override;
    bool Unload() override;

private:
    std::function<frmTray&()> tray_;
};
