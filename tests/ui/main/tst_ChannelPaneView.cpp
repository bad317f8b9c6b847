// The channel pane's items found by their keys: an item of a key that two items hold, the
// first in the pane's order answers, and removing it leaves the other. A big pane that is shown
// lets appended and removed items wait, and ends showing what a pane that took each change at
// once shows, as soon as a burst of changes ends or its first change has waited long enough. A
// whole recolouring gives each user the colour of the entry that applies to the user's name, and
// a database change recolours only the users it may touch, and each ends with the
// colour a recolouring of every user gives.
#include "channel/PresenceEvents.h"
#include "core/clsConfig.h"
#include "tests/channel/ChannelFixture.h"
#include "ui/main/ChannelPaneView.h"
#include "ui/main/ImageList.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {

PaneUser User(const QString& fullName, qint32 ping) {
    return {fullName, fullName, 1, 0, ping, std::nullopt};
}

PaneUser Colored(const QString& fullName, qint32 ping, int clientIcon, ChatColor color) {
    return {fullName, fullName, clientIcon, 16 + ping % 6, ping, color};
}

// Everything the pane shows of each row, top to bottom, and which row is chosen.
QStringList Shown(const QTreeWidget& pane) {
    QStringList rows;
    for (int i = 0; i < pane.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = pane.topLevelItem(i);
        rows << QStringList{item->text(0),
                            item->toolTip(0),
                            item->toolTip(1),
                            item->foreground(0).color().name(),
                            QString::number(item->icon(0).cacheKey()),
                            QString::number(item->icon(1).cacheKey())}
                    .join('|');
    }
    rows << "chosen: " + (pane.currentItem() ? pane.currentItem()->toolTip(0) : QString());
    for (const QTreeWidgetItem* item : pane.selectedItems())
        rows << "selected: " + item->toolTip(0);
    return rows;
}

// The same changes to two panes, each checked against the other as they go.
struct TwoPanes {
    void Add(const PaneUser& user, bool atTop = false) {
        waiting.AddUser(user, atTop);
        direct.AddUser(user, atTop);
    }
    void Update(const PaneUser& user) {
        waiting.UpdateUser(user);
        direct.UpdateUser(user);
    }
    void Remove(const QString& fullName) {
        waiting.RemoveUser(fullName);
        direct.RemoveUser(fullName);
        QCOMPARE(waiting.HasUser(fullName), direct.HasUser(fullName));
    }
    ImageList icons = MakeClientIcons();
    ChannelPaneView waiting{nullptr, icons}; // shown
    ChannelPaneView direct{nullptr, icons};  // hidden: takes every change at once
};

QStringList Pings(const QTreeWidget& pane) {
    QStringList pings;
    for (int i = 0; i < pane.topLevelItemCount(); ++i)
        pings << pane.topLevelItem(i)->toolTip(1);
    return pings;
}

} // namespace

class tst_ChannelPaneView : public QObject {
    Q_OBJECT
private slots:
    void itemsFoundByExactKey();
    void keyHeldTwiceAnswersWithFirstItem();
    void shownBigPaneEndsAsOneTakingEachChangeAtOnce();
    void waitingChangesShowWhenTheBurstEnds();
    void waitingRemovalsKeepTheChosenRowInSight_data();
    void waitingRemovalsKeepTheChosenRowInSight();
    void recolouringAfterAChangeEndsAsAFullOne_data();
    void recolouringAfterAChangeEndsAsAFullOne();
};

void tst_ChannelPaneView::itemsFoundByExactKey() {
    const ImageList icons = MakeClientIcons();
    ChannelPaneView pane(nullptr, icons);
    pane.AddUser(User("Bob", 1), false);
    pane.AddUser(User("Amy", 2), true);
    QVERIFY(pane.HasUser("Bob"));
    QVERIFY(!pane.HasUser("bob")); // the key keeps the name's case
    pane.UpdateUser(User("Bob", 3));
    QCOMPARE(Pings(pane), (QStringList{"2", "3"}));
    pane.RemoveUser("Amy");
    pane.RemoveUser("Nobody");
    QCOMPARE(Pings(pane), QStringList{"3"});
    pane.ClearUsers();
    QVERIFY(!pane.HasUser("Bob"));
    pane.AddUser(User("Bob", 4), false);
    QCOMPARE(Pings(pane), QStringList{"4"});
}

