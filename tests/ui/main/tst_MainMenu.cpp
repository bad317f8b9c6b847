// The menu bar: the whole tree of items in order, the items hidden until a profile load or for
// good, ticks that follow the settings and never a click, and the Clan menu following the
// product; what each item's click does, the clan items' boxes, and the shortcuts reaching their
// items from the text boxes.
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/main/WindowRecorders.h"
#include "ui/main/MainMenu.h"
#include "ui/main/SearchPane.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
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
        // The shortcut is appended only when one is set, giving entries such as "mnuConnect F2".
        if (!action->shortcut().isEmpty())
            item += " " + action->shortcut().toString();
        // Recurses into a submenu, so nested menus appear as nested brackets inside one entry.
        if (auto* sub = action->menu())
            item += " [" + Describe(sub->actions()).join(", ") + "]";
        items << item;
    }
    return items;
}

// Searches the window's whole child tree by object name. It returns null when no action has that
// name.
QAction* Item(QMainWindow& window, const char* name) {
    return window.findChild<QAction*>(name);
}

// The color is formatted as its number, giving "line:<color>:<text>". This matches the entries
// Observed produces for each chat segment.
QString Line(ChatColor color, const QString& text) {
    return QString("line:%1:").arg(color) + text;
}

// Maps a prompt icon to the word used in the expected events. Any icon not listed becomes "other",
// so an unexpected icon fails the comparison instead of matching by accident.
QString IconName(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Exclamation:
        return "exclamation";
    case PromptIcon::Question:
        return "question";
    case PromptIcon::None:
        return "none";
    default:
        return "other";
    }
}

// One string per prompt, carrying title, icon and text, so a single list comparison checks all
// three.
QString Ask(const QString& title, const QString& icon, const QString& text) {
    return "ask:" + title + ":" + icon + ":" + text;
}

// The error line that profile-bound items print when no profile is loaded. "what" names the
// refused action.
QString NullProfile(const QString& what) {
    return Line(ColorError, "Cannot " + what +
                                " for a null profile. A profile needs to be loaded in order for "
                                "this bot to function press Ctrl+O to create/load a profile.");
}

// Everything a click did, in order: boxes asked, then chat lines, then what was handed on.
QStringList Observed(const ScriptedPrompts& prompts, const ChatRecorder& chat,
                     const HandOnRecorder& handOn) {
    QStringList events;
    for (const PromptCall& call : prompts.calls)
        events << Ask(call.title, IconName(call.icon), call.text);
    // Each colored segment of a chat line becomes its own entry, so a line with several colors
    // yields several events.
    for (const ChatLine& line : chat.lines)
        for (const ChatSegment& segment : line)
            events << Line(segment.color, segment.text);
    // Hand-on entries always come last. The expected lists therefore follow this fixed grouping,
    // not the true order in which things happened.
    events << handOn.log;
    return events;
}

// Records every settings switch in enum order. The index of each value equals int(Switch), which
// the "flips" column in clickDoes relies on.
QList<bool> Switches() {
    QList<bool> values;
    for (int i = 0; i < clsSettings::SwitchCount; ++i)
        values << Settings->On(clsSettings::Switch(i));
    return values;
}

// The state a click is tried in.
enum class State { NoProfile, Profile, LoggedOn, LoggedOnWarcraftIII };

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
    void clickDoes_data();
    void clickDoes();
    void clanItemsAskThenRequest_data();
    void clanItemsAskThenRequest();
    void windowItems();
    void loadAnotherInstanceFailureIsSaid();
    void userListPaneSwitchRerunsOrHidesTheSearch();
    void shortcutsReachTheirItemsFromTheSendBox_data();
    void shortcutsReachTheirItemsFromTheSendBox();
    void ctrlASelectsAllUntilEditClanbansIsShown();

private:
    // A FreshHome for each test. init creates it and cleanup drops it.
    std::unique_ptr<FreshHome> home_;
};

// The FreshHome is created before the menu items are reset and the globals are made, so the new
// globals start in the new home.
void tst_MainMenu::init() {
    home_ = std::make_unique<FreshHome>();
    ResetMenuItems();
    CreateGlobalInstances();
    // Clears this global so a logged-on state set by an earlier test does not carry over.
    LoggedOnTick = 0;
}

