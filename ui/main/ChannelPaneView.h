// The channel pane (lvUsers): one item per channel user, keyed "u" + the full name, with the
// user's client icon, rank colour, lag icon and tool tips, kept by the presence events and
// recoloured by rank whenever the user database changes; a right click opens its pop-up menu.
//
// A tree view lays out all its items again after any turn of the event loop that added or
// removed one, which a big channel filling or emptying would pay every turn. So while the pane
// is shown and holds more than SmallPane items, items appended at the end and items removed
// wait and go in or out together: once the waiting changes pass an eighth of the pane, else once a
// look every FlushQuietMs finds that no change came since the last, the end of a burst of events,
// but never later than FlushWaitMs after the first of them. The lookups see every change at once,
// and the pane ends with the same items in the same order as without the wait.
#pragma once

#include "channel/ChannelPane.h"
#include "channel/PresencePane.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

class ChannelPopupMenu;
class ImageList;

class ChannelPaneView : public QTreeWidget, public IPresencePane, public IChannelPane {
    Q_OBJECT
public:
    // The icons are the window's client icons; they outlive the pane.
    ChannelPaneView(QWidget* parent, const ImageList& clientIcons);
    ~ChannelPaneView() override;

    void ClearUsers() override;
    void AddUser(const PaneUser& user, bool atTop) override;
    bool HasUser(const QString& fullName) const override;
    void UpdateUser(const PaneUser& user) override;
    void RemoveUser(const QString& fullName) override;

    // Every item takes the colour of its user's rank (RankColorOfUser).
    void ReColorChannelList() override;
    // Only the items of the users the entries may apply to, and those whose colour may not be
    // their rank colour (a colour 0 rank drawn after a flags update, an item added uncoloured).
    void ReColorChannelUsers(const DatabaseEntriesChange& change) override;

    ChannelPopupMenu& PopupMenu() { return *menu_; }

    // Puts the waiting items in and takes the removed ones out now.
    void ApplyWaitingChanges();
    // The look the pane's timer takes: ApplyWaitingChanges when no change came since the last
    // look (or since the first change waited) or the first has waited FlushWaitMs by the
    // program's clock; else the next look in FlushQuietMs.
    void ApplyWhenDue();

    static constexpr int SmallPane = 1024;
    static constexpr int FlushQuietMs = 10;
    static constexpr int FlushWaitMs = 100;
    // Up to this many removed items are taken out of the tree one by one, each moving the items
    // after it; more are taken out by putting back all the others.
    static constexpr int MostRemovedOneByOne = 128;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Calls `recolour` on every item, which answers whether it changed the item's colour; true
    // when it changed one in the tree.
    bool RecolourWhere(const std::function<bool(QTreeWidgetItem*)>& recolour);

    QTreeWidgetItem* FindUserItem(const QString& fullName) const;
    // The first item in the pane's order of that key, by a scan; only for keys held twice.
    QTreeWidgetItem* ScanForItem(const QString& key) const;
    void FillUserItem(QTreeWidgetItem* item, const PaneUser& user);

    void SelectFirstWhenNoneIs();
    // True when a change may wait; false applies the waiting ones first.
    bool ChangesMayWait();
    void ApplySoonOrNow();
    void TakeOutRemovedOneByOne();
    void PutBackAllButRemoved();
    QTreeWidgetItem* StayingRowInPlaceOf(QTreeWidgetItem* gone,
                                         const QList<QTreeWidgetItem*>& items) const;
    bool IsGone(QTreeWidgetItem* item) const { return removed_.contains(item); }

    const ImageList& clientIcons_;
    // Each key's first item in the pane's order; keys held by more than one item are counted.
    QHash<QString, QTreeWidgetItem*> items_;
    QHash<QString, int> extraItems_;
    // Items that follow every item of the tree, in order, not yet in it.
    QList<QTreeWidgetItem*> waiting_;
    // Items still in the tree whose users are gone.
    QSet<QTreeWidgetItem*> removed_;
    QTimer applyTimer_;
    qint64 firstWaitingTick_ = 0;
    bool changedSinceLook_ = false;
    ChannelPopupMenu* menu_ = nullptr;
};
