// The channel pane's pop-up menu and recolouring by rank, and the clan pane's pop-up menu: each
// item's action on the selected user, what it says, and when it does nothing.
#include "channel/ChannelPane.h"
#include "channel/ListPersistence.h"
#include "channel/PresencePane.h"
#include "tests/support/FullDisk.h"
#include "tests/ui/main/PaneFixture.h"
#include "ui/main/ChannelPaneView.h"
#include "ui/main/ChannelPopupMenu.h"
#include "ui/main/ClanPopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace testsupport;

namespace {

// With red in the low byte, 0x00FF00 is green alone.
constexpr ChatColor Yellow = 0x00FFFF;
constexpr ChatColor Green = 0x00FF00;

// Matches the full name held in the tooltip of column 0, and returns null when nobody matches.
// ColourOf uses the result without checking.
QTreeWidgetItem* UserItem(const QTreeWidget* pane, const QString& fullName) {
    for (int i = 0; i < pane->topLevelItemCount(); ++i)
        if (pane->topLevelItem(i)->toolTip(0) == fullName)
            return pane->topLevelItem(i);
    return nullptr;
}

// Packs as 0xBBGGRR to match the ChatColor constants. For example, QColor(0, 255, 0) gives 0xFF <<
// 8 = 0x00FF00, which is Green.
ChatColor ColourOf(const QTreeWidget* pane, const QString& fullName) {
    const QColor c = UserItem(pane, fullName)->foreground(0).color();
    return ChatColor(c.red()) | ChatColor(c.green()) << 8 | ChatColor(c.blue()) << 16;
}

// Every "Add as" action has the object name mnuAddAs, so the one wanted is told apart by its
// caption. Returns null when no caption matches.
QAction* AddAsItem(const frmMain& window, const QString& caption) {
    for (QAction* item : window.findChildren<QAction*>("mnuAddAs"))
        if (item->text() == caption)
            return item;
    return nullptr;
}

// Flattens a menu into text, one entry per action. A submenu is written on one line as "name
// [items]", recursing as deep as it goes, and a separator is written as "-".
QStringList Describe(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            items << "-";
        else if (action->menu())
            items << action->objectName() + " [" + Describe(action->menu()).join(", ") + "]";
        else
            items << action->objectName() + " " + action->text();
    }
    return items;
}

} // namespace

// Each test gets a fresh fixture. So database entries, selection, BotFlags and captions never
// carry over from one test to the next.
class tst_PopupMenus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void channelMenuTree();
    void rightClickPopsUpOverAUser();
    void channelItemActions_data();
    void channelItemActions();
    void databaseItemsWithoutAProfileChangeNothing_data();
    void databaseItemsWithoutAProfileChangeNothing();
    void actionsNeedASelectedUser();
    void addAsStoresTheStarredAccountOfADiabloIIUser();
    void databaseItemsTellWhatTheStoreRefused_data();
    void databaseItemsTellWhatTheStoreRefused();
    void recolouringFollowsTheDatabase();
    void clanItems_data();
    void clanItems();

private:
    std::unique_ptr<PaneFixture> f_;
};

// The captions are set before the users are listed. "Ann*Carl" has the account "Carl" after the
// star; the rows below expect it to be stored as "*Carl" and asked for as "profile:Carl".
void tst_PopupMenus::init() {
    f_ = std::make_unique<PaneFixture>();
    f_->window->lvUsers->PopupMenu().SetAddAsCaptions(AddAsMenuCaptions());
    f_->List({"Alice", "Ann*Carl", "Bob"});
}

void tst_PopupMenus::cleanup() {
    f_.reset();
}