void tst_MainMenu::cleanup() {
    // Tears down in the reverse order of init: the globals go first, then the home they were
    // created in.
    ResetGlobalInstances();
    home_.reset();
}

// One row per top-level menu: its object name, its caption with the & mnemonic, and the Describe
// listing of its items in order.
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
    // The bar must hold exactly six menus. The row's menu is then looked up at its position in
    // this fixed order, so a menu in the wrong place fails the name check that follows.
    QCOMPARE(window.menuBar()->actions().size(), menus.size());
    QAction* action = window.menuBar()->actions().at(menus.indexOf(menu));
    QCOMPARE(action->objectName(), menu);
    QCOMPARE(action->text(), caption);
    // The QMenu itself must carry the same object name as the action that opens it.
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
    // These items start hidden, and showing them, as a profile load does, leaves them enabled.
    for (const char* name :
         {"mnuEditClanbans", "mnuDatabase", "mnuEditModeration", "mnuEditPhraseBans",
          "mnuEditQueueIntervals", "mnuEditUserProfile", "mnuViewBanned"}) {
        QVERIFY2(!Item(window, name)->isVisible(), name);
        Item(window, name)->setVisible(true); // as a profile load does
        QVERIFY2(Item(window, name)->isEnabled(), name);
    }
    // Unlike the items above, these two are both hidden and disabled.
    for (const char* name : {"mnuBotFilterSpam", "mnuAutoClanManage"}) {
        QVERIFY2(!Item(window, name)->isVisible(), name);
        QVERIFY2(!Item(window, name)->isEnabled(), name);
    }
    QVERIFY(Item(window, "mnuConfiguration")->isVisible());
    QVERIFY(Item(window, "mnuClan")->isEnabled()); // enabled until a product is set
    // Clan security is a plain item, while stats banning carries a tick.
    QVERIFY(!Item(window, "mnuClanSecurity")->isCheckable());
    QVERIFY(Item(window, "mnuStatsBanning")->isCheckable());
}

// No profile is loaded in this test. A click therefore leaves both the tick and the setting as
// they were, and only the setter moves the tick.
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
    // Even while ticked, a click does not untick the item. The tick reflects the setting, not the
    // click.
    lock->trigger();
    QVERIFY(lock->isChecked());
    Settings->SetLockWindow(false);
    QVERIFY(!lock->isChecked());
}

void tst_MainMenu::clanMenuFollowsProduct() {
    QMainWindow window;
    BuildMainMenu(window);
    // Index 2 is the Clan menu, in the order hasTheWholeTree checks.
    QAction* clan = window.menuBar()->actions().at(2);
    Config->SetProductID("STAR");
    QVERIFY(!clan->isEnabled());
    // The lowercase product id still enables the menu.
    Config->SetProductID("w3xp");
    QVERIFY(clan->isEnabled());
}

// frmMain builds the menu bar itself, and a settings change made after construction still reaches
// its tick.
void tst_MainMenu::mainWindowHasTheMenuBar() {
    frmMain window;
    QVERIFY(window.findChild<QAction*>("mnuConnect"));
    QVERIFY(window.findChild<QMenu*>("mnuModeration"));
    Settings->SetNews(true);
    QVERIFY(window.findChild<QAction*>("mnuDisplayNews")->isChecked());
}

