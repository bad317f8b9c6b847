// The channel pane (lvUsers): one item per channel user, keyed "u" + the full name, with the
// user's client icon, rank colour, lag icon and tool tips, kept by the presence events.
#pragma once

#include "channel/PresencePane.h"

#include <QTreeWidget>

class ImageList;

class ChannelPaneView : public QTreeWidget, public IPresencePane {
    Q_OBJECT
public:
    // The icons are the window's client icons; they outlive the pane.
    ChannelPaneView(QWidget* parent, const ImageList& clientIcons);

    void ClearUsers() override;
    void AddUser(const PaneUser& user, bool atTop) override;
    bool HasUser(const QString& fullName) const override;
    void UpdateUser(const PaneUser& user) override;
    void RemoveUser(const QString& fullName) override;

private:
    QTreeWidgetItem* FindUserItem(const QString& fullName) const;
    void FillUserItem(QTreeWidgetItem* item, const PaneUser& user);

    const ImageList& clientIcons_;
};