void tst_ChannelPaneView::keyHeldTwiceAnswersWithFirstItem() {
    const ImageList icons = MakeClientIcons();
    ChannelPaneView pane(nullptr, icons);
    pane.AddUser(User("Bob", 1), false);
    pane.AddUser(User("Bob", 2), false);
    pane.AddUser(User("Bob", 3), true);
    pane.UpdateUser(User("Bob", 9));
    QCOMPARE(Pings(pane), (QStringList{"9", "1", "2"}));
    pane.RemoveUser("Bob");
    pane.UpdateUser(User("Bob", 8));
    QCOMPARE(Pings(pane), (QStringList{"8", "2"}));
    pane.RemoveUser("Bob");
    QVERIFY(pane.HasUser("Bob"));
    pane.RemoveUser("Bob");
    QVERIFY(!pane.HasUser("Bob"));
    QCOMPARE(pane.topLevelItemCount(), 0);
}

void tst_ChannelPaneView::shownBigPaneEndsAsOneTakingEachChangeAtOnce() {
    TwoPanes panes;
    panes.waiting.show();
    const int big = ChannelPaneView::SmallPane + 20;
    for (int i = 0; i < big; ++i)
        panes.Add(Colored("u" + QString::number(i), i, 4 + i % 3, 0x00FF00 + i));
    panes.waiting.ApplyWaitingChanges();
    QCOMPARE(Shown(panes.waiting), Shown(panes.direct));

    for (int i = 0; i < 10; ++i)
        panes.Add(Colored("late" + QString::number(i), 300 + i, 5, 0x0000FF));
    panes.Remove("u5");
    panes.Remove("late3");
    panes.Add(Colored("u5", 7, 6, 0xFF0000));
    panes.Add(Colored("Op", 1, 1, 0xFFFFFF), true);
    panes.Update(Colored("late4", 999, 7, 0x123456));
    panes.Update(Colored("u7", 12, 8, 0x654321));
    panes.Add(Colored("u9", 2, 9, 0x111111)); // a second item of the key, after the first
    panes.Remove("u9");
    panes.Update(Colored("u9", 3, 10, 0x222222));
    panes.Remove("nobody");
    panes.Remove("u0"); // the chosen row
    QVERIFY(panes.waiting.HasUser("late0") && panes.waiting.HasUser("u9"));
    QVERIFY(panes.waiting.topLevelItemCount() != panes.direct.topLevelItemCount());
    panes.waiting.ApplyWaitingChanges();
    QCOMPARE(Shown(panes.waiting), Shown(panes.direct));

    // Left alone, the pane takes its waiting changes in by itself.
    panes.Remove("u1");
    panes.Add(Colored("last", 4, 5, 0x0F0F0F));
    QVERIFY(Shown(panes.waiting) != Shown(panes.direct));
    QTRY_COMPARE(Shown(panes.waiting), Shown(panes.direct));

    panes.Add(Colored("gone", 4, 5, 0x0F0F0F));
    panes.waiting.ClearUsers();
    panes.direct.ClearUsers();
    panes.Add(Colored("first", 4, 5, 0x0F0F0F));
    QCOMPARE(Shown(panes.waiting), Shown(panes.direct));
}