void tst_MainMenu::clickDoes_data() {
    using S = clsSettings::Switch;
    QTest::addColumn<QString>("item");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("flips"); // the switch the click turns over, or -1
    QTest::addColumn<QStringList>("events");
    // Each switch belongs to the loaded profile: without one, the click changes nothing and
    // says why.
    const auto flip = [](const char* item, S which, const QString& caption) {
        QTest::newRow(item) << item << State::Profile << int(which) << QStringList{};
        QTest::newRow(qPrintable(QString(item) + ", no profile"))
            << item << State::NoProfile << -1
            << QStringList{Line(ColorError, "\"" + caption +
                                                "\" was not switched: no configuration profile "
                                                "is loaded. A profile needs to be loaded in order "
                                                "for this bot to function press Ctrl+O to "
                                                "create/load a profile.")};
    };
    flip("mnuUseLocalHashing", S::LocalHashing, "Use Local Hashing (D2/W3 only)");
    flip("mnuLockWindow", S::LockWindow, "Lock Window");
    flip("mnuBotFilterFlood", S::FilterFlood, "Filter Flooding Activity");
    flip("mnuDisplayAccount", S::AccountData, "Show Account Information");
    flip("mnuDisplayNews", S::News, "Show Battle.net news");
    flip("mnuDisplayNonSafe", S::DisplayNonSafe, "Show Database Users' Events Only");
    flip("mnuDisplayJoinLeave", S::JoinLeave, "Show Join/Leave/Here User Events");
    flip("mnuPlainText", S::PlainText, "Show Plain Text");
    flip("mnuWhisperBackResponse", S::WhisperBack, "Whisper Back Responses");
    flip("mnuDispUserList", S::ListVisible, "Show User List Pane");

    // A row for an item that flips no switch. The expected events are exactly what Observed must
    // return.
    const auto row = [](const char* tag, const char* item, State state, QStringList events) {
        QTest::newRow(tag) << item << state << -1 << events;
    };
    row("database, no profile", "mnuDatabase", State::NoProfile, {NullProfile("edit database")});
    row("database", "mnuDatabase", State::Profile, {"open:database"});
    row("clanbans, no profile", "mnuEditClanbans", State::NoProfile,
        {NullProfile("edit clanbans")});
    row("clanbans", "mnuEditClanbans", State::Profile, {"open:clanbans"});
    row("phrasebans, no profile", "mnuEditPhraseBans", State::NoProfile,
        {NullProfile("edit phrasebans")});
    row("phrasebans", "mnuEditPhraseBans", State::Profile, {"open:phrasebans"});
    row("banned, no profile", "mnuViewBanned", State::NoProfile,
        {NullProfile("view banned users")});
    row("banned", "mnuViewBanned", State::Profile, {"open:banned"});
    // The ranks view opens even without a profile.
    row("ranks", "mnuViewRanks", State::NoProfile, {"open:ranks"});
    // Editing the bot's profile needs a logged-on window. With only a profile, the click asks a
    // question with the exclamation icon instead.
    row("bot profile, logged off", "mnuEditUserProfile", State::Profile,
        {Ask("Quorvanel", "exclamation",
             "You cannot edit your profile when you are not logged in to Battle.Net!")});
    row("bot profile", "mnuEditUserProfile", State::LoggedOn, {"open:botprofile"});
    // When logged off, creating a clan produces no prompt, chat line or hand-on at all. The two
    // rows that follow do the same.
    row("new clan, logged off", "mnuCreateNewClan", State::Profile, {});
    // When logged on with a product other than WAR3, the click prints an error instead of opening
    // the clan creator.
    row("new clan, StarCraft", "mnuCreateNewClan", State::LoggedOn,
        {Line(ColorError, "[BNET] Cannot create a clan, you must be on a WarCraft III product.")});
    row("new clan", "mnuCreateNewClan", State::LoggedOnWarcraftIII, {"open:clancreator"});
    row("chieftain, logged off", "mnuChangeChieftain", State::Profile, {});
    row("invite, logged off", "mnuInviteUser", State::Profile, {});
    row("disband, logged off", "mnuClanDisband", State::Profile,
        {Ask("Quorvanel", "exclamation",
             "You cannot disband your clan when you are not logged in to Battle.Net!")});
    row("motd, logged off", "mnuClanEditMotd", State::Profile,
        {Ask("Quorvanel", "exclamation",
             "You cannot change the MOTD when you are not logged in to Battle.Net!")});
    row("quit, logged off", "mnuClanQuit", State::Profile,
        {Ask("Quorvanel", "exclamation",
             "You cannot leave a clan when you are not logged in to Battle.Net!")});
    row("optimize", "mnuOptimizeMemory", State::NoProfile,
        {Line(ColorStatus, "Optimized memory usage by minimizing and restoring the window.")});
    // The hand-on only records the start. The started path is checked against the application's
    // directory at the end of clickDoes.
    row("another instance", "mnuLoadAnotherBot", State::NoProfile, {"shell:start:Quorvanel"});
    row("rank file", "mnuOpenDBCfg", State::NoProfile, {"shell:open:Database Config.ini"});
    row("readme", "mnuReadMe", State::NoProfile, {"shell:open:ReadMe.html"});
}

