// The clan member list and what it does to the clan pane: the items of each rank and status,
// removal by name, and the rebuild from a member list.
#include "channel/ClanList.h"
#include "channel/ClanPane.h"

#include <QTest>

namespace {

// A pane that holds its items as the list shows them.
class RecordingClanPane : public IClanPane {
public:
    void ClearMembers() override { items.clear(); }
    void AddMember(const ClanPaneItem& item) override { items.append(item); }
    // Matches items by text, ignoring case, and keeps the text already shown, so only the icon,
    // color and tool tip change. This lets statusChangesThePaneNotTheList see the pane keep "Ann"
    // while the tool tip carries the "ANN" of the update.
    void UpdateMember(const ClanPaneItem& item) override {
        for (ClanPaneItem& shown : items)
            if (shown.text.compare(item.text, Qt::CaseInsensitive) == 0)
                shown = {shown.text, item.icon, item.color, item.toolTip};
    }
    // Removes every item whose text matches, ignoring case, and not just the first one;
    // removeTakesEveryPaneItemAndTheFirstRecord relies on this to see both Bob items leave the
    // pane.
    void RemoveMember(const QString& name) override {
        items.removeIf([&](const ClanPaneItem& item) {
            return item.text.compare(name, Qt::CaseInsensitive) == 0;
        });
    }
    QList<ClanPaneItem> items;
};

// Copies the clan list through its iterators into a QList, so that QCOMPARE can check the stored
// records and their order.
QList<ClanMember> Members() {
    return {ClanList().begin(), ClanList().end()};
}

QStringList PaneNames(const RecordingClanPane& pane) {
    QStringList names;
    for (const ClanPaneItem& item : pane.items)
        names << item.text;
    return names;
}

} // namespace

class tst_ClanList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void paneItemOfEachRank_data();
    void paneItemOfEachRank();
    void removeTakesEveryPaneItemAndTheFirstRecord();
    void removingTheOnlyMemberEmptiesTheList();
    void removingAnUnknownNameChangesNothing();
    void clearLeavesThePane();
    void memberListRebuildsListAndPane();
    void statusChangesThePaneNotTheList();

private:
    RecordingClanPane pane_;
};

void tst_ClanList::init() {
    pane_.items.clear();
    ClearClanList();
    // The recording pane is attached only after the list is cleared, so the clear leaves no trace
    // in the recorded items. cleanup detaches it, so no pointer to this member remains after the
    // test.
    SetClanPane(&pane_);
}

void tst_ClanList::cleanup() {
    SetClanPane(nullptr);
    ClearClanList();
}

void tst_ClanList::paneItemOfEachRank_data() {
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("online");
    QTest::addColumn<ClanPaneItem>("item");
    QTest::newRow("New Peon online")
        << 0 << 1 << ClanPaneItem{"Ann", 1, ColorClanOnline, "Ann is a New Peon."};
    QTest::newRow("Peon offline") << 1 << 0
                                  << ClanPaneItem{"Ann", 1, ColorClanOffline, "Ann is a Peon."};
    QTest::newRow("Grunt") << 2 << 0 << ClanPaneItem{"Ann", 2, ColorClanOffline, "Ann is a Grunt."};
    QTest::newRow("Shaman, any nonzero status is online")
        << 3 << 7 << ClanPaneItem{"Ann", 3, ColorClanOnline, "Ann is a Shaman."};
    QTest::newRow("Chieftain") << 4 << 1
                               << ClanPaneItem{"Ann", 4, ColorClanOnline, "Ann is the Chieftain."};
    // Rank 5 is beyond the named ranks, so the item gets icon 0 and an empty rank name, which
    // gives the tool tip "Ann is a .".
    QTest::newRow("unknown rank: no picture, no name")
        << 5 << 0 << ClanPaneItem{"Ann", 0, ColorClanOffline, "Ann is a ."};
}

void tst_ClanList::paneItemOfEachRank() {
    QFETCH(int, rank);
    QFETCH(int, online);
    QFETCH(ClanPaneItem, item);
    const ClanMember member{"Ann", quint8(rank), quint8(online)};
    AddClanMember(member);
    QCOMPARE(pane_.items, QList{item});
    QCOMPARE(Members(), QList{member});
    // Pinning both color constants to their ChatColor values here makes any change to either one
    // fail every rank row.
    QCOMPARE(ColorClanOnline, ChatColor(16776960));
    QCOMPARE(ColorClanOffline, ChatColor(4210752));
}

void tst_ClanList::removeTakesEveryPaneItemAndTheFirstRecord() {
    AddClanMember({"Bob", 1, 0});
    AddClanMember({"Ann", 2, 1});
    AddClanMember({"BOB", 3, 1});
    RemoveClanMember("bob");
    QCOMPARE(PaneNames(pane_), QStringList{"Ann"});
    // Of the two records matching "bob" ignoring case, the list drops only the first, Bob, and
    // keeps BOB, while the pane loses both items.
    QCOMPARE(Members(), (QList<ClanMember>{{"Ann", 2, 1}, {"BOB", 3, 1}}));
}

void tst_ClanList::removingTheOnlyMemberEmptiesTheList() {
    AddClanMember({"Ann", 2, 1});
    RemoveClanMember("Ann");
    QCOMPARE(ClanList().Count(), 0);
    QVERIFY(pane_.items.isEmpty());
}

void tst_ClanList::removingAnUnknownNameChangesNothing() {
    AddClanMember({"Ann", 2, 1});
    RemoveClanMember("Annie");
    QCOMPARE(Members(), (QList<ClanMember>{{"Ann", 2, 1}}));
    QCOMPARE(PaneNames(pane_), QStringList{"Ann"});
}

void tst_ClanList::clearLeavesThePane() {
    AddClanMember({"Ann", 2, 1});
    ClearClanList();
    QCOMPARE(ClanList().Count(), 0);
    // ClearClanList empties the records but sends nothing to the pane, so the pane still lists
    // Ann.
    QCOMPARE(PaneNames(pane_), QStringList{"Ann"});
}

void tst_ClanList::memberListRebuildsListAndPane() {
    AddClanMember({"Old", 2, 1});
    ClearClanList(); // the pane still shows Old
    const QList<ClanMember> members{{"Cid", 4, 1}, {"Ann", 0, 0}, {"Cid", 1, 0}};
    ReplaceClanMembers(members);
    QCOMPARE(Members(), members);
    // The rebuild keeps the members' order and duplicates as given, and Old is gone from the pane,
    // so ReplaceClanMembers replaces the pane's items as well as the records.
    QCOMPARE(PaneNames(pane_), (QStringList{"Cid", "Ann", "Cid"}));
}

void tst_ClanList::statusChangesThePaneNotTheList() {
    ReplaceClanMembers({{"Ann", 1, 1}, {"Bob", 2, 1}});
    UpdateClanMemberStatus({"ANN", 4, 0});
    // The item keeps the shown name Ann but takes rank 4 and status 0 from the update, and its
    // tool tip is built from the name in the update, ANN; the stored records stay as they were.
    QCOMPARE(pane_.items[0], (ClanPaneItem{"Ann", 4, ColorClanOffline, "ANN is the Chieftain."}));
    // ClanPaneItemFor builds the item the pane would show for a member, so Bob's untouched item is
    // compared with what a fresh add would give.
    QCOMPARE(pane_.items[1], ClanPaneItemFor({"Bob", 2, 1}));
    QCOMPARE(Members(), (QList<ClanMember>{{"Ann", 1, 1}, {"Bob", 2, 1}}));
}

QTEST_MAIN(tst_ClanList)
#include "tst_ClanList.moc"
