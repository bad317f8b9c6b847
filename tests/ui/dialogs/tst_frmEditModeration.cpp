// The moderation settings dialog: the page it opens on and the window's size for each page,
// the setting behind every box and option, Check/Uncheck All, what each Save stores and sweeps
// in the channel, and a Save the store cannot take.
#include "channel/ChannelUsers.h"
#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/SettingSweeps.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SettingsActions.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/StoreFaults.h"
#include "ui/dialogs/Twips.h"
#include "ui/dialogs/frmEditModeration.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;
using Switch = clsSettings::Switch;

// Registers Switch with Qt's meta-type system so a data column can carry it through
// addColumn<Switch> and QFETCH.
Q_DECLARE_METATYPE(clsSettings::Switch)

namespace {

// Pairs the object name of a checkbox in the dialog with the clsSettings switch that the box both
// shows when it opens and stores on Save.
struct BoundBox {
    const char* name;
    Switch which;
};

// Lists every box the tests treat as bound to exactly one switch. It serves as the list of data
// rows and also as the set checked so that no other box follows a switch. A name the dialog lacks
// makes Box return null, and the test then crashes when it dereferences it.
const BoundBox BoundBoxes[] = {
    {"chkBanRotation", Switch::BanRotation},
    {"chkClientBans", Switch::ClientBanning},
    {"chkClientSTAR", Switch::ClientSTAR},
    {"chkClientSEXP", Switch::ClientSEXP},
    {"chkClientD2DV", Switch::ClientD2DV},
    {"chkClientD2XP", Switch::ClientD2XP},
    {"chkClientW2BN", Switch::ClientW2BN},
    {"chkClientWAR3", Switch::ClientWAR3},
    {"chkClientW3XP", Switch::ClientW3XP},
    {"chkClientSQ", Switch::BanSquelched},
    {"chkClanOutsider", Switch::OutsiderClanBan},
    {"chkMassloadBans", Switch::MassloadBanning},
    {"chkMassJoin", Switch::MassloadJoins},
    {"chkMassNum", Switch::MassloadNumbers},
    {"chkFloodBanning", Switch::FloodBanning},
    {"chkFloodSpam", Switch::SpamFloodBanning},
    {"chkIdleKicking", Switch::IdleKicking},
    {"chkPingBanning", Switch::PingBanning},
    {"chkPing0", Switch::Ping0},
    {"chkPing1", Switch::Ping1},
    {"chkPing300", Switch::Ping300},
    {"chkPing500", Switch::Ping500},
    {"chkPingPlug", Switch::PingUDP},
    {"chkPhraseBans", Switch::PhraseBanning},
    {"chkClanBans", Switch::ClanBanning},
    {"chkStatsBans", Switch::StatsBanning},
    {"chkStatsSTAR", Switch::StatsSTAR},
    {"chkStatsSEXP", Switch::StatsSEXP},
    {"chkStatsW2BN", Switch::StatsW2BN},
    {"chkStatsD2DV", Switch::StatsD2DV},
    {"chkStatsD2XP", Switch::StatsD2XP},
    {"chkStatsWAR3", Switch::StatsWAR3},
    {"chkStatsW3XP", Switch::StatsW3XP},
    {"chkChannelLock", Switch::LockDown},
    {"chkSafelist", Switch::ByPassSafelist},
};

// findChild returns null when no QCheckBox has that object name. Callers dereference the result
// directly, so they must pass only names the dialog has.
QCheckBox* Box(frmEditModeration& dialog, const char* name) {
    return dialog.findChild<QCheckBox*>(name);
}

// Ticks the named radio button without a null check, so the name must exist in the dialog.
void Choose(frmEditModeration& dialog, const char* option) {
    dialog.findChild<QRadioButton*>(option)->setChecked(true);
}

// Sets both the join tick and the last-activity tick to lastActivity, so idle time against the
// test clock is now minus that value. For example, now - 20 * 60000 is 20 minutes idle.
ChannelUser User(const QString& name, const QString& statstring, qint64 lastActivity) {
    ChannelUser user;
    user.Name = user.FullName = name;
    user.Statstring = statstring;
    user.JoinTick = user.LastActivityTick = lastActivity;
    return user;
}

} // namespace