void tst_MainMenu::clickDoes() {
    QFETCH(QString, item);
    QFETCH(State, state);
    QFETCH(int, flips);
    QFETCH(QStringList, events);
    frmMain window;
    HandOnRecorder handOn;
    // Profile, product and logged-on state are set before the click so the item sees the row's
    // state. Any state other than LoggedOnWarcraftIII gets "STAR".
    if (state != State::NoProfile)
        Config->SetProfile("Test");
    Config->SetProductID(state == State::LoggedOnWarcraftIII ? "WAR3" : "STAR");
    // Held in an optional so the logged-on state lasts for the rest of the test, and only in the
    // two logged-on states.
    std::optional<LoggedOnWindow> loggedOn;
    if (state == State::LoggedOn || state == State::LoggedOnWarcraftIII)
        loggedOn.emplace(window, 1);
    // The recorders are created before the click so they capture everything it does.
    ScriptedPrompts prompts;
    ChatRecorder chat;
    // A snapshot taken before the click. Every switch the row does not name must keep this value.
    const QList<bool> before = Switches();

    QAction* action = MenuItem(item);
    action->trigger();

    QCOMPARE(Observed(prompts, chat, handOn), events);
    QList<bool> expected = before;
    // When the row names a switch, only that one is expected to turn over, and the item's tick
    // must equal its new value.
    if (flips >= 0) {
        expected[flips] = !expected[flips];
        QCOMPARE(action->isChecked(), expected[flips]);
    }
    QCOMPARE(Switches(), expected);
    // Both checks require a path in the application's own directory, not a bare file name.
    if (item == "mnuLoadAnotherBot")
        QCOMPARE(handOn.startedPaths,
                 QStringList{QCoreApplication::applicationDirPath() + "/Quorvanel"});
    if (item == "mnuReadMe")
        QCOMPARE(handOn.openedPaths,
                 QStringList{QCoreApplication::applicationDirPath() + "/ReadMe.html"});
}

void tst_MainMenu::clanItemsAskThenRequest_data() {
    QTest::addColumn<QString>("item");
    // Inputs answer the text prompts in order, and nullopt stands for Cancel. Answers reply to the
    // Yes/No questions. An empty list means Enter, which takes the question's default.
    QTest::addColumn<QList<std::optional<QString>>>("inputs");
    QTest::addColumn<QList<PromptAnswer>>("answers");
    QTest::addColumn<QStringList>("events");
    using Inputs = QList<std::optional<QString>>;
    using Answers = QList<PromptAnswer>;
    const QString askChief = Ask("Quorvanel", "none", "Enter name of new chieftain:");
    const QString sureChief = Ask("Change Chieftain?", "question",
                                  "Are you sure you want to change the clan's chieftain to Bob?");
    QTest::newRow("chieftain cancelled")
        << "mnuChangeChieftain" << Inputs{std::nullopt} << Answers{} << QStringList{askChief};
    // An empty chieftain name stops before the confirmation question, just as Cancel does.
    QTest::newRow("chieftain empty")
        << "mnuChangeChieftain" << Inputs{QString()} << Answers{} << QStringList{askChief};
    QTest::newRow("chieftain, No") << "mnuChangeChieftain" << Inputs{"Bob"}
                                   << Answers{PromptAnswer::No} << QStringList{askChief, sureChief};
    QTest::newRow("chieftain, Yes")
        << "mnuChangeChieftain" << Inputs{"Bob"} << Answers{PromptAnswer::Yes}
        << QStringList{askChief, sureChief, "clan:chieftain Bob"};
    // Enter gives the question's default, which hands nothing over.
    QTest::newRow("chieftain, Enter")
        << "mnuChangeChieftain" << Inputs{"Bob"} << Answers{} << QStringList{askChief, sureChief};
    const QString sureDisband =
        Ask("Quorvanel", "exclamation", "Are you sure you want to disband the Clan?");
    QTest::newRow("disband, No") << "mnuClanDisband" << Inputs{} << Answers{PromptAnswer::No}
                                 << QStringList{sureDisband};
    QTest::newRow("disband, Yes") << "mnuClanDisband" << Inputs{} << Answers{PromptAnswer::Yes}
                                  << QStringList{sureDisband, "clan:disband"};
    QTest::newRow("disband, Enter")
        << "mnuClanDisband" << Inputs{} << Answers{} << QStringList{sureDisband};
    const QString askMotd = Ask("Clan MOTD", "none", "Enter new clan motd:");
    QTest::newRow("motd cancelled")
        << "mnuClanEditMotd" << Inputs{std::nullopt} << Answers{} << QStringList{askMotd};
    // An empty MOTD is still handed on as "clan:motd " with its trailing space. An empty
    // invitation, by contrast, hands nothing on.
    QTest::newRow("motd empty") << "mnuClanEditMotd" << Inputs{QString()} << Answers{}
                                << QStringList{askMotd, "clan:motd "};
    // A 300-character MOTD is handed on unchanged.
    const QString longMotd = QString(300, 'm');
    QTest::newRow("motd passed whole") << "mnuClanEditMotd" << Inputs{longMotd} << Answers{}
                                       << QStringList{askMotd, "clan:motd " + longMotd};
    const QString askInvite = Ask("Clan Invitation", "none", "User to invite:");
    QTest::newRow("invite empty") << "mnuInviteUser" << Inputs{QString()} << Answers{}
                                  << QStringList{askInvite};
    QTest::newRow("invite") << "mnuInviteUser" << Inputs{"Carol"} << Answers{}
                            << QStringList{askInvite, "clan:invite Carol"};
    const QString sureQuit =
        Ask("Quorvanel", "exclamation", "Are you sure you want to quit the Clan?");
    QTest::newRow("quit, No") << "mnuClanQuit" << Inputs{} << Answers{PromptAnswer::No}
                              << QStringList{sureQuit};
    QTest::newRow("quit, Yes") << "mnuClanQuit" << Inputs{} << Answers{PromptAnswer::Yes}
                               << QStringList{sureQuit, "clan:leave"};
    QTest::newRow("quit, Enter") << "mnuClanQuit" << Inputs{} << Answers{} << QStringList{sureQuit};
}

