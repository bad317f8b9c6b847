// The program's icon in the desktop's notification area, behind a small interface so that
// tests can say whether the desktop has one and see what was added and removed.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;
    // Whether the desktop has a notification area at all.
    virtual bool IsAvailable() const = 0;
    // Shows the icon with its tip; a right click pops up the menu, a double click calls
    // doubleClicked, every other click does nothing.
    virtual void Add(const QIcon& icon, const QString& tip, QMenu* menu,
                     std::function<void()> doubleClicked) = 0;
    virtual void Remove() = 0;
    virtual bool IsShown() const = 0;
};

// The desktop's notification area unless a test installed another.
ITrayIcon& TrayIcon();
void SetTrayIcon(ITrayIcon* icon);

class SystemTrayIcon : public ITrayIcon {
public:
    SystemTrayIcon();
    ~SystemTrayIcon() override;
    bool IsAvailable() const override;
    void Add(const QIcon& icon, const QString& tip, QMenu* menu,
             std::function<void()> doubleClicked) override;
    void Remove() override;
    bool IsShown() const override { return icon_ != nullptr; }

private:
    // Made for each showing, so that none outlives the application object.
    std::unique_ptr<QSystemTrayIcon> icon_;
};