// Every slot runs between init and cleanup. Each one gets a fresh home, its own clock and newly
// created global instances.
class tst_frmEditModeration : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnItsPage_data();
    void opensOnItsPage();
    void tabFollowsWhatIsShown_data();
    void tabFollowsWhatIsShown();
    void everyBoxShowsAndStoresItsOwnSetting_data();
    void everyBoxShowsAndStoresItsOwnSetting();
    void numbersAndOptions_data();
    void numbersAndOptions();
    void checkAllSetsTheEightClientBoxes();
    void boxesWithoutSetting();
    void saveSweepsWithTheValuesItStores();
    void everySaveSweepsAgain();
    void clientBansOnlyWhileClientBanningIsOn_data();
    void clientBansOnlyWhileClientBanningIsOn();
    void saveTheStoreCannotTakeChangesNothing_data();
    void saveTheStoreCannotTakeChangesNothing();
    void saveWithoutProfileChangesNothing();

private:
    // home_ and clock_ are owned per test and released in cleanup, clock first and home last.
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
};

// Rebuilds the state every test runs against: empty menus, queue and channel, a default queue
// settings object, installed setting sweeps, new globals with profile "Main", and cleared bot
// flags. Tests that expect bans set the flags to FlagOperator themselves.
void tst_frmEditModeration::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    ResetMenuItems();
    ResetQueueState();
    ClearChannelUsers();
    // Static, so the address handed over here stays valid after init returns, until cleanup passes
    // nullptr.
    static const ProfileQueueSettings queueSettings;
    SetQueueSettings(&queueSettings);
    InstallSettingSweeps();
    CreateGlobalInstances();
    Config->SetProfile("Main");
    BotFlags = 0;
}

