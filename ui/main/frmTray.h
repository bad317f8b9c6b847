// The tray window: never shown, it owns the program's icon in the notification area while the
// main window is put away, and the icon's menu ("Restore", "Exit").
#pragma once

#include <QWidget>

class ITrayIcon;
class QAction;
class QMenu;

class frmTray : public QWidget {
    Q_OBJECT
public:
    frmTray(QWidget& mainWindow, ITrayIcon& icon);
    ~frmTray() override;

    // Puts the icon into the tray and minimises the main window. Where the desktop has no
    // tray there is no icon and the main window is shown normally instead; false then.
    bool SendToTray();
    // Brings the main window back in its normal state and closes this window (the icon goes).
    void mnuRestore_Click();
    // Removes the icon and closes the main window, which ends the program.
    void mnuExit_Click();

    QMenu* mnuTray = nullptr;
    QAction* mnuRestore = nullptr;
    QAction* mnuExit = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget& main_;
    ITrayIcon& icon_;
};
