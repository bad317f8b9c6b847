// The two read-only viewers: the banned-users viewer (its rows, Unban, the refresh box that
// lets ban lines refill it once a turn, sorting, a refill that keeps the rows of entries that
// did not change, the whole text of a cut cell as its tip) and the rank viewer (a rank's values and
// the commands it inherits).
#include "channel/BanList.h"
#include "channel/MessageEvents.h"
#include "channel/OutgoingQueue.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/Ranks.h"
#include "core/Globals.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/ListTexts.h"
#include "ui/dialogs/CutCellTips.h"
#include "ui/dialogs/ListHeadings.h"
#include "ui/dialogs/frmViewBanned.h"
#include "ui/dialogs/frmViewRanks.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// Every row as a list shows it, top to bottom: the four columns joined.
QStringList Rows(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        rows << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join('|');
    }
    return rows;
}

// What emptying the list and adding a row per banned entry shows: the rows in list order,
// sorted as the list is, when it is.
QStringList FilledAfresh(const QTreeWidget* like) {
    QTreeWidget list;
    list.setColumnCount(4);
    for (const BannedUser& user : BanList())
        new QTreeWidgetItem(&list, {user.Username, user.BannedBy, user.BannedTime, user.Reason});
    if (like->isSortingEnabled())
        list.sortItems(like->header()->sortIndicatorSection(),
                       like->header()->sortIndicatorOrder());
    return Rows(&list);
}

QTreeWidgetItem* RowOf(const frmViewBanned& viewer, const QString& name) {
    const QList<QTreeWidgetItem*> found = viewer.lvBan->findItems(name, Qt::MatchExactly);
    return found.size() == 1 ? found.first() : nullptr;
}

// The refills of ban lines wait for the event loop's turn.
void TurnEventLoop() {
    QCoreApplication::processEvents();
}

} // namespace

class tst_ListViewers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyListUnbansNobody();
    void unbanQueuesTheChosenUserAndKeepsTheRow();
    void banLinesRefillOnlyWithTheRefreshBoxTicked();
    void reasonHeadingSortsBothWays();
    void refillShowsWhatAFreshFillShows_data();
    void refillShowsWhatAFreshFillShows();
    void cutCellShowsItsWholeText_data();
    void cutCellShowsItsWholeText();
    void rankViewerShowsTheChosenRank();
    void rankViewerBreaksLinesBetweenNames();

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
    TurnEventLoop();
    QCOMPARE(viewer.lvBan->topLevelItemCount(), 0);
    viewer.cmdReload_Click();
    QCOMPARE(Column(viewer.lvBan, 0), QStringList{"Amy"});

    viewer.Check1->setChecked(true);
    EventInfo("Bob was banned by Op (flood).");
    TurnEventLoop();
    QCOMPARE(Column(viewer.lvBan, 0), (QStringList{"Amy", "Bob"}));
    QCOMPARE(Column(viewer.lvBan, 3), (QStringList{"spam", "flood"}));
    EventInfo("Amy was unbanned by Op.");
    TurnEventLoop();
    QCOMPARE(Column(viewer.lvBan, 0), QStringList{"Bob"});

    // The lines of one turn are shown together when the turn is done.
    EventInfo("Cy was banned by Op.");
    EventInfo("Bob was unbanned by Op.");
    EventInfo("Dee was banned by Op.");
    QCOMPARE(Column(viewer.lvBan, 0), QStringList{"Bob"});
    TurnEventLoop();
    QCOMPARE(Column(viewer.lvBan, 0), (QStringList{"Cy", "Dee"}));

    viewer.hide();
    EventInfo("Eve was banned by Op.");
    TurnEventLoop();
    QCOMPARE(Column(viewer.lvBan, 0), (QStringList{"Cy", "Dee"}));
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

// Changes to the banned list between two fills, each applied to a filled viewer, unsorted or
// sorted by a column (" Banned By:" holds equal texts, whose rows keep their list order): the
// refill shows what a viewer filled afresh shows, and the rows of untouched entries stay.
void tst_ListViewers::refillShowsWhatAFreshFillShows_data() {
    QTest::addColumn<int>("sortColumn"); // -1: unsorted
    QTest::addColumn<QStringList>("lines");
    const QStringList mixed{"Zed was banned by Op2 (late).", "amy was unbanned by Op.",
                            "Cy was banned by Op3 (again).", "Bob was banned by Op (b).",
                            "BOB was banned by Op2."};
    QTest::newRow("bans and unbans") << -1 << mixed;
    QTest::newRow("sorted by name") << 0 << mixed;
    QTest::newRow("sorted by banner") << 1 << mixed;
    QTest::newRow("sorted by reason, rebanned") << 3 << QStringList{"Cy was banned by Op (a)."};
    QStringList many;
    for (int i = 0; i < 70; ++i)
        many << QString("Many%1 was banned by Op9.").arg(i);
    QTest::newRow("many gone at once") << -1 << many + QStringList{"Zed was banned by Op."};
    QTest::newRow("many gone at once, sorted") << 1 << many;
}