void tst_MainMenu::clanItemsAskThenRequest() {
    QFETCH(QString, item);
    QFETCH(QList<std::optional<QString>>, inputs);
    QFETCH(QList<PromptAnswer>, answers);
    QFETCH(QStringList, events);
    frmMain window;
    HandOnRecorder handOn;
    Config->SetProfile("Test");
    Config->SetProductID("W3XP");
    // A logged-on window with a profile and product "W3XP", so every clan item gets past its state
    // checks to its prompts.
    LoggedOnWindow loggedOn(window, 2);
    ScriptedPrompts prompts;
    prompts.inputs = inputs;
    prompts.answers = answers;
    ChatRecorder chat;
    MenuItem(item)->trigger();
    QCOMPARE(Observed(prompts, chat, handOn), events);
}

void tst_MainMenu::windowItems() {
    frmMain window;
    window.show();
    // The window is given some text first, so an empty box afterwards proves that the clear took
    // effect.
    window.rtbMain->AppendChatLine({{ColorInfo, "some text"}});
    MenuItem("mnuClearWindow")->trigger();
    QVERIFY(window.rtbMain->toPlainText().isEmpty());

    // Each click toggles the maximized state, so two clicks return the window to its earlier
    // state.
    MenuItem("mnuMaxRestore")->trigger();
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    MenuItem("mnuMaxRestore")->trigger();
    QVERIFY(!(window.windowState() & Qt::WindowMaximized));

    // The clan pane comes over the channel pane and goes again; the layout stays.
    const QRect chatPane = window.rtbMain->geometry();
    MenuItem("mnuShowClanMembers")->trigger();
    QVERIFY(window.lvClan->isVisible());
    // The last child is drawn on top, so the clan pane is raised above its siblings.
    QCOMPARE(window.lvClan->parentWidget()->children().last(), window.lvClan);
    MenuItem("mnuShowClanMembers")->trigger();
    QVERIFY(!window.lvClan->isVisible());
    QCOMPARE(window.rtbMain->geometry(), chatPane);
}

