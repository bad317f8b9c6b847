// The channel pane's pop-up menu (mnuRightClick): ban, kick, designate, profile and the
// database items, each acting on the pane's selected user.
#pragma once

#include <QMenu>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

class ChannelPopupMenu : public QMenu {
    Q_OBJECT
public:
    // The pane's items carry the user's account in their text and full name in their tooltip.
    explicit ChannelPopupMenu(QTreeWidget& pane);

    // One "Add as" item per caption, in order; the captions of AddAsMenuCaptions.
    void SetAddAsCaptions(const QStringList& captions);

private:
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     void (ChannelPopupMenu::*action)(const QTreeWidgetItem&));
    // Runs the action on the selected item, when there is one.
    void OnSelected(void (ChannelPopupMenu::*action)(const QTreeWidgetItem&));
    void Ban(const QTreeWidgetItem& user);
    void Kick(const QTreeWidgetItem& user);
    void Designate(const QTreeWidgetItem& user);
    void Profile(const QTreeWidgetItem& user);
    void RemoveFromDatabase(const QTreeWidgetItem& user);
    void AddAs(const QTreeWidgetItem& user, const QString& caption);

    QTreeWidget& pane_;
    QMenu* database_ = nullptr;
    QList<QAction*> addAs_;
};