// Undoes init. The installed settings actions are replaced by an empty SettingsActions, and the
// clock and home are released last.
void tst_frmEditModeration::cleanup() {
    InstalledSettingsActions() = SettingsActions{};
    SetQueueSettings(nullptr);
    ClearChannelUsers();
    BotFlags = 0;
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

// Columns are the mode passed to the constructor, the page the list should show, the only group
// box expected to be visible, and that box's height in twips. An empty name, an unknown name and a
// wrong-case name all open on Ban Rotation in fr0, so a page is chosen only by an exact,
// case-sensitive match.
void tst_frmEditModeration::opensOnItsPage_data() {
    QTest::addColumn<QString>("modMode");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("frameHeight");

    QTest::newRow("first page") << ""
                                << "Ban Rotation"
                                << "fr0" << 1935;
    QTest::newRow("no such page") << "Nonsense"
                                  << "Ban Rotation"
                                  << "fr0" << 1935;
    QTest::newRow("letter case counts") << "client banning"
                                        << "Ban Rotation"
                                        << "fr0" << 1935;
    // The frame numbers do not follow the list's order. Client Banning, for example, is fifth in
    // the list but uses fr1.
    const struct {
        const char* page;
        int frame;
        int height;
    } pages[] = {
        {"Ban Rotation", 0, 1935},  {"Channel Lockdown", 10, 1455},  {"Clan Banning", 8, 1695},
        {"Clan Security", 2, 1575}, {"Client Banning", 1, 4335},     {"Flood Banning", 4, 3975},
        {"Idle Kicking", 5, 2895},  {"Massload Banning", 3, 1935},   {"Phrase Banning", 7, 1695},
        {"Ping Banning", 6, 3015},  {"Safelist Checking", 11, 1215}, {"Stats Banning", 9, 3735},
    };
    // Each row is named after its page and opens the dialog with that same name.
    for (const auto& p : pages)
        QTest::newRow(p.page) << p.page << p.page << QString("fr%1").arg(p.frame) << p.height;
}

void tst_frmEditModeration::opensOnItsPage() {
    QFETCH(QString, modMode);
    QFETCH(QString, page);
    QFETCH(QString, frame);
    QFETCH(int, frameHeight);
    // The dialog is never shown here, so only its construction decides the page and the sizes.
    frmEditModeration dialog(modMode);
    QCOMPARE(dialog.windowTitle(), QString("Quorvanel - Moderation Settings"));
    QCOMPARE(dialog.cboOption->currentText(), page);
    // The list's items are compared with a sorted copy, so they must already be in the ascending
    // order that QStringList::sort gives.
    QStringList items;
    for (int i = 0; i < dialog.cboOption->count(); ++i)
        items << dialog.cboOption->itemText(i);
    QStringList sorted = items;
    sorted.sort();
    QCOMPARE(items, sorted);
    QCOMPARE(items.size(), 12);
    QStringList shown;
    // The dialog is not shown, so isVisible would be false for every frame; isVisibleTo(&dialog)
    // checks visibility relative to the dialog instead.
    for (QGroupBox* f : dialog.fr)
        if (f->isVisibleTo(&dialog))
            shown << f->objectName();
    QCOMPARE(shown, QStringList{frame});
    QCOMPARE(dialog.findChild<QGroupBox*>(frame)->toolTip(), page);
    // Worked example for Client Banning (4335 twips): HeightTwips is 5845, Save sits at 4895 twips
    // converted to pixels, and the widget's height is 5845 minus CaptionAndBordersTwips,
    // converted.
    QCOMPARE(dialog.HeightTwips(), frameHeight + 1510);
    QCOMPARE(dialog.cmdSave->y(), TwipsToPixels(frameHeight + 560));
    QCOMPARE(dialog.height(), TwipsToPixels(frameHeight + 1510 - CaptionAndBordersTwips));
}

// One row for each of the twelve pages, opened by name.
void tst_frmEditModeration::tabFollowsWhatIsShown_data() {
    QTest::addColumn<QString>("page");
    for (const char* page :
         {"Ban Rotation", "Channel Lockdown", "Clan Banning", "Clan Security", "Client Banning",
          "Flood Banning", "Idle Kicking", "Massload Banning", "Phrase Banning", "Ping Banning",
          "Safelist Checking", "Stats Banning"})
        QTest::newRow(page) << QString(page);
}

// From the page list, Tab goes through the shown page's controls, then to Save, and back to
// the list.
void tst_frmEditModeration::tabFollowsWhatIsShown() {
    QFETCH(QString, page);
    frmEditModeration dialog(page);
    // The window is shown and activated so that keyboard focus and Tab work. qWaitForWindowActive
    // fails the test if the window never becomes active.
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Now that the dialog is shown, isVisible holds for exactly the one page frame on display, and
    // the last match found is kept.
    QWidget* shownPage = nullptr;
    for (QGroupBox* f : dialog.fr)
        if (f->isVisible())
            shownPage = f;
    dialog.cboOption->setFocus();
    QList<QWidget*> walked;
    // Because && binds tighter than ||, the loop runs at least once and stops when focus returns
    // to the list, or after 40 presses. A tab order that never returns ends the loop, and the
    // comparisons below then fail.
    for (int step = 0;
         step < 40 && QApplication::focusWidget() != dialog.cboOption || walked.isEmpty(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    // The last two stops are Save and then the list again, so Save is the final control before
    // focus wraps around.
    QCOMPARE(walked.takeLast(), dialog.cboOption);
    QCOMPARE(walked.takeLast(), dialog.cmdSave);
    // At least one control on the page must come before Save, and every such stop must lie inside
    // the shown frame. Tab must therefore skip the controls of hidden frames.
    QVERIFY(!walked.isEmpty());
    for (QWidget* control : walked)
        QVERIFY2(shownPage->isAncestorOf(control), qPrintable(control->objectName()));
}

// One row per bound box, carrying its name and its switch.
void tst_frmEditModeration::everyBoxShowsAndStoresItsOwnSetting_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<Switch>("which");
    for (const BoundBox& b : BoundBoxes)
        QTest::newRow(b.name) << QString(b.name) << b.which;
}

void tst_frmEditModeration::everyBoxShowsAndStoresItsOwnSetting() {
    QFETCH(QString, box);
    QFETCH(Switch, which);
    // Only this row's switch is on when the first dialog opens.
    Settings->Set(which, true);
    {
        // The block destroys the first dialog before Settings is replaced below.
        frmEditModeration dialog("");
        // Every other bound box must be unticked, so each box reads its own switch and no other.
        for (const BoundBox& b : BoundBoxes)
            QVERIFY2(Box(dialog, b.name)->isChecked() == (b.name == box), b.name);
    }
    // A new clsSettings object replaces the one whose switch was set above, so the storing half
    // starts from its initial values.
    Settings = std::make_unique<clsSettings>();
    frmEditModeration dialog("");
    // toLatin1 yields a QByteArray, which converts to the const char* that Box takes.
    Box(dialog, box.toLatin1())->setChecked(true);
    dialog.cmdSave_Click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // After Save, only the switch behind the ticked box is on. Each box therefore stores its own
    // switch and writes the unticked boxes as off.
    for (const BoundBox& b : BoundBoxes)
        QVERIFY2(Settings->On(b.which) == (b.which == which), b.name);
}

// Each row gives the stored capacity, sensitivity and idle mode, what the dialog should show for
// them, a text typed into the limit, and the capacity that text stores. Traced: a capacity of -40
// shows "40", and sensitivity 9 with idle mode -1 show the middle options. Typing "12.5" stores
// 12, "13.5" stores 14, "abc" stores 0, and " -25 users" stores -25.
void tst_frmEditModeration::numbersAndOptions_data() {
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("sensitivity");
    QTest::addColumn<int>("idleMode");
    QTest::addColumn<QString>("shownCapacity");
    QTest::addColumn<QString>("floodOption");
    QTest::addColumn<QString>("idleOption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("storedCapacity");

    QTest::newRow("lowest") << 40 << 0 << 0 << "40"
                            << "optFloodLow"
                            << "optIdle15"
                            << "12.5" << 12;
    QTest::newRow("middle") << -40 << 1 << 1 << "40"
                            << "optFloodNorm"
                            << "optIdle30"
                            << "13.5" << 14;
    QTest::newRow("highest") << 0 << 2 << 2 << "0"
                             << "optFloodHi"
                             << "optIdle60"
                             << "abc" << 0;
    QTest::newRow("out of range") << 7 << 9 << -1 << "7"
                                  << "optFloodNorm"
                                  << "optIdle30"
                                  << " -25 users" << -25;
}

void tst_frmEditModeration::numbersAndOptions() {
    QFETCH(int, capacity);
    QFETCH(int, sensitivity);
    QFETCH(int, idleMode);
    QFETCH(QString, shownCapacity);
    QFETCH(QString, floodOption);
    QFETCH(QString, idleOption);
    QFETCH(QString, typed);
    QFETCH(int, storedCapacity);
    Settings->SetBanRotationCapacity(capacity);
    Settings->SetFloodSensitivity(sensitivity);
    Settings->SetIdleTimeMode(idleMode);
    frmEditModeration dialog("");
    auto* limit = dialog.findChild<QLineEdit*>("txtBanLimit");
    QCOMPARE(limit->text(), shownCapacity);
    QVERIFY(dialog.findChild<QRadioButton*>(floodOption)->isChecked());
    QVERIFY(dialog.findChild<QRadioButton*>(idleOption)->isChecked());

    // Only the limit text changes; the options are saved as they were shown.
    limit->setText(typed);
    dialog.cmdSave_Click();
    QCOMPARE(Settings->BanRotationCapacity(), storedCapacity);
    // The stored value is the index of the ticked option: Low or 15 is 0, Norm or 30 is 1, Hi or
    // 60 is 2. The out-of-range row therefore stores 1 for both after Save.
    const QStringList flood{"optFloodLow", "optFloodNorm", "optFloodHi"};
    const QStringList idle{"optIdle15", "optIdle30", "optIdle60"};
    QCOMPARE(Settings->FloodSensitivity(), int(flood.indexOf(floodOption)));
    QCOMPARE(Settings->IdleTimeMode(), int(idle.indexOf(idleOption)));
}

void tst_frmEditModeration::checkAllSetsTheEightClientBoxes() {
    frmEditModeration dialog("Client Banning");
    auto* all = Box(dialog, "chkAllClients");
    QVERIFY(!all->isChecked());
    const char* const clients[] = {"chkClientSTAR", "chkClientSEXP", "chkClientD2DV",
                                   "chkClientD2XP", "chkClientW2BN", "chkClientWAR3",
                                   "chkClientW3XP", "chkClientSQ"};
    // A mouse click near the box's left edge, at mid-height, toggles it as a user would. A second
    // click at the same spot clears the eight boxes again.
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(4, all->height() / 2));
    for (const char* name : clients)
        QVERIFY2(Box(dialog, name)->isChecked(), name);
    // The client-banning switch is not one of the eight and stays unticked.
    QVERIFY(!Box(dialog, "chkClientBans")->isChecked());
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(4, all->height() / 2));
    for (const char* name : clients)
        QVERIFY2(!Box(dialog, name)->isChecked(), name);
    QVERIFY(!Settings->ClientSTAR()); // nothing stored until Save
}

// Clan Security has a box bound to no setting. Ticking it and saving turns on no bound switch, and
// a new dialog shows it unticked again.
void tst_frmEditModeration::boxesWithoutSetting() {
    frmEditModeration dialog("Clan Security");
    auto* security = Box(dialog, "chkClanSecurity");
    QVERIFY(!security->isChecked());
    security->setChecked(true);
    QVERIFY(!Box(dialog, "chkLockdownIgnore")->isEnabled());
    dialog.cmdSave_Click();
    for (const BoundBox& b : BoundBoxes)
        QVERIFY2(!Settings->On(b.which), b.name);
    frmEditModeration again("Clan Security");
    QVERIFY(!Box(again, "chkClanSecurity")->isChecked());

    // A capacity beyond 32 bits is refused before anything is stored.
    ScriptedPrompts prompts;
    Box(again, "chkBanRotation")->setChecked(true);
    // 99999999999 is larger than 2147483647, the largest 32-bit signed value.
    again.findChild<QLineEdit*>("txtBanLimit")->setText("99999999999");
    again.cmdSave_Click();
    // Exactly one refusal prompt appears. The ticked Ban Rotation box is not stored, and the
    // dialog is not accepted.
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls[0].title, QString("Unable to Save!"));
    QVERIFY(!Settings->BanRotation());
    QVERIFY(again.result() != QDialog::Accepted);
}