void tst_MainMenu::loadAnotherInstanceFailureIsSaid() {
    frmMain window;
    HandOnRecorder handOn;
    // The recorded start is made to fail, so the item must report the failure as a single error
    // line naming the program it tried to start.
    handOn.startSucceeds = false;
    ChatRecorder chat;
    MenuItem("mnuLoadAnotherBot")->trigger();
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY(chat.Texts()[0].contains("Quorvanel"));
}

void tst_MainMenu::userListPaneSwitchRerunsOrHidesTheSearch() {
    frmMain window;
    window.show();
    Config->SetProfile("Test");
    Settings->SetListVisible(true);
    // A search matching nobody shows the fail picture, so the search is running before the switch
    // is flipped.
    window.txtSearch->setText("nobody");
    QVERIFY(window.picFail->isVisible());
    // Switching the pane off hides the user list together with the search list and both search
    // pictures.
    MenuItem("mnuDispUserList")->trigger();
    QVERIFY(!Settings->ListVisible());
    for (QWidget* hidden :
         QList<QWidget*>{window.lvSearch, window.picSearch, window.picFail, window.lvUsers})
        QVERIFY(hidden->isHidden());
    // Switching the pane back on runs the search again, so the fail picture returns without the
    // text being retyped.
    MenuItem("mnuDispUserList")->trigger();
    QVERIFY(window.lvSearch->isVisible());
    QVERIFY(window.picFail->isVisible());
}

void tst_MainMenu::shortcutsReachTheirItemsFromTheSendBox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");
    // Effects starting with "open:" must be the only hand-on entry. The other effects are checked
    // one by one in the test.
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << "open:clanbans";
    QTest::newRow("Ctrl+D") << int(Qt::Key_D) << "open:database";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << "open:phrasebans";
    QTest::newRow("Ctrl+B") << int(Qt::Key_B) << "open:banned";
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << "open:ranks";
    QTest::newRow("Ctrl+L") << int(Qt::Key_L) << "LockWindow";
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << "cleared";
    // The status shortcut must print exactly 40 chat lines.
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << "status";
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << "clan pane";
}

void tst_MainMenu::shortcutsReachTheirItemsFromTheSendBox() {
    QFETCH(int, key);
    QFETCH(QString, effect);
    frmMain window;
    HandOnRecorder handOn;
    Config->SetProfile("Test");
    window.LoadConfigurationProfile(false); // shows the items that need a profile
    Config->SetProductID("W3XP");           // enables the Clan menu
    window.show();
    window.activateWindow();
    // The window must be active so the key press reaches the send box that has focus.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.cmbSend->setFocus();
    window.cmbSend->setEditText("typed text");
    window.rtbMain->AppendChatLine({{ColorInfo, "some text"}});
    ChatRecorder chat;

    // The key is sent to the send box itself, so the shortcut has to reach its menu item from a
    // focused text box.
    QTest::keyClick(window.cmbSend, Qt::Key(key), Qt::ControlModifier);

    if (effect.startsWith("open:"))
        QCOMPARE(handOn.log, QStringList{effect});
    else if (effect == "LockWindow")
        QVERIFY(Settings->LockWindow());
    else if (effect == "cleared")
        QVERIFY(window.rtbMain->toPlainText().isEmpty());
    else if (effect == "status")
        QCOMPARE(chat.lines.size(), 40);
    else if (effect == "clan pane")
        QVERIFY(window.lvClan->isVisible());
    // The shortcut must leave the typed text in the box unchanged.
    QCOMPARE(window.cmbSend->currentText(), QString("typed text"));
}

// With no profile loaded, Edit Clanbans stays hidden, so Ctrl+A does the line edit's own
// select-all and hands nothing on.
void tst_MainMenu::ctrlASelectsAllUntilEditClanbansIsShown() {
    frmMain window;
    HandOnRecorder handOn;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.cmbSend->setFocus();
    window.cmbSend->setEditText("typed text");
    // The text is deselected first, so the full selection afterwards can only come from Ctrl+A.
    window.cmbSend->lineEdit()->deselect();
    QTest::keyClick(window.cmbSend, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window.cmbSend->lineEdit()->selectedText(), QString("typed text"));
    QVERIFY(handOn.log.isEmpty());
}

QTEST_MAIN(tst_MainMenu)
#include "tst_MainMenu.moc"