void tst_ChannelPaneView::waitingChangesShowWhenTheBurstEnds() {
    testsupport::ScopedClock clock;
    TwoPanes panes;
    panes.waiting.show();
    for (int i = 0; i <= ChannelPaneView::SmallPane; ++i)
        panes.Add(Colored("u" + QString::number(i), i, 4, 0x00FF00));
    panes.waiting.ApplyWaitingChanges();

    // A change between each look of the pane's timer keeps the pane waiting, but only so long.
    const int step = ChannelPaneView::FlushQuietMs;
    for (int ms = 0; ms < ChannelPaneView::FlushWaitMs; ms += step) {
        panes.Add(Colored("burst" + QString::number(ms), 1, 5, 0x0000FF));
        panes.Add(Colored("more" + QString::number(ms), 1, 5, 0x0000FF));
        panes.waiting.ApplyWhenDue();
        QVERIFY(Shown(panes.waiting) != Shown(panes.direct));
        clock.Advance(step);
    }
    panes.Add(Colored("last", 1, 5, 0x0000FF));
    panes.waiting.ApplyWhenDue();
    QCOMPARE(Shown(panes.waiting), Shown(panes.direct));

    // A look that finds no change since the last ends the burst, however long it lasted.
    panes.Remove("u3");
    panes.Add(Colored("after", 2, 6, 0xFF0000));
    clock.Advance(ChannelPaneView::FlushWaitMs - 1);
    panes.waiting.ApplyWhenDue();
    QVERIFY(Shown(panes.waiting) != Shown(panes.direct));
    panes.waiting.ApplyWhenDue();
    QCOMPARE(Shown(panes.waiting), Shown(panes.direct));
}

void tst_ChannelPaneView::waitingRemovalsKeepTheChosenRowInSight_data() {
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("chosen");
    const int many = ChannelPaneView::MostRemovedOneByOne + 1;
    const int last = 2 * ChannelPaneView::SmallPane - 1;
    QTest::newRow("a few, chosen row stays") << 5 << 396 << 401;
    QTest::newRow("many, chosen row stays") << many << 272 << 401;
    QTest::newRow("many, chosen row goes") << many << 272 << 400;
    QTest::newRow("many, chosen row and all after it go") << many << last - 2 * (many - 1) << last;
}

// Every second user from `first` on leaves, while the pane is scrolled away from the chosen row.
void tst_ChannelPaneView::waitingRemovalsKeepTheChosenRowInSight() {
    QFETCH(int, removed);
    QFETCH(int, first);
    QFETCH(int, chosen);
    TwoPanes panes;
    panes.waiting.show();
    for (int i = 0; i < 2 * ChannelPaneView::SmallPane; ++i)
        panes.Add(Colored("u" + QString::number(i), i, 4, 0x00FF00));
    panes.waiting.ApplyWaitingChanges();
    for (QTreeWidget* pane :
         {static_cast<QTreeWidget*>(&panes.waiting), static_cast<QTreeWidget*>(&panes.direct)})
        pane->setCurrentItem(pane->topLevelItem(chosen));
    panes.waiting.scrollToItem(panes.waiting.topLevelItem(1500));
    const int scrolled = panes.waiting.verticalScrollBar()->value();

    for (int i = 0; i < removed; ++i)
        panes.Remove("u" + QString::number(first + 2 * i));
    const bool chosenStays = panes.waiting.HasUser("u" + QString::number(chosen));
    panes.waiting.ApplyWaitingChanges();
    QCOMPARE(Shown(panes.waiting), Shown(panes.direct));
    if (chosenStays)
        QCOMPARE(panes.waiting.verticalScrollBar()->value(), scrolled);
    else
        QVERIFY(panes.waiting.viewport()->rect().intersects(
            panes.waiting.visualItemRect(panes.waiting.currentItem())));
}

