// A notification area the tests control, installed for as long as it lives.
#pragma once

#include "ui/main/TrayIcon.h"

#include <QIcon>
#include <QMenu>
#include <QStringList>
#include <functional>

namespace testsupport {

// A notification area the test controls; the log holds "add" and "remove" of a shown icon,
// and whatever else the test writes into it.
class FakeTrayIcon : public ITrayIcon {
public:
    FakeTrayIcon() { SetTrayIcon(this); }
    ~FakeTrayIcon() override { SetTrayIcon(nullptr); }
    bool IsAvailable() const override { return available; }
    void Add(const QIcon& icon, const QString& tipText, QMenu* trayMenu,
             std::function<void()> onDoubleClick) override {
        log << "add";
        shown = true;
        picture = icon;
        tip = tipText;
        menu = trayMenu;
        doubleClicked = std::move(onDoubleClick);
    }
    void Remove() override {
        if (shown)
            log << "remove";
        shown = false;
    }
    bool IsShown() const override { return shown; }

    bool available = true;
    bool shown = false;
    QIcon picture;
    QString tip;
    QMenu* menu = nullptr;
    std::function<void()> doubleClicked;
    QStringList log;
};

} // namespace testsupport
