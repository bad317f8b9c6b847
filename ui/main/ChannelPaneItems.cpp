// The channel pane's items: one per channel user, keyed "u" + the full name, with the user's
// client icon, rank colour, lag icon and tool tips.
#include "ui/main/frmMain.h"

#include <QTreeWidget>

namespace {

constexpr int KeyRole = Qt::UserRole;

QString ItemKey(const QString& fullName) {
    return "u" + fullName;
}

} // namespace

QTreeWidgetItem* frmMain::FindUserItem(const QString& fullName) const {
    const QString key = ItemKey(fullName);
    for (int i = 0; i < lvUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvUsers->topLevelItem(i);
        if (item->data(0, KeyRole).toString() == key)
            return item;
    }
    return nullptr;
}

void frmMain::FillUserItem(QTreeWidgetItem* item, const PaneUser& user) {
    item->setData(0, KeyRole, ItemKey(user.fullName));
    item->setText(0, user.text);
    item->setIcon(0, clientIcons_.Icon(user.clientIcon));
    item->setToolTip(0, user.fullName);
    if (user.color) {
        const Rgb rgb = ToRgb(*user.color);
        item->setForeground(0, QColor(rgb.red, rgb.green, rgb.blue));
    }
    item->setIcon(1, clientIcons_.Icon(user.lagIcon));
    item->setToolTip(1, QString::number(user.ping));
}

// Empties the whole pane in one call, whatever items it holds.
void frmMain::ClearUsers() {
    lvUsers->clear();
}

// With atTop the user goes to row 0, ahead of every other item; otherwise the item is appended
// after the last row.
void frmMain::AddUser(const PaneUser& user, bool atTop) {
    auto* item = new QTreeWidgetItem;
    FillUserItem(item, user);
    if (atTop)
        lvUsers->insertTopLevelItem(0, item);
    else
        lvUsers->addTopLevelItem(item);
}

bool frmMain::HasUser(const QString& fullName) const {
    return FindUserItem(fullName);
}

void frmMain::UpdateUser(const PaneUser& user) {
    if (QTreeWidgetItem* item = FindUserItem(user.fullName))
        FillUserItem(item, user);
}

// Only the first item carrying the key goes; when none does, FindUserItem gives nullptr and
// deleting it does nothing. Deleting a QTreeWidgetItem also takes it out of its tree.
void frmMain::RemoveUser(const QString& fullName) {
    delete FindUserItem(fullName);
}