namespace {

constexpr char RankFile[] = "{\nRank=Admin\nColor=YELLOW\n}\n{\nRank=Op\nColor=GREEN\n}\n";

// A channel whose users reach the pane through the presence events, with a few entries that
// shadow one another, a Diablo II account of two characters and a user the pane got uncoloured
// from a flags update.
struct RankedChannel : ChannelFixture {
    RankedChannel() : ChannelFixture(RankFile) {
        Config->SetProfile("Test");
        SetPresencePane(&pane);
        SetChannelPane(&pane);
        for (const char* name : {"b*", "Amy"})
            AddDatabaseUser({name, "", "test", name == QString("Amy") ? "Admin" : "Op"});
        for (const char* name : {"Bob", "bobby", "Amy", "Al*Zed", "Cy*Zed", "Dan", "zed"})
            EventShowUser(name, 10, 0, "RATS 0 0 0");
        EventUserFlags("Eve", 10, 0, "RATS 0 0 0");
    }
    ~RankedChannel() {
        SetChannelPane(nullptr);
        SetPresencePane(nullptr);
    }
    // "+name=Rank" adds an entry, "-name,name" removes entries, "batch +name=Rank" adds one
    // while a batch is open, "clear" empties the database in memory, "ranks" loads another rank
    // table, "join name" lists a user.
    void Step(const QString& step) {
        if (step.startsWith("batch ")) {
            RecolorBatch batch;
            Step(step.mid(6));
        } else if (step.startsWith('+')) {
            const QStringList parts = step.mid(1).split('=');
            QVERIFY(AddDatabaseUser({parts[0], "", "test", parts[1]}));
        } else if (step.startsWith('-')) {
            QVERIFY(RemoveDatabaseUsers(step.mid(1).split(',')) > 0);
        } else if (step == "clear") {
            ClearDatabase();
        } else if (step == "ranks") {
            QVERIFY(LoadRankFile(home.Path(), "{\nRank=Op\nColor=RED\n}\n{\nRank=Admin\n}\n"));
        } else if (step.startsWith("join ")) {
            EventJoin(step.mid(5), 10, 0, "RATS 0 0 0");
        }
    }
    ImageList icons = MakeClientIcons();
    ChannelPaneView pane{nullptr, icons};
};

} // namespace

void tst_ChannelPaneView::recolouringAfterAChangeEndsAsAFullOne_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("exact entry in another case over a pattern") << QStringList{"+BOB=Admin"};
    QTest::newRow("pattern behind an earlier one") << QStringList{"+bo*=Admin"};
    QTest::newRow("removal brings a later pattern forward") << QStringList{"+bo*=Admin", "-b*"};
    QTest::newRow("removal of an exact entry brings the pattern back")
        << QStringList{"+Bob=Admin", "-bob"};
    QTest::newRow("account form of Diablo II names") << QStringList{"+*zed=Admin"};
    QTest::newRow("patterns fit the account form only")
        << QStringList{"+al*=Admin", "+*z*=Admin", "+ze*=Op"};
    QTest::newRow("pattern entry naming a character exactly") << QStringList{"+Al*Zed=Admin"};
    QTest::newRow("full name before the account form")
        << QStringList{"+Cy*Zed=Op", "+*ZED=Admin", "-cy*zed"};
    QTest::newRow("undefined rank, then gone") << QStringList{"+Dan=Nobody", "+d*=Admin", "-Dan"};
    QTest::newRow("change inside a batch, then one outside")
        << QStringList{"batch +Dan=Admin", "+Nobody=Op"};
    QTest::newRow("database emptied without a recolouring") << QStringList{"clear", "+x=Op"};
    QTest::newRow("uncoloured user and unrelated change") << QStringList{"+Nobody=Op"};
    QTest::newRow("new rank table") << QStringList{"ranks", "+Nobody=Admin"};
    QTest::newRow("several removed at once") << QStringList{"+Dan=Op", "-b*,Amy,Dan"};
    QTest::newRow("user listed between changes")
        << QStringList{"+bz*=Admin", "join bzz", "join Bo*Zed", "-bz*", "+*ZED=Op"};
}

void tst_ChannelPaneView::recolouringAfterAChangeEndsAsAFullOne() {
    QFETCH(QStringList, steps);
    RankedChannel channel;
    for (const QString& step : steps)
        channel.Step(step);
    const QStringList afterChanges = Shown(channel.pane);
    channel.pane.ReColorChannelList();
    QCOMPARE(afterChanges, Shown(channel.pane));
    for (int i = 0; i < channel.pane.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = channel.pane.topLevelItem(i);
        const Rgb rank = ToRgb(RankColorOfUser(item->toolTip(0)));
        QCOMPARE(item->foreground(0).color(), QColor(rank.red, rank.green, rank.blue));
    }
}

QTEST_MAIN(tst_ChannelPaneView)
#include "tst_ChannelPaneView.moc"