// Unticking a client and Save bans none of its users; changing 15 to 60 minutes and Save kicks
// nobody idle for 20.
void tst_frmEditModeration::saveSweepsWithTheValuesItStores() {
    // Starting state: client banning and STAR are on, idle kicking is on, and idle mode 0 is the
    // 15-minute option.
    Settings->SetClientBanning(true);
    Settings->SetClientSTAR(true);
    Settings->SetIdleTimeMode(0);
    Settings->SetIdleKicking(true);
    // Advances the clock by 3600000 ms (one hour), more than the 20 minutes (1200000 ms)
    // subtracted for the idle user below.
    clock_->Advance(3600000);
    const qint64 now = GetTickCount();
    // Starry has just been active under the statstring the STAR ban matches. Idler has been idle
    // for 20 minutes under a statstring that no ticked client bans, as the queue expected at the
    // end shows.
    AddChannelUser(User("Starry", "RATS 0 0", now));
    AddChannelUser(User("Idler", "PXES 0 0", now - 20 * 60000));
    // Tests that expect a ban or kick run with the operator flag set.
    BotFlags = FlagOperator;

    frmEditModeration dialog("Client Banning");
    Box(dialog, "chkClientSTAR")->setChecked(false);
    Choose(dialog, "optIdle60");
    dialog.cmdSave_Click();
    // Nothing is queued: STAR was unticked, and 20 idle minutes is below the 60 now stored.
    QCOMPARE(Queue().OutgoingQueue, QStringList());
    QVERIFY(!Settings->ClientSTAR());
    QCOMPARE(Settings->IdleTimeMode(), 2);

    // The same Save with the client ticked and 15 minutes does sweep both.
    frmEditModeration again("Client Banning");
    Box(again, "chkClientSTAR")->setChecked(true);
    Choose(again, "optIdle15");
    again.cmdSave_Click();
    // With STAR ticked and 15 minutes, the ban is queued before the kick.
    QCOMPARE(Queue().OutgoingQueue,
             QStringList({"/ban Starry ClientBan: STAR", "/kick Idler Idle (15 min)"}));
}