void tst_PopupMenus::channelMenuTree() {
    const ChannelPopupMenu& menu = f_->window->lvUsers->PopupMenu();
    QCOMPARE(menu.objectName(), QString("mnuRightClick"));
    QCOMPARE(menu.title(), QString("RightClick"));
    QCOMPARE(Describe(&menu),
             (QStringList{"mnuRclickBan Ban", "mnuRclickKick Kick", "mnuRclickDesignate Designate",
                          "mnuProfile Profile", "-",
                          "mnuRDatabase [mnuRclickRemoveDB Remove, -, "
                          "mnuAddAs Add as Admin, mnuAddAs Add as Friend]"}));
    QCOMPARE(menu.defaultAction()->objectName(), QString("mnuRclickBan"));

    // A single empty caption leaves exactly one mnuAddAs action, so setting captions replaces the
    // two earlier items instead of adding to them.
    f_->window->lvUsers->PopupMenu().SetAddAsCaptions({QString()}); // no rank defined
    QCOMPARE(f_->window->findChildren<QAction*>("mnuAddAs").size(), 1);
}

void tst_PopupMenus::rightClickPopsUpOverAUser() {
    frmMain& w = *f_->window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTreeWidget* pane = w.lvUsers;
    // Filling the pane selects its first item. The right-click must move the selection to Bob
    // before the menu opens.
    QCOMPARE(pane->selectedItems(), QList<QTreeWidgetItem*>{pane->topLevelItem(0)}); // filled
    const QPoint bob = pane->visualItemRect(UserItem(pane, "Bob")).center();
    QTest::mouseClick(pane->viewport(), Qt::RightButton, {}, bob);
    QVERIFY(w.lvUsers->PopupMenu().isVisible());
    QCOMPARE(pane->selectedItems(), QList<QTreeWidgetItem*>{UserItem(pane, "Bob")});
    w.lvUsers->PopupMenu().close();

    // In an empty pane the click hits no item, and no menu shows.
    pane->clear();
    QTest::mouseClick(pane->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!w.lvUsers->PopupMenu().isVisible());
}

// queued is what reaches the outgoing queue, lines is the chat text, and handedOn is the requests
// logged by the fixture's handOn.
void tst_PopupMenus::channelItemActions_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("handedOn");
    QTest::addColumn<QString>("rankAfter"); // the user's database rank afterwards
    QTest::newRow("ban") << "mnuRclickBan"
                         << "Alice" << QStringList{"/ban Alice "} << QStringList{} << QStringList{}
                         << "";
    QTest::newRow("kick") << "mnuRclickKick"
                          << "Alice" << QStringList{"/kick Alice "} << QStringList{}
                          << QStringList{} << "";
    // Bob is entered as Friend in channelItemActions, so the kick is dropped and a chat line says
    // why.
    QTest::newRow("kick, safelisted")
        << "mnuRclickKick"
        << "Bob" << QStringList{} << QStringList{"Removed kick action for Bob due to safelist."}
        << QStringList{} << "Friend";
    QTest::newRow("designate") << "mnuRclickDesignate"
                               << "Ann*Carl" << QStringList{"/designate Ann*Carl"} << QStringList{}
                               << QStringList{} << "Friend";
    QTest::newRow("profile by account")
        << "mnuProfile"
        << "Ann*Carl" << QStringList{} << QStringList{} << QStringList{"profile:Carl"} << "Friend";
    QTest::newRow("remove") << "mnuRclickRemoveDB"
                            << "Bob" << QStringList{}
                            << QStringList{"Removed Bob from the database."} << QStringList{} << "";
    QTest::newRow("remove, no entry")
        << "mnuRclickRemoveDB"
        << "Alice" << QStringList{} << QStringList{"Alice was not found in the database."}
        << QStringList{} << "";
    // Removing a Diablo II-style name removes the entry for its starred account, so "Ann*Carl"
    // removes "*Carl".
    QTest::newRow("remove, Diablo II")
        << "mnuRclickRemoveDB"
        << "Ann*Carl" << QStringList{} << QStringList{"Removed *Carl from the database."}
        << QStringList{} << "";
    QTest::newRow("add as") << "Add as Admin"
                            << "Alice" << QStringList{}
                            << QStringList{"Added Alice to the database with a rank of Admin."}
                            << QStringList{} << "Admin";
    QTest::newRow("add as, already there")
        << "Add as Admin"
        << "Bob" << QStringList{} << QStringList{"Bob already existed in the database."}
        << QStringList{} << "Friend";
}

