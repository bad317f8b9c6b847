/*
 * Picks the tray icon the program talks to: one installed with SetTrayIcon, or else a process-wide
 * SystemTrayIcon built on first use. SystemTrayIcon makes a fresh QSystemTrayIcon on each Add and
 * lets go of it on Remove, so IsShown tells whether one exists.
 */
#include "ui/main/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace {
ITrayIcon* installed = nullptr;
}

ITrayIcon& TrayIcon() {
    static SystemTrayIcon system;
    return installed ? *installed : system;
}

void SetTrayIcon(ITrayIcon* icon) {
    installed = icon;
}

SystemTrayIcon::SystemTrayIcon() = default;
SystemTrayIcon::~SystemTrayIcon() = default;

bool SystemTrayIcon::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::Add(const QIcon& icon, const QString& tip, QMenu* menu,
                         std::function<void()> doubleClicked) {
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    icon_->setToolTip(tip);
    icon_->setContextMenu(menu);
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated,
                     [doubleClicked](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick && doubleClicked)
                             doubleClicked();
                     });
    icon_->show();
}

void SystemTrayIcon::Remove() {
    if (!icon_)
        return;
    // Removal may come from the icon's own double click: the icon goes once that has returned.
    icon_->hide();
    // release() empties icon_ at once, so IsShown turns false right away, while deleteLater
    // destroys the object later.
    icon_.release()->deleteLater();
}