void tst_ListViewers::refillShowsWhatAFreshFillShows() {
    QFETCH(int, sortColumn);
    QFETCH(QStringList, lines);
    for (const char* name : {"Amy", "Bob", "Cy", "Dee", "Eve"})
        AddBannedUser({name, "Op", "1/1/26, 1:00:00", "spam"});
    AddBannedUser({"Fay", "Op9", "1/1/26, 1:00:00", "x"});
    for (int i = 0; i < 70; ++i)
        AddBannedUser({QString("Old%1").arg(i), "Op9", "1/1/26, 1:00:00", ""});
    frmViewBanned viewer;
    viewer.Form_Load();
    if (sortColumn >= 0)
        viewer.Label1->Click(sortColumn);
    QTreeWidgetItem* const untouched = RowOf(viewer, "Dee");
    QVERIFY(untouched);

    for (const QString& line : lines)
        EventInfo(line);
    if (lines.size() > 60)
        RemoveBansByOperator("op9"); // every Old row and Fay's go together
    viewer.LoadBanned();

    QCOMPARE(Rows(viewer.lvBan), FilledAfresh(viewer.lvBan));
    QCOMPARE(RowOf(viewer, "Dee"), untouched);
    QCOMPARE(viewer.lvBan->currentItem(), viewer.lvBan->topLevelItem(0));
}

// Only the named ranks' own commands are shown, found by trimmed name in any letter case;
// a named rank without commands and an empty piece add nothing.
void tst_ListViewers::cutCellShowsItsWholeText_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    const QString longName = "buy_gold_now_at_cheap_prices_dot_com_today";
    const QString longReason = "Banned for saying *buy gold now at cheap prices dot com* " +
                               QString("again and again ").repeated(6);
    QTest::newRow("name cut") << 0 << longName << true;
    QTest::newRow("name shown whole") << 0 << "Amy" << false;
    QTest::newRow("reason cut at the list's edge") << 3 << longReason << true;
    QTest::newRow("reason shown whole") << 3 << "spam" << false;
    QTest::newRow("empty reason") << 3 << "" << false;
}

// The headings stand in for the list's header, so the columns cannot be widened: a cut cell
// shows its whole text as its tip, and a cell shown whole shows none.
void tst_ListViewers::cutCellShowsItsWholeText() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, cut);
    BannedUser user{"Amy", "Op", "1/1/26, 1:00:00", "spam"};
    (column == 0 ? user.Username : user.Reason) = text;
    AddBannedUser(user);
    frmViewBanned viewer;
    viewer.Form_Load();
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTreeWidget* list = viewer.lvBan;
    const QModelIndex cell = list->model()->index(0, column);
    QCOMPARE(CutCellTips::WholeTextIfCut(*list, cell), cut ? text : QString());
    if (!cut)
        return;
    const QPoint at = list->visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &help);
    QCOMPARE(QToolTip::text(), text);
}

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

// However long a rank's list of commands, the box breaks a line only after a comma or a blank,
// never inside a name, and shows every name in order.
void tst_ListViewers::rankViewerBreaksLinesBetweenNames() {
    const QString own = "addclan,addphrase,adduser,availableranks,ban,banrotation,clanbanning,"
                        "clientbanning,cpriv,cpub,cq,ddp,delclan,delphrase,deluser,designate,"
                        "designated,findclan,findphrase,finduser,floodbanning,giveops,help,hide,"
                        "hidejoins,hidenews,idlekicking,ignore,invite,ipban,ipsweep,join,kick";
    const QString inherited = "ping,rankcommands,rankinfo,uptime,version,whoami,whois,"
                              "superlongcommandnamethatstillfits";
    QFile rankFile(home_->Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write(("{\nRank=Owner\nCommands=" + own +
                    "\nAdditionalRanks=User\n}\n{\nRank=User\n"
                    "Commands=" +
                    inherited + "\n}\n")
                       .toUtf8());
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(home_->Path()));
    frmViewRanks viewer;
    viewer.Form_Load();
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QString shown = viewer.txtCmd->toPlainText();
    QCOMPARE(QString(shown).replace(QRegularExpression("(?<=,)\n"), ""),
             own + "\n\nInherited Commands from: User\n" + inherited);
    QVERIFY(shown.count('\n') > 4); // the names take several lines
    QTextDocument* document = viewer.txtCmd->document();
    for (QTextBlock line = document->begin(); line.isValid(); line = line.next()) {
        document->documentLayout()->blockBoundingRect(line); // lays it out
        QVERIFY2(line.layout()->lineCount() == 1, qPrintable(line.text()));
    }
}

QTEST_MAIN(tst_ListViewers)
#include "tst_ListViewers.moc"
