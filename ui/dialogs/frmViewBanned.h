// The banned-users viewer: a copy of the banned-users list as of its last fill, refilled on
// request and, with its refresh box ticked, after every ban or unban the server reports.
// "Unban" queues the unban of the chosen user. Not modal; one window.
#pragma once

#include <QDialog>

class ListHeadings;
class QCheckBox;
class QPushButton;
class QTreeWidget;

class frmViewBanned : public QDialog {
    Q_OBJECT
public:
    explicit frmViewBanned(QWidget* parent = nullptr);

    void Form_Load();
    void LoadBanned();
    void cmdReload_Click();
    void cmdUnban_Click();
    void cmdDone_Click();
    // A ban or unban was seen: refills when shown with the refresh box ticked.
    void BannedListChanged();

    ListHeadings* Label1 = nullptr;
    QTreeWidget* lvBan = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdReload = nullptr;
    QPushButton* cmdUnban = nullptr;
    QPushButton* cmdDone = nullptr;
};
