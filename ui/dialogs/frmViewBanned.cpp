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
// Beyond this many rows gone, a refill takes all rows out at once and puts back those left.
constexpr qsizetype RowsDeletedOneByOne = 64;

QStringList Fields(const BannedUser& user) {
    return {user.Username, user.BannedBy, user.BannedTime, user.Reason};
}

void RewriteFields(QTreeWidgetItem* item, const BannedUser& user) {
    const QStringList fields = Fields(user);
    for (int column = 0; column < fields.size(); ++column)
        if (item->text(column) != fields[column])
            item->setText(column, fields[column]);
}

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

// The same rows, in the same order, as emptying the list view and adding a row for each entry
// would give, sorted or not; a row is made only for a new entry and rewritten only for a
// changed one, and the rows of others stay as they are.
void frmViewBanned::LoadBanned() {
    const bool sorted = lvBan->isSortingEnabled();
    lvBan->setSortingEnabled(false);
    const Merge merge = MergeRows();
    // The sort keeps rows of equal text in the order they stand in, which must be the list's
    // order, as after a fill. Many rows gone are taken out at once.
    if (sorted || merge.gone.size() > RowsDeletedOneByOne) {
        lvBan->invisibleRootItem()->takeChildren();
        qDeleteAll(merge.gone);
        QList<QTreeWidgetItem*> all;
        all.reserve(rows_.size());
        for (const Row& row : std::as_const(rows_))
            all.append(row.item);
        lvBan->addTopLevelItems(all);
    } else {
        qDeleteAll(merge.gone);
        lvBan->addTopLevelItems(merge.added);
    }
    lvBan->setSortingEnabled(sorted);
    if (lvBan->topLevelItemCount() > 0)
        lvBan->setCurrentItem(lvBan->topLevelItem(0));
}

// Both lists run in ascending serials, so one walk pairs each entry with its row, if it has one;
// the rows that stay close up in place.
frmViewBanned::Merge frmViewBanned::MergeRows() {
    const OneBasedList<BannedUser>& list = BanList();
    Merge merge;
    qsizetype old = 0;
    qsizetype kept = 0;
    int entry = 1;
    for (; entry <= list.Count() && old < rows_.size(); ++entry) {
        const quint64 serial = BannedUserSerial(entry);
        for (; old < rows_.size() && rows_[old].serial < serial; ++old)
            merge.gone.append(rows_[old].item);
        if (old == rows_.size() || rows_[old].serial != serial)
            break; // this entry and all after it are new
        Row& row = rows_[old++];
        if (row.shown != list[entry]) {
            row.shown = list[entry];
            RewriteFields(row.item, row.shown);
        }
        if (kept != old - 1)
            rows_[kept] = std::move(row);
        ++kept;
    }
    for (; old < rows_.size(); ++old)
        merge.gone.append(rows_[old].item);
    rows_.resize(kept);
    for (; entry <= list.Count(); ++entry) {
        auto* item = new QTreeWidgetItem(Fields(list[entry]));
        merge.added.append(item);
        rows_.append({BannedUserSerial(entry), list[entry], item});
    }
    return merge;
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
    if (!isVisible() || !Check1->isChecked() || refillPending_)
        return;
    refillPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refillPending_ = false;
            cmdReload_Click();
        },
        Qt::QueuedConnection);
}
