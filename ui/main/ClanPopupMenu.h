// The clan pane's pop-up menu (mnuRightClickClan): a member's new rank and the member's
// removal, asked of the server for the selected member, only on a WarCraft III profile while
// logged on.
#pragma once

#include <QMenu>
#include <functional>

class QTreeWidget;

class ClanPopupMenu : public QMenu {
    Q_OBJECT
public:
    // Pops up on a right click over the pane while it holds a member; `loggedOn` tells whether
    // the bot is logged on.
    ClanPopupMenu(QTreeWidget& pane, std::function<bool()> loggedOn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddItem(QMenu* menu, const char* name, const QString& caption,
                 const std::function<void(const QString& member)>& request);

    QTreeWidget& pane_;
    QObject* viewport_ = nullptr; // the pane's, where its mouse events arrive
    std::function<bool()> loggedOn_;
};