void tst_frmEditModeration::everySaveSweepsAgain() {
    // Advances the clock so that Amy's activity tick comes after its starting value.
    clock_->Advance(1000);
    AddChannelUser(User("Amy", "RATS 0 0", GetTickCount()));
    BotFlags = FlagOperator;
    {
        frmEditModeration dialog("Channel Lockdown");
        Box(dialog, "chkChannelLock")->setChecked(true);
        dialog.cmdSave_Click();
    }
    // Turning lockdown on ticks the protect menu item and bans the one user present.
    QVERIFY(MenuTick("mnuProtectEnabled"));
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Amy LockDown"});
    frmEditModeration unchanged("");
    // A Save with nothing changed adds no second copy while the ban is still queued. After
    // ClearQueue, the same unchanged Save queues it again, so every Save sweeps.
    unchanged.cmdSave_Click();
    QCOMPARE(Queue().OutgoingQueue.size(), 1); // queued once, not twice
    ClearQueue();
    frmEditModeration again("");
    again.cmdSave_Click();
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Amy LockDown"});
}

// Columns are the page Save is made from, the client-banning switch before opening, and whether
// its box is ticked.
void tst_frmEditModeration::clientBansOnlyWhileClientBanningIsOn_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("off, Save from another page") << "Flood Banning" << false << false;
    QTest::newRow("switched off") << "Client Banning" << true << false;
    QTest::newRow("switched on") << "Client Banning" << false << true;
    QTest::newRow("stays on") << "Ban Rotation" << true << true;
}

