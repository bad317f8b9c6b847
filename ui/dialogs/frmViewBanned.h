// The banned-users viewer: a copy of the banned-users list as of its last fill, refilled on
// request and, with its refresh box ticked, after the bans and unbans the server reports, once
// for all those of one event-loop turn. A refill changes only the rows whose entries came,
// changed or went. "Unban" queues the unban of the chosen user. Not modal; one window.
#pragma once

#include "channel/BanList.h"

#include <QDialog>
#include <QList>

class ListHeadings;
class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmViewBanned : public QDialog {
    Q_OBJECT
public:
    explicit frmViewBanned(QWidget* parent = nullptr);

    void Form_Load();
    void LoadBanned();
    void cmdReload_Click();
    void cmdUnban_Click();
    void cmdDone_Click();
    // A ban or unban was seen: when shown with the refresh box ticked, refills once the
    // event-loop turn is done, however many bans and unbans it brings.
    void BannedListChanged();

    ListHeadings* Label1 = nullptr;
    QTreeWidget* lvBan = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdReload = nullptr;
    QPushButton* cmdUnban = nullptr;
    QPushButton* cmdDone = nullptr;

private:
    // One row: the entry it shows, by serial number, and the entry's fields as shown.
    struct Row {
        quint64 serial;
        BannedUser shown;
        QTreeWidgetItem* item;
    };
    struct Merge {
        QList<QTreeWidgetItem*> added; // made, not yet in the list view
        QList<QTreeWidgetItem*> gone;  // still in the list view, not yet deleted
    };
    // Brings rows_ to BanList's entries: a new row for each new entry, the texts of a changed
    // entry's row rewritten, the rows of entries gone left out.
    Merge MergeRows();

    QList<Row> rows_; // ascending serials, as the entries stand in BanList
    bool refillPending_ = false;
};
