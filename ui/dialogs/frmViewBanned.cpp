#include "ui/dialogs/frmViewBanned.h"

#include "channel/BanList.h"
#include "channel/OutgoingQueue.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/ListHeadings.h"
#include "ui/dialogs/Twips.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int WidthTwips = 9255;
constexpr int HeightTwips = 4935;
} // namespace

frmViewBanned::frmViewBanned(QWidget* parent) : QDialog(parent) {
    setObjectName("frmViewBanned");
    setWindowTitle("Quorvanel - View Banned Users (Not 100% Accurate)");
    SetFixedDialogFrame(*this, MinimizeBox::With);
    SetDialogFont(*this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    lvBan = new QTreeWidget(this);
    lvBan->setObjectName("lvBan");
    lvBan->setRootIsDecorated(false);
    lvBan->setUniformRowHeights(true);
    lvBan->setHeaderLabels({"Username", "Banned By", "Banned Time", "Reason"});
    Label1 =
        new ListHeadings(*lvBan, {" Username:", " Banned By:", "Banned Time:", " Reason:"}, *this);
    outer->addLayout(Label1->Row());
    outer->addWidget(lvBan, 1);
    Check1 = MakeCheckBox(this, "Check1", "Refresh list each time someone is banned or unbanned");
    outer->addWidget(Check1);
    auto* buttons = new QHBoxLayout;
    cmdReload = MakeButton(this, "cmdReload", "Reload List");
    cmdUnban = MakeButton(this, "cmdUnban", "Unban");
    cmdUnban->setToolTip("Unban selected user(s)");
    cmdDone = MakeButton(this, "cmdDone", "Close");
    for (QPushButton* button : {cmdReload, cmdUnban, cmdDone})
        buttons->addWidget(button);
    outer->addLayout(buttons);
    setFixedSize(TwipsToPixels(WidthTwips), TwipsToPixels(HeightTwips - CaptionAndBordersTwips));

    connect(cmdReload, &QPushButton::clicked, this, [this] { cmdReload_Click(); });
    connect(cmdUnban, &QPushButton::clicked, this, [this] { cmdUnban_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
}

void frmViewBanned::Form_Load() {
    LoadBanned();
}

void frmViewBanned::LoadBanned() {
    const bool sorted = lvBan->isSortingEnabled();
    lvBan->setSortingEnabled(false);
    lvBan->clear();
    for (const BannedUser& user : BanList())
        new QTreeWidgetItem(
            lvBan, QStringList{user.Username, user.BannedBy, user.BannedTime, user.Reason});
    lvBan->setSortingEnabled(sorted);
    if (lvBan->topLevelItemCount() > 0)
        lvBan->setCurrentItem(lvBan->topLevelItem(0));
}

void frmViewBanned::cmdReload_Click() {
    LoadBanned();
}

// The row stays until the server reports the unban.
void frmViewBanned::cmdUnban_Click() {
    if (const QTreeWidgetItem* row = lvBan->currentItem())
        AddToQueue("/unban " + row->text(0));
}

void frmViewBanned::cmdDone_Click() {
    close();
}

void frmViewBanned::BannedListChanged() {
    if (isVisible() && Check1->isChecked())
        cmdReload_Click();
}
