// The menu bar: the whole tree of items in order, the items hidden until a profile load or for
// good, ticks that follow the settings and never a click, and the Clan menu following the
// product.
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"
#include "ui/main/MainMenu.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace testsupport;

namespace {

// "name shortcut" per item, "-" for a separator, a submenu's items in brackets.
QStringList Describe(const QList<QAction*>& actions) {
    QStringList items;
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            items << "-";
            continue;
        }
        QString item = action->objectName();
        if (!action->shortcut().isEmpty())
            item += " " + action->shortcut().toString();
        if (auto* sub = action->menu())
            item += " [" + Describe(sub->actions()).join(", ") + "]";
        items << item;
    }
    return items;
}

QAction* Item(QMainWindow& window, const char* name) {
    return window.findChild<QAction*>(name);
}

} // namespace

class tst_MainMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hasTheWholeTree_data();
    void hasTheWholeTree();
    void captionsAndVisibility();
    void ticksFollowSettingsNotClicks();
    void clanMenuFollowsProduct();
    void mainWindowHasTheMenuBar();

private:
    std::unique_ptr<FreshHome> home_;
};

void tst_MainMenu::init() {
    home_ = std::make_unique<FreshHome>();
    ResetMenuItems();
    CreateGlobalInstances();
}

void tst_MainMenu::cleanup() {
    ResetGlobalInstances();
    home_.reset();
}

void tst_MainMenu::hasTheWholeTree_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("Bot") << "mnuConnection"
                         << "&Bot"
                         << QStringList{"mnuConnect F2",
                                        "mnuReconnect F3",
                                        "mnuDisconnect",
                                        "-",
                                        "mnuEditClanbans Ctrl+A",
                                        "mnuConfiguration Ctrl+O",
                                        "mnuDatabase Ctrl+D",
                                        "mnuOpenDBCfg",
                                        "mnuEditModeration Ctrl+M",
                                        "mnuEditPhraseBans Ctrl+P",
                                        "mnuEditQueueIntervals Ctrl+Q",
                                        "mnuEditUserProfile",
                                        "-",
                                        "mnuExport [mnuExpChannelList, mnuExpClanMembersList, "
                                        "mnuCurrentConfig]",
                                        "-",
                                        "mnuLoadAnotherBot",
                                        "mnuUseLocalHashing"};
    QTest::newRow("Display") << "mnuDisplay"
                             << "&Display"
                             << QStringList{"mnuLockWindow Ctrl+L",
                                            "-",
                                            "mnuViewRanks Ctrl+R",
                                            "-",
                                            "mnuBotFilterFlood",
                                            "mnuBotFilterSpam",
                                            "-",
                                            "mnuDisplayAccount",
                                            "mnuDisplayNews",
                                            "mnuDisplayNonSafe",
                                            "mnuDisplayJoinLeave Ctrl+J",
                                            "mnuPlainText",
                                            "mnuWhisperBackResponse",
                                            "-",
                                            "mnuDispUserList"};
    QTest::newRow("Clan") << "mnuClan"
                          << "&Clan"
                          << QStringList{"mnuCreateNewClan",
                                         "-",
                                         "mnuShowClanMembers Ctrl+N",
                                         "mnuAutoClanManage",
                                         "-",
                                         "mnuChangeChieftain",
                                         "mnuClanDisband",
                                         "mnuClanEditMotd",
                                         "mnuInviteUser",
                                         "mnuClanQuit"};
    QTest::newRow("Moderation") << "mnuModeration"
                                << "&Moderation"
                                << QStringList{"mnuModerationStatus Ctrl+S",
                                               "mnuRejoinChannel F4",
                                               "mnuViewBanned Ctrl+B",
                                               "-",
                                               "mnuBanRotation",
                                               "mnuProtectEnabled",
                                               "mnuClanBanning",
                                               "mnuClanSecurity",
                                               "mnuClientBanning",
                                               "mnuFloodBanning",
                                               "mnuIdleKicking",
                                               "mnuMassloadBanning",
                                               "mnuPhraseBanz",
                                               "mnuPingBanning",
                                               "mnuBypassSafelist",
                                               "mnuStatsBanning"};
    QTest::newRow("Window") << "mnuWindow"
                            << "&Window"
                            << QStringList{"mnuClearWindow Ctrl+W", "-", "mnuMaxRestore F11",
                                           "mnuMinimize Ctrl+F11", "mnuOptimizeMemory"};
    QTest::newRow("Help") << "mnuHelp"
                          << "&Help" << QStringList{"mnuAbout F1", "mnuReadMe"};
}