// Every row starts with Bob and *Carl as Friends and the bot flagged as an operator. The chat is
// cleared after the selection, so only the item's own lines are compared.
void tst_PopupMenus::channelItemActions() {
    QFETCH(QString, item);
    QFETCH(QString, user);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, handedOn);
    QFETCH(QString, rankAfter);
    QVERIFY(AddDatabaseUser({"Bob", "", "test", "Friend"}));
    QVERIFY(AddDatabaseUser({"*Carl", "", "test", "Friend"}));
    BotFlags = FlagOperator;
    frmMain& w = *f_->window;
    w.lvUsers->setCurrentItem(UserItem(w.lvUsers, user));
    f_->chat().Clear();

    QAction* action = item.startsWith("Add as") ? AddAsItem(w, item) : w.findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();

    QCOMPARE(f_->Queued(), queued);
    QCOMPARE(f_->chat().Texts(), lines);
    // Added and removed say so in green; a user already there or not found in yellow.
    if (!lines.isEmpty()) {
        const QString& line = lines[0];
        const bool success = line.endsWith("from the database.") || line.startsWith("Added");
        QCOMPARE(f_->chat().lines[0][0].color, success ? ColorSuccess : ColorNotice);
    }
    QCOMPARE(f_->handOn->log, handedOn);
    // The rank is looked up in starred-account form, so for Ann*Carl it is the rank of "*Carl".
    QCOMPARE(GetUserRank(StarredAccountForm(user)), rankAfter);
    // Every change of the database shows in the pane at once.
    QCOMPARE(ColourOf(w.lvUsers, user), RankColorOfUser(user));
}

// Both rows end with the same hint about loading a profile.
void tst_PopupMenus::databaseItemsWithoutAProfileChangeNothing_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("line");
    const QString hint = " A profile needs to be loaded in order for this bot to function press "
                         "Ctrl+O to create/load a profile.";
    QTest::newRow("add as") << "Add as Admin"
                            << "Alice"
                            << "Alice was not added to the database: no configuration profile is "
                               "loaded." +
                                   hint;
    QTest::newRow("remove") << "mnuRclickRemoveDB"
                            << "Bob"
                            << "Bob was not removed from the database: no configuration profile "
                               "is loaded." +
                                   hint;
}

// With the loaded profile deleted there is no database to keep an entry in: the item says so,
// and the entries in memory stay as they were.
void tst_PopupMenus::databaseItemsWithoutAProfileChangeNothing() {
    QFETCH(QString, item);
    QFETCH(QString, user);
    QFETCH(QString, line);
    QVERIFY(AddDatabaseUser({"Bob", "", "test", "Friend"}));
    frmMain& w = *f_->window;
    w.lvUsers->setCurrentItem(UserItem(w.lvUsers, user));
    // The profile goes only after Bob is in memory and selected, so the rank checks below show
    // that the item left the existing entries alone.
    ReplaceProfileInstances();
    f_->chat().Clear();
    QAction* action = item.startsWith("Add as") ? AddAsItem(w, item) : w.findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(f_->chat().Texts(), QStringList{line});
    QCOMPARE(f_->chat().lines[0][0].color, ColorError);
    QCOMPARE(GetUserRank("Alice"), QString());
    QCOMPARE(GetUserRank("Bob"), QString("Friend"));
}

