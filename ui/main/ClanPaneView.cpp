/*
 * Shows the clan members as flat items in a one-column list, each filled from a ClanPaneItem with
 * its text, its icon from the clan image list, its colour and its tooltip. Members are matched by
 * name without regard to case, so an update or removal reaches every item carrying that name.
 */
#include "ui/main/ClanPaneView.h"

#include "ui/main/Controls.h"

ClanPaneView::ClanPaneView(QWidget* parent, const ImageList& clanIcons)
    : QTreeWidget(parent), icons_(clanIcons) {
    // The Username column is 2400 twips wide.
    SetUpListView(this, "lvClan", {2400}, {"Username"});
}

void ClanPaneView::Fill(QTreeWidgetItem* widgetItem, const ClanPaneItem& item) const {
    widgetItem->setText(0, item.text);
    widgetItem->setIcon(0, icons_.Icon(item.icon));
    const Rgb rgb = ToRgb(item.color);
    widgetItem->setForeground(0, QColor(rgb.red, rgb.green, rgb.blue));
    widgetItem->setToolTip(0, item.toolTip);
}

QList<QTreeWidgetItem*> ClanPaneView::ItemsNamed(const QString& name) const {
    QList<QTreeWidgetItem*> items;
    // Walks from the last item to the first, so the list comes back in that order.
    for (int i = topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (item->text(0).compare(name, Qt::CaseInsensitive) == 0)
            items.append(item);
    }
    return items;
}

void ClanPaneView::ClearMembers() {
    clear();
}

void ClanPaneView::AddMember(const ClanPaneItem& item) {
    auto* widgetItem = new QTreeWidgetItem;
    Fill(widgetItem, item);
    addTopLevelItem(widgetItem);
}

void ClanPaneView::UpdateMember(const ClanPaneItem& item) {
    for (QTreeWidgetItem* widgetItem : ItemsNamed(item.text)) {
        const QString shown = widgetItem->text(0);
        Fill(widgetItem, item);
        // The text already shown is kept: an update for "bob" leaves an item shown as "Bob"
        // reading "Bob".
        widgetItem->setText(0, shown);
    }
}

void ClanPaneView::RemoveMember(const QString& name) {
    // Deleting an item takes it out of the tree, so every duplicate of the name goes.
    qDeleteAll(ItemsNamed(name));
}
