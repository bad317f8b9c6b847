/*
 * Builds a Change Rank submenu with three ranks and a Remove item, and pops the menu up on a
 * right-button release over the pane's viewport, which it watches through an event filter. Each
 * item, when triggered, takes the first selected member's name and sends the request to the
 * installed clan side, but only while one is installed, the profile is WarCraft III and loggedOn_
 * answers true.
 */
#include "ui/main/ClanPopupMenu.h"

#include "ui/main/LogonState.h"
#include "ui/main/WindowHooks.h"

#include <QMouseEvent>
#include <QTreeWidget>

ClanPopupMenu::ClanPopupMenu(QTreeWidget& pane, std::function<bool()> loggedOn)
    : QMenu("RightClickClan", &pane), pane_(pane), loggedOn_(std::move(loggedOn)) {
    setObjectName("mnuRightClickClan");
    QMenu* changeRank = addMenu("Change Rank");
    changeRank->setObjectName("mnuChangeRank");
    changeRank->menuAction()->setObjectName("mnuChangeRank");
    // Makes one request per rank number: Peon 1, Grunt 2, Shaman 3.
    const auto changeTo = [](int rank) {
        return [rank](const QString& member) {
            // Reached only through AddItem's slot, which checks first that a clan side is
            // installed.
            InstalledWindowHooks().clan->ChangeRank(member, rank);
        };
    };
    AddItem(changeRank, "mnuRankPeon", "Peon", changeTo(1));
    AddItem(changeRank, "mnuRankGrunt", "Grunt", changeTo(2));
    AddItem(changeRank, "mnuRankShaman", "Shaman", changeTo(3));
    AddItem(this, "mnuClanRemove", "Remove",
            [](const QString& member) { InstalledWindowHooks().clan->RemoveMember(member); });
    // Kept so eventFilter can compare against it without asking the pane.
    viewport_ = pane.viewport();
    viewport_->installEventFilter(this);
}

void ClanPopupMenu::AddItem(QMenu* menu, const char* name, const QString& caption,
                            const std::function<void(const QString& member)>& request) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, [this, request] {
        // With nothing selected, value(0) gives null and nothing is sent.
        const QTreeWidgetItem* member = pane_.selectedItems().value(0);
        if (member && InstalledWindowHooks().clan && ProfileIsWarcraftIII() && loggedOn_())
            request(member->text(0));
    });
}

bool ClanPopupMenu::eventFilter(QObject* watched, QEvent* event) {
    // The pane is not asked for its viewport here: the filter also sees the viewport's events
    // while the pane is being destroyed.
    if (event->type() == QEvent::MouseButtonRelease && watched == viewport_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        pane_.topLevelItemCount() > 0)
        popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // The release is not consumed here; the answer is left to QMenu's own filter.
    return QMenu::eventFilter(watched, event);
}