// None of the six items acts without a selection, even for an operator: nothing is queued,
// printed, handed on or stored.
void tst_PopupMenus::actionsNeedASelectedUser() {
    frmMain& w = *f_->window;
    w.lvUsers->clearSelection();
    BotFlags = FlagOperator;
    f_->chat().Clear();
    for (const char* name :
         {"mnuRclickBan", "mnuRclickKick", "mnuRclickDesignate", "mnuProfile", "mnuRclickRemoveDB"})
        w.findChild<QAction*>(name)->trigger();
    AddAsItem(w, "Add as Admin")->trigger();
    QVERIFY(f_->Queued().isEmpty());
    QVERIFY(f_->chat().lines.isEmpty());
    QVERIFY(f_->handOn->log.isEmpty());
    QCOMPARE(DatabaseUsers().Count(), 0);

    // Even with a user selected, an action whose caption is empty adds no entry.
    w.lvUsers->PopupMenu().SetAddAsCaptions({QString()});
    w.lvUsers->setCurrentItem(w.lvUsers->topLevelItem(0));
    w.findChildren<QAction*>("mnuAddAs").value(0)->trigger(); // the empty caption adds nobody
    QCOMPARE(DatabaseUsers().Count(), 0);
}

// "Al*XBob" and "Alice*EvilBob" stay unranked, so only an account equal to "Bob" after the star
// matches, not one that merely ends in it.
void tst_PopupMenus::addAsStoresTheStarredAccountOfADiabloIIUser() {
    f_->List({"Al*Bob", "Al*XBob", "Alice*EvilBob"});
    frmMain& w = *f_->window;
    w.lvUsers->setCurrentItem(UserItem(w.lvUsers, "Al*Bob"));
    AddAsItem(w, "Add as Admin")->trigger();
    QCOMPARE(DatabaseUsers().Count(), 1);
    QCOMPARE(DatabaseUsers()[1].Username, QString("*Bob"));
    QCOMPARE(DatabaseUsers()[1].AddedBy, QString("<Bot Console>"));
    QVERIFY(!DatabaseUsers()[1].AddedTime.isEmpty());
    QCOMPARE(ColourOf(w.lvUsers, "Al*Bob"), Yellow);
    QCOMPARE(ColourOf(w.lvUsers, "Al*XBob"), ColorNoRank);
    QCOMPARE(ColourOf(w.lvUsers, "Alice*EvilBob"), ColorNoRank);
    // A character listed later is coloured from the stored "*Bob" as soon as it appears.
    f_->List({"Other*Bob"}); // another character of the account is listed in its colour
    QCOMPARE(ColourOf(w.lvUsers, "Other*Bob"), Yellow);
}

// rank is what the user had before the write was refused, and it must be the same afterwards.
void tst_PopupMenus::databaseItemsTellWhatTheStoreRefused_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("rank"); // the user's database rank before and after
    QTest::newRow("add as") << "Add as Admin"
                            << "Alice"
                            << "Failed to add Alice to the database, the change could not be saved."
                            << "";
    QTest::newRow("remove") << "mnuRclickRemoveDB"
                            << "Bob"
                            << "Failed to remove Bob from the database, the change could not be "
                               "saved."
                            << "Friend";
    QTest::newRow("remove, Diablo II")
        << "mnuRclickRemoveDB"
        << "Ann*Carl"
        << "Failed to remove *Carl from the database, the change could not be saved."
        << "Friend";
}

// With the store refusing every write, the Database items say in red that the change could
// not be saved, never that the user was there already or not found, and the entry stays.
void tst_PopupMenus::databaseItemsTellWhatTheStoreRefused() {
    QFETCH(QString, item);
    QFETCH(QString, user);
    QFETCH(QString, line);
    QFETCH(QString, rank);
    QVERIFY(AddDatabaseUser({"Bob", "", "test", "Friend"}));
    QVERIFY(AddDatabaseUser({"*Carl", "", "test", "Friend"}));
    frmMain& w = *f_->window;
    w.lvUsers->setCurrentItem(UserItem(w.lvUsers, user));
    f_->chat().Clear();
    {
        // Writes fail only inside this block, so the reload below reads the store as the refused
        // write left it.
        FullDisk disk;
        (item.startsWith("Add as") ? AddAsItem(w, item) : w.findChild<QAction*>(item))->trigger();
    }
    QVERIFY2(f_->chat().Contains(ColorError, line), qPrintable(f_->chat().Texts().join('\n')));
    for (const QString& text : f_->chat().Texts())
        QVERIFY2(!text.contains("already existed") && !text.contains("was not found"),
                 qPrintable(text));
    // The first check shows the entry in memory is unchanged. The second, after re-reading the
    // store, shows the stored entry is unchanged too.
    QCOMPARE(GetUserRank(StarredAccountForm(user)), rank);
    ReadDatabaseValues(false);
    QCOMPARE(GetUserRank(StarredAccountForm(user)), rank);
}

