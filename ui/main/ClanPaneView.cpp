#include "ui/main/ClanPaneView.h"

#include <QTreeWidget>

ClanPaneView::ClanPaneView(QTreeWidget* list, const ImageList& icons)
    : QObject(list), list_(list), icons_(icons) {
    setObjectName("ClanPaneView");
}

ClanPaneView::~ClanPaneView() {
    if (ClanPane() == this)
        SetClanPane(nullptr);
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
    for (int i = list_->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->text(0).compare(name, Qt::CaseInsensitive) == 0)
            items.append(item);
    }
    return items;
}

void ClanPaneView::ClearMembers() {
    list_->clear();
}

void ClanPaneView::AddMember(const ClanPaneItem& item) {
    auto* widgetItem = new QTreeWidgetItem;
    Fill(widgetItem, item);
    list_->addTopLevelItem(widgetItem);
}

void ClanPaneView::UpdateMember(const ClanPaneItem& item) {
    for (QTreeWidgetItem* widgetItem : ItemsNamed(item.text)) {
        const QString shown = widgetItem->text(0);
        Fill(widgetItem, item);
        widgetItem->setText(0, shown);
    }
}

void ClanPaneView::RemoveMember(const QString& name) {
    qDeleteAll(ItemsNamed(name));
}
