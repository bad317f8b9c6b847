// The main window's side of the "hide" and "unhide" commands: focus, hide and show the window.
#pragma once

#include "commands/WindowControl.h"

class QWidget;

class MainWindowControl : public IMainWindowControl {
public:
    explicit MainWindowControl(QWidget& window) : window_(window) {}

    bool TakeFocus() override;
    bool Hide() override;
    bool Show() override;

private:
    QWidget& window_;
};
