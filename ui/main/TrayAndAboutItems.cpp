// The main window's "Minimize to Tray" and "About" items: the tray window that keeps the
// program's icon while the window is put away, and the About box.
#include "core/ChatLine.h"
#include "core/MenuItems.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmTray.h"

#include <QAction>

void frmMain::SetupTrayAndAbout() {
    connect(MenuItem("mnuMinimize"), &QAction::triggered, this, &frmMain::mnuMinimize_Click);
    connect(MenuItem("mnuAbout"), &QAction::triggered, this, &frmMain::mnuAbout_Click);
}

frmTray& frmMain::Tray() {
    if (!tray_)
        tray_ = std::make_unique<frmTray>(*this, TrayIcon());
    return *tray_;
}

void frmMain::mnuMinimize_Click() {
    // Without a tray the window stays in sight: hidden, nothing could bring it back.
    if (Tray().SendToTray())
        hide();
    else
        ::AppendChatLine(ColorInfo, "Bot is unable to be minimized to tray right now: this desktop "
                                    "has no notification area to hold its icon.");
}

void frmMain::mnuAbout_Click() {
    frmAbout about(this);
    about.exec();
}
