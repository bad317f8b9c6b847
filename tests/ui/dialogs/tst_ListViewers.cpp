// The two read-only viewers: the banned-users viewer (its rows, Unban, the refresh box that
// lets ban lines refill it, sorting) and the rank viewer (a rank's values and the commands it
// inherits).
#include "channel/BanList.h"
#include "channel/MessageEvents.h"
#include "channel/OutgoingQueue.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/Ranks.h"
#include "core/Globals.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/ListTexts.h"
#include "ui/dialogs/ListHeadings.h"
#include "ui/dialogs/frmViewBanned.h"
#include "ui/dialogs/frmViewRanks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using namespace testsupport;

class tst_ListViewers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyListUnbansNobody();
    void unbanQueuesTheChosenUserAndKeepsTheRow();
    void banLinesRefillOnlyWithTheRefreshBoxTicked();
    void reasonHeadingSortsBothWays();
    void rankViewerShowsTheChosenRank();

private:
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ChatRecorder> chat_;
    ProfileQueueSettings queueSettings_;
};

void tst_ListViewers::init() {
    home_ = std::make_unique<FreshHome>();
    chat_ = std::make_unique<ChatRecorder>();
    CreateGlobalInstances();
    ClearBannedList();
    ResetQueueState();
    SetQueueSettings(&queueSettings_);
}

void tst_ListViewers::cleanup() {
    SetBannedListChanged(nullptr);
    SetQueueSettings(nullptr);
    ClearBannedList();
    ResetQueueState();
    ResetGlobalInstances();
    chat_.reset();
    home_.reset();
}

void tst_ListViewers::emptyListUnbansNobody() {
    frmViewBanned viewer;
    viewer.Form_Load();
    QCOMPARE(viewer.lvBan->topLevelItemCount(), 0);
    viewer.cmdUnban_Click();
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    QVERIFY(!viewer.Check1->isChecked());
}

void tst_ListViewers::unbanQueuesTheChosenUserAndKeepsTheRow() {
    AddBannedUser({"Amy", "Op", "1/1/26, 1:00:00", "spam"});
    AddBannedUser({"Bob", "Op2", "1/1/26, 2:00:00", ""});
    frmViewBanned viewer;
    viewer.Form_Load();
    QCOMPARE(Column(viewer.lvBan, 0), (QStringList{"Amy", "Bob"}));
    QCOMPARE(Column(viewer.lvBan, 1), (QStringList{"Op", "Op2"}));
    QCOMPARE(Column(viewer.lvBan, 3), (QStringList{"spam", ""}));
    viewer.cmdUnban_Click(); // the first row until another is chosen
    viewer.lvBan->setCurrentItem(viewer.lvBan->topLevelItem(1));
    viewer.cmdUnban_Click();
    QCOMPARE(Queue().OutgoingQueue, (QStringList{"/unban Amy", "/unban Bob"}));
    QCOMPARE(viewer.lvBan->topLevelItemCount(), 2);
}

// As the window installs it: every ban or unban line asks the viewer, which refills only
// while shown with the box ticked.
void tst_ListViewers::banLinesRefillOnlyWithTheRefreshBoxTicked() {
    frmViewBanned viewer;
    viewer.show();
    viewer.Form_Load();
    SetBannedListChanged([&viewer] { viewer.BannedListChanged(); });
    EventInfo("Amy was banned by Op (spam).");
    QCOMPARE(viewer.lvBan->topLevelItemCount(), 0);
    viewer.cmdReload_Click();
    QCOMPARE(Column(viewer.lvBan, 0), QStringList{"Amy"});

    viewer.Check1->setChecked(true);
    EventInfo("Bob was banned by Op (flood).");
    QCOMPARE(Column(viewer.lvBan, 0), (QStringList{"Amy", "Bob"}));
    QCOMPARE(Column(viewer.lvBan, 3), (QStringList{"spam", "flood"}));
    EventInfo("Amy was unbanned by Op.");
    QCOMPARE(Column(viewer.lvBan, 0), QStringList{"Bob"});

    viewer.hide();
    EventInfo("Cy was banned by Op.");
    QCOMPARE(Column(viewer.lvBan, 0), QStringList{"Bob"});
}

void tst_ListViewers::reasonHeadingSortsBothWays() {
    AddBannedUser({"Amy", "Op", "t", "b"});
    AddBannedUser({"Bob", "Op", "t", "c"});
    AddBannedUser({"Cy", "Op", "t", "a"});
    frmViewBanned viewer;
    viewer.Form_Load();
    QCOMPARE(viewer.Label1->Labels()[3]->text(), QString(" Reason:"));
    viewer.Label1->Click(3);
    QCOMPARE(Column(viewer.lvBan, 3), (QStringList{"c", "b", "a"}));
    viewer.Label1->Click(3);
    QCOMPARE(Column(viewer.lvBan, 3), (QStringList{"a", "b", "c"}));
}

// Only the named ranks' own commands are shown, found by trimmed name in any letter case;
// a named rank without commands and an empty piece add nothing.
void tst_ListViewers::rankViewerShowsTheChosenRank() {
    QFile rankFile(home_->Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write("{\nRank=Op\nCommands=kick,ban\nAdditionalRanks=Friend\n}\n"
                   "{\nRank=Friend\nCommands=info\nFriend=Y\n}\n{\nRank=Empty\n}\n"
                   "{\nRank=Admin\nAlias=Boss\nDescription=Runs it\nCommands=set\n"
                   "AdditionalRanks= op ,,Empty,Nobody\nBanned=Y\nIgnored=Y\nFriend=Y\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(home_->Path()));
    frmViewRanks viewer;
    viewer.Form_Load();
    QCOMPARE(viewer.cboRanks->count(), 4);
    QCOMPARE(viewer.txtCmd->toPlainText(),
             QString("kick,ban\n\nInherited Commands from: Friend\ninfo"));
    QVERIFY(!viewer.chkSafe->isChecked());

    viewer.cboRanks->setCurrentText("Admin");
    QCOMPARE(RankCommandsText(Ranks()[4]),
             QString("set\r\n\r\nInherited Commands from:  op \r\nkick,ban"));
    QCOMPARE(viewer.lblDescription->text(), QString("Runs it"));
    QCOMPARE(viewer.txtAlias->text(), QString("Boss"));
    QCOMPARE(viewer.txtRanks->text(), QString(" op ,,Empty,Nobody"));
    QVERIFY(viewer.chkBan->isChecked());
    QVERIFY(viewer.chkIgn->isChecked());
    QVERIFY(viewer.chkSafe->isChecked());
    QVERIFY(!viewer.chkAdd->isChecked());
    QVERIFY(!viewer.chkBan->isEnabled());
}

QTEST_MAIN(tst_ListViewers)
#include "tst_ListViewers.moc"