// The product stays ticked throughout; its users are banned only while client banning is on.
void tst_frmEditModeration::clientBansOnlyWhileClientBanningIsOn() {
    QFETCH(QString, page);
    QFETCH(bool, wasOn);
    QFETCH(bool, ticked);
    // STAR is stored on, so the dialog opens with the STAR box ticked.
    Settings->SetClientSTAR(true);
    Settings->SetClientBanning(wasOn);
    clock_->Advance(1000);
    AddChannelUser(User("Starry", "RATS 0 0", GetTickCount()));
    BotFlags = FlagOperator;
    // The client-banning box is found whatever page is shown, so a Save made from another page
    // still stores and sweeps it.
    frmEditModeration dialog(page);
    Box(dialog, "chkClientBans")->setChecked(ticked);
    dialog.cmdSave_Click();
    // The switch follows the box. The ban is queued only when the box is ticked, including the
    // "stays on" row saved from Ban Rotation.
    QCOMPARE(Settings->ClientBanning(), ticked);
    QCOMPARE(Queue().OutgoingQueue,
             ticked ? QStringList{"/ban Starry ClientBan: STAR"} : QStringList());
}

// Each row hands StoreFault a value name. In the second row the store fails at SpamFlood, which
// the row calls the last value, so the test covers a failure that comes after the other values.
void tst_frmEditModeration::saveTheStoreCannotTakeChangesNothing_data() {
    QTest::addColumn<QString>("failingValue");
    QTest::newRow("disk full") << "";
    QTest::newRow("store fails at the last value") << "SpamFlood";
}

