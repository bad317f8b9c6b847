/*
 * Acts on the main widget directly for focus, hiding and showing, and on the tray window through
 * its accessor.
 */
#include "ui/main/MainWindowControl.h"

#include "ui/main/frmTray.h"

#include <QApplication>
#include <QWidget>

bool MainWindowControl::TakeFocus() {
    // A hidden window or an open modal dialog refuses the focus.
    if (window_.isHidden() || QApplication::activeModalWidget())
        return false;
    window_.raise();
    window_.activateWindow();
    return true;
}

bool MainWindowControl::Hide() {
    window_.hide();
    return true;
}

bool MainWindowControl::Show() {
    window_.show();
    return true;
}

bool TrayWindowControl::SendToTray() {
    return tray_().SendToTray();
}

bool TrayWindowControl::Unload() {
    tray_().close();
    return true;
}
