#include "ui/main/ChannelPaneView.h"

#include "ui/main/ChannelPopupMenu.h"
#include "ui/main/Controls.h"
#include "ui/main/ImageList.h"

#include <QMouseEvent>

namespace {

constexpr int KeyRole = Qt::UserRole;

QString ItemKey(const QString& fullName) {
    return "u" + fullName;
}

void SetColour(QTreeWidgetItem* item, ChatColor color) {
    const Rgb rgb = ToRgb(color);
    item->setForeground(0, QColor(rgb.red, rgb.green, rgb.blue));
}

} // namespace

ChannelPaneView::ChannelPaneView(QWidget* parent, const ImageList& clientIcons)
    : QTreeWidget(parent), clientIcons_(clientIcons) {
    SetUpListView(this, "lvUsers", {1900, 500}, {"Username", "Ping"});
    menu_ = new ChannelPopupMenu(*this);
}

QTreeWidgetItem* ChannelPaneView::FindUserItem(const QString& fullName) const {
    return items_.value(ItemKey(fullName), nullptr);
}

QTreeWidgetItem* ChannelPaneView::ScanForItem(const QString& key) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (item->data(0, KeyRole).toString() == key)
            return item;
    }
    return nullptr;
}

void ChannelPaneView::FillUserItem(QTreeWidgetItem* item, const PaneUser& user) {
    item->setData(0, KeyRole, ItemKey(user.fullName));
    item->setText(0, user.text);
    item->setIcon(0, clientIcons_.Icon(user.clientIcon));
    item->setToolTip(0, user.fullName);
    if (user.color)
        SetColour(item, *user.color);
    item->setIcon(1, clientIcons_.Icon(user.lagIcon));
    item->setToolTip(1, QString::number(user.ping));
}

void ChannelPaneView::ClearUsers() {
    clear();
    items_.clear();
    extraItems_.clear();
}

void ChannelPaneView::AddUser(const PaneUser& user, bool atTop) {
    auto* item = new QTreeWidgetItem;
    FillUserItem(item, user);
    const QString key = ItemKey(user.fullName);
    QTreeWidgetItem*& first = items_[key];
    if (first)
        ++extraItems_[key];
    if (atTop)
        insertTopLevelItem(0, item);
    else
        addTopLevelItem(item);
    if (!first || atTop)
        first = item;
    SelectFirstWhenNoneIs();
}

// The pop-up menu acts on the selected user, so a filled pane always has one.
void ChannelPaneView::SelectFirstWhenNoneIs() {
    if (selectedItems().isEmpty() && topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

bool ChannelPaneView::HasUser(const QString& fullName) const {
    return FindUserItem(fullName);
}

void ChannelPaneView::UpdateUser(const PaneUser& user) {
    if (QTreeWidgetItem* item = FindUserItem(user.fullName))
        FillUserItem(item, user);
}

void ChannelPaneView::RemoveUser(const QString& fullName) {
    const QString key = ItemKey(fullName);
    const auto found = items_.find(key);
    if (found != items_.end()) {
        delete found.value();
        items_.erase(found);
        if (const auto extra = extraItems_.find(key); extra != extraItems_.end()) {
            if (--extra.value() == 0)
                extraItems_.erase(extra);
            items_.insert(key, ScanForItem(key));
        }
    }
    SelectFirstWhenNoneIs();
}

void ChannelPaneView::ReColorChannelList() {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        SetColour(item, RankColorOfUser(item->toolTip(0)));
    }
}

void ChannelPaneView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && topLevelItemCount() > 0)
        menu_->popup(event->globalPosition().toPoint());
}
