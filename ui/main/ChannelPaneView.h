// The channel pane (lvUsers): one item per channel user, keyed "u" + the full name, with the
// user's client icon, rank colour, lag icon and tool tips, kept by the presence events and
// recoloured by rank whenever the user database changes; a right click opens its pop-up menu.
#pragma once

#include "channel/ChannelPane.h"
#include "channel/PresencePane.h"

#include <QHash>
#include <QTreeWidget>

class ChannelPopupMenu;
class ImageList;

class ChannelPaneView : public QTreeWidget, public IPresencePane, public IChannelPane {
    Q_OBJECT
public:
    // The icons are the window's client icons; they outlive the pane.
    ChannelPaneView(QWidget* parent, const ImageList& clientIcons);

    void ClearUsers() override;
    void AddUser(const PaneUser& user, bool atTop) override;
    bool HasUser(const QString& fullName) const override;
    void UpdateUser(const PaneUser& user) override;
    void RemoveUser(const QString& fullName) override;

    // Every item takes the colour of its user's rank (RankColorOfUser).
    void ReColorChannelList() override;

    ChannelPopupMenu& PopupMenu() { return *menu_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* FindUserItem(const QString& fullName) const;
    // The first item in the pane's order of that key, by a scan; only for keys held twice.
    QTreeWidgetItem* ScanForItem(const QString& key) const;
    void FillUserItem(QTreeWidgetItem* item, const PaneUser& user);

    void SelectFirstWhenNoneIs();

    const ImageList& clientIcons_;
    // Each key's first item in the pane's order; keys held by more than one item are counted.
    QHash<QString, QTreeWidgetItem*> items_;
    QHash<QString, int> extraItems_;
    ChannelPopupMenu* menu_ = nullptr;
};