void tst_MainMenu::hasTheWholeTree() {
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QMainWindow window;
    BuildMainMenu(window);
    const QStringList menus{"mnuConnection", "mnuDisplay", "mnuClan",
                            "mnuModeration", "mnuWindow",  "mnuHelp"};
    QCOMPARE(window.menuBar()->actions().size(), menus.size());
    QAction* action = window.menuBar()->actions().at(menus.indexOf(menu));
    QCOMPARE(action->objectName(), menu);
    QCOMPARE(action->text(), caption);
    QVERIFY(window.findChild<QMenu*>(menu));
    QCOMPARE(Describe(action->menu()->actions()), items);
}

void tst_MainMenu::captionsAndVisibility() {
    QMainWindow window;
    BuildMainMenu(window);
    QCOMPARE(Item(window, "mnuUseLocalHashing")->text(), QString("Use Local Hashing (D2/W3 only)"));
    QCOMPARE(Item(window, "mnuDisplayJoinLeave")->text(),
             QString("Show &Join/Leave/Here User Events"));
    QCOMPARE(Item(window, "mnuDisplayNonSafe")->text(),
             QString("Show Database Users' Events Only"));
    QCOMPARE(Item(window, "mnuBypassSafelist")->text(), QString("Safelist Checking"));
    QCOMPARE(Item(window, "mnuCurrentConfig")->text(), QString("Current Configuration"));
    for (const char* name :
         {"mnuEditClanbans", "mnuDatabase", "mnuEditModeration", "mnuEditPhraseBans",
          "mnuEditQueueIntervals", "mnuEditUserProfile", "mnuViewBanned"}) {
        QVERIFY2(!Item(window, name)->isVisible(), name);
        Item(window, name)->setVisible(true); // as a profile load does
        QVERIFY2(Item(window, name)->isEnabled(), name);
    }
    for (const char* name : {"mnuBotFilterSpam", "mnuAutoClanManage"}) {
        QVERIFY2(!Item(window, name)->isVisible(), name);
        QVERIFY2(!Item(window, name)->isEnabled(), name);
    }
    QVERIFY(Item(window, "mnuConfiguration")->isVisible());
    QVERIFY(Item(window, "mnuClan")->isEnabled()); // enabled until a product is set
    QVERIFY(!Item(window, "mnuClanSecurity")->isCheckable());
    QVERIFY(Item(window, "mnuStatsBanning")->isCheckable());
}

void tst_MainMenu::ticksFollowSettingsNotClicks() {
    QMainWindow window;
    Settings->SetPlainText(true); // ticked before the window places the item
    BuildMainMenu(window);
    QVERIFY(Item(window, "mnuPlainText")->isChecked());
    QAction* lock = Item(window, "mnuLockWindow");
    lock->trigger();
    QVERIFY(!lock->isChecked());
    QVERIFY(!Settings->LockWindow());
    Settings->SetLockWindow(true);
    QVERIFY(lock->isChecked());
    lock->trigger();
    QVERIFY(lock->isChecked());
    Settings->SetLockWindow(false);
    QVERIFY(!lock->isChecked());
}

void tst_MainMenu::clanMenuFollowsProduct() {
    QMainWindow window;
    BuildMainMenu(window);
    QAction* clan = window.menuBar()->actions().at(2);
    Config->SetProductID("STAR");
    QVERIFY(!clan->isEnabled());
    Config->SetProductID("w3xp");
    QVERIFY(clan->isEnabled());
}

void tst_MainMenu::mainWindowHasTheMenuBar() {
    frmMain window;
    QVERIFY(window.findChild<QAction*>("mnuConnect"));
    QVERIFY(window.findChild<QMenu*>("mnuModeration"));
    Settings->SetNews(true);
    QVERIFY(window.findChild<QAction*>("mnuDisplayNews")->isChecked());
}

QTEST_MAIN(tst_MainMenu)
#include "tst_MainMenu.moc"