// Refused by the store, a Save says so and keeps the window open; the settings in memory, the
// menu ticks and the store stay as they were, and nothing is swept. Taken, it stores and sweeps.
void tst_frmEditModeration::saveTheStoreCannotTakeChangesNothing() {
    QFETCH(QString, failingValue);
    // Creates the profile's key, so the absence of the values read below shows that they were not
    // written.
    RegistryAccess->CreateKey(ProfileKey("Main"));
    clock_->Advance(1000);
    AddChannelUser(User("Amy", "RATS 0 0", GetTickCount()));
    BotFlags = FlagOperator;
    ScriptedPrompts prompts;
    frmEditModeration dialog("Channel Lockdown");
    // Changes four kinds of state at once: a menu-backed switch, client banning, a client box and
    // a number.
    Box(dialog, "chkChannelLock")->setChecked(true);
    Box(dialog, "chkClientBans")->setChecked(true);
    Box(dialog, "chkClientSTAR")->setChecked(true);
    dialog.findChild<QLineEdit*>("txtBanLimit")->setText("25");
    {
        // The fault lasts only for this block, so the second Save below runs against a working
        // store.
        StoreFault fault(failingValue);
        dialog.cmdSave_Click();
    }
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls[0].text,
             QString("Unable to save the moderation settings, the settings could not be written. "
                     "Nothing was saved."));
    QCOMPARE(prompts.calls[0].title, QString("Unable to Save!"));
    QCOMPARE(prompts.calls[0].icon, PromptIcon::Exclamation);
    QVERIFY(dialog.result() != QDialog::Accepted);
    // Settings in memory keep their values: all three switches off and a capacity of 0.
    QVERIFY(!Settings->LockDown() && !Settings->ClientBanning() && !Settings->ClientSTAR());
    QCOMPARE(Settings->BanRotationCapacity(), 0);
    QVERIFY(!MenuTick("mnuProtectEnabled"));
    QVERIFY(!MenuTick("mnuClientBanning"));
    const QString main = ProfileKey("Main");
    // The default -1 comes back only when the value is absent from the store.
    QCOMPARE(RegistryAccess->ReadDWORD(main + "\\Moderation\\LockDown", "Enabled", -1), -1);
    QCOMPARE(RegistryAccess->ReadDWORD(main + "\\Moderation\\BanRotation", "Capacity", -1), -1);
    QCOMPARE(Queue().OutgoingQueue, QStringList());

    // Saving again in the same dialog brings no new prompt and is accepted. It stores, ticks the
    // menu item and queues the lockdown ban.
    dialog.cmdSave_Click();
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(Settings->LockDown() && MenuTick("mnuProtectEnabled"));
    QCOMPARE(RegistryAccess->ReadDWORD(main + "\\Moderation\\LockDown", "Enabled", -1), 1);
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Amy LockDown"});
}

// With no profile loaded (the one shown deleted in the editor meanwhile), a Save has nowhere to
// keep the settings: it says so and changes and sweeps nothing.
void tst_frmEditModeration::saveWithoutProfileChangesNothing() {
    // The clock is not advanced here; Amy's tick is simply the clock's current value.
    AddChannelUser(User("Amy", "RATS 0 0", GetTickCount()));
    BotFlags = FlagOperator;
    ScriptedPrompts prompts;
    frmEditModeration dialog("Channel Lockdown");
    Box(dialog, "chkChannelLock")->setChecked(true);
    // The profile is cleared after the dialog opens and before Save.
    Config->SetProfile(QString());
    dialog.cmdSave_Click();
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls[0].text,
             QString("Unable to save the moderation settings: no configuration profile is loaded. "
                     "A profile needs to be loaded in order for this bot to function press "
                     "Ctrl+O to create/load a profile."));
    QCOMPARE(prompts.calls[0].title, QString("Unable to Save!"));
    QVERIFY(dialog.result() != QDialog::Accepted);
    QVERIFY(!Settings->LockDown() && !MenuTick("mnuProtectEnabled"));
    QCOMPARE(Queue().OutgoingQueue, QStringList());
}

// QTEST_MAIN supplies main, which creates the application and runs the slots. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_frmEditModeration)
#include "tst_frmEditModeration.moc"
