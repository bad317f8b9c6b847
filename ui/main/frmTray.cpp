/*
 * Manages the program's tray icon through an ITrayIcon and returns or closes the main window from
 * the icon's menu. SendToTray adds the icon once and minimises the main window. Restore and Exit
 * bring the main window back. Closing or destroying this window, and choosing Exit, all remove the
 * icon.
 */
#include "ui/main/frmTray.h"

#include "ui/main/TrayIcon.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// The program's own picture: a cyan disc with a dark ring.
QIcon ProgramIcon() {
    // The 16 by 16 pixmap starts transparent, so only the antialiased disc and its ring show.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(32, 32, 32), 2));
    painter.setBrush(QColor(0, 255, 255));
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(pixmap);
}

} // namespace

frmTray::frmTray(QWidget& mainWindow, ITrayIcon& icon) : main_(mainWindow), icon_(icon) {
    setObjectName("frmTray");
    setWindowTitle("Tray");
    mnuTray = new QMenu("Tray", this);
    mnuTray->setObjectName("mnuTray");
    mnuRestore = mnuTray->addAction("Restore", this, &frmTray::mnuRestore_Click);
    mnuRestore->setObjectName("mnuRestore");
    QFont bold = mnuRestore->font();
    bold.setBold(true);
    mnuRestore->setFont(bold);
    // Restore is shown in bold as the menu's default. Activating the icon itself also calls
    // mnuRestore_Click.
    mnuTray->setDefaultAction(mnuRestore);
    mnuExit = mnuTray->addAction("Exit", this, &frmTray::mnuExit_Click);
    mnuExit->setObjectName("mnuExit");
}

frmTray::~frmTray() {
    icon_.Remove();
}

bool frmTray::SendToTray() {
    // Without a tray the main window is shown normally instead, and false is returned.
    if (!icon_.IsAvailable()) {
        main_.showNormal();
        return false;
    }
    // The icon is added only once. The main window's own icon is used when it has one, and the
    // drawn disc otherwise.
    if (!icon_.IsShown()) {
        const QIcon picture = main_.windowIcon().isNull() ? ProgramIcon() : main_.windowIcon();
        icon_.Add(picture, "Quorvanel", mnuTray, [this] { mnuRestore_Click(); });
    }
    main_.showMinimized();
    return true;
}

void frmTray::mnuRestore_Click() {
    main_.showNormal();
    main_.activateWindow();
    // Closing this window goes through closeEvent, which removes the icon.
    close();
}

void frmTray::mnuExit_Click() {
    icon_.Remove();
    main_.showNormal();
    // The main window's closeEvent ends the program.
    main_.close();
}

void frmTray::closeEvent(QCloseEvent* event) {
    icon_.Remove();
    event->accept();
}