// The pattern "Al*" colours "alfred" as well as "Alice", so matching ignores case. An exact entry
// outranks a pattern, and removing the pattern leaves the exact entry's colour in place.
void tst_PopupMenus::recolouringFollowsTheDatabase() {
    f_->List({"alfred"});
    const QTreeWidget* pane = f_->window->lvUsers;
    QVERIFY(AddDatabaseUser({"Al*", "", "test", "Admin"})); // a pattern colours all it fits
    QVERIFY(AddDatabaseUser({"Bob", "", "test", "Unknown"}));
    QCOMPARE(ColourOf(pane, "Alice"), Yellow);
    QCOMPARE(ColourOf(pane, "alfred"), Yellow);
    QCOMPARE(ColourOf(pane, "Bob"), ColorNoRank); // a rank that is not defined
    QCOMPARE(ColourOf(pane, "Ann*Carl"), ColorNoRank);
    QVERIFY(AddDatabaseUser({"alfred", "", "test", "Friend"})); // the exact entry comes first
    QCOMPARE(ColourOf(pane, "alfred"), Green);
    QVERIFY(RemoveDatabaseUser("Al*"));
    QCOMPARE(ColourOf(pane, "Alice"), ColorNoRank);
    QCOMPARE(ColourOf(pane, "alfred"), Green);
}

// Peon, grunt and shaman ask for ranks 1, 2 and 3. The StarCraft and logged-off rows expect no
// request at all.
void tst_PopupMenus::clanItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("loggedOn");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("peon") << "mnuRankPeon"
                          << "WAR3" << true << QStringList{"clan:rank Bob 1"};
    QTest::newRow("grunt") << "mnuRankGrunt"
                           << "W3XP" << true << QStringList{"clan:rank Bob 2"};
    QTest::newRow("shaman") << "mnuRankShaman"
                            << "WAR3" << true << QStringList{"clan:rank Bob 3"};
    QTest::newRow("remove") << "mnuClanRemove"
                            << "WAR3" << true << QStringList{"clan:remove Bob"};
    QTest::newRow("StarCraft") << "mnuRankGrunt"
                               << "STAR" << true << QStringList{};
    QTest::newRow("logged off") << "mnuClanRemove"
                                << "WAR3" << false << QStringList{};
}

// Bob, at index 1, is selected only after a first trigger with nobody selected, which must hand on
// nothing. The chat stays empty in every row, so even a refused item prints nothing.
void tst_PopupMenus::clanItems() {
    QFETCH(QString, item);
    QFETCH(QString, product);
    QFETCH(bool, loggedOn);
    QFETCH(QStringList, requests);
    frmMain& w = *f_->window;
    Config->SetProductID(product);
    std::optional<LoggedOnWindow> logon;
    if (loggedOn)
        logon.emplace(w, 3);
    for (const char* name : {"Alice", "Bob"})
        new QTreeWidgetItem(w.lvClan, QStringList{name});
    f_->chat().Clear();
    QAction* action = w.ClanMenu().findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger(); // nobody selected yet
    QVERIFY(f_->handOn->log.isEmpty());
    w.lvClan->setCurrentItem(w.lvClan->topLevelItem(1));
    action->trigger();
    QCOMPARE(f_->handOn->log, requests);
    QVERIFY(f_->chat().lines.isEmpty());
}

QTEST_MAIN(tst_PopupMenus)
#include "tst_PopupMenus.moc"
