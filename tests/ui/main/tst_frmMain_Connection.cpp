// The main window's connection commands: wired to their menu items (Rejoin Channel also to the
// bot's "rejoin"), and a whole logon from the Connect item against the fake servers, down to
// the password change stored in the profile.
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "connection/ConnectionDriver.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeLogon.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/main/WindowOnServer.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QTest>
#include <memory>

using namespace testsupport;

class tst_frmMain_Connection : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuItemsRunTheCommands();
    void connectDisarmsASweepItsListingCannotAnswer();
    void connectLogsOnAndStoresNewPassword();
    void linesPumpedBeforeAnyConnectAreShownAsSaid();

private:
    // Replaced for each test in init and dropped in cleanup, so no test sees another's stored
    // profile or settings.
    std::unique_ptr<FreshHome> home_;
};

void tst_frmMain_Connection::init() {
    home_ = std::make_unique<FreshHome>();
    ResetMenuItems();
    CreateGlobalInstances();
    // Zeroed so that the logon test's check for a tick above zero can only pass on a logon made in
    // that test.
    LoggedOnTick = 0;
}

void tst_frmMain_Connection::cleanup() {
    // The globals are reset while the home still exists, and only then is the home dropped.
    ResetGlobalInstances();
    home_.reset();
}

void tst_frmMain_Connection::menuItemsRunTheCommands() {
    frmMain window;
    ChatRecorder chat;
    ScriptedPrompts prompts;
    QAction* connect = window.findChild<QAction*>("mnuConnect");
    QVERIFY(connect);
    QCOMPARE(connect->shortcut(), QKeySequence(Qt::Key_F2));
    // With no profile loaded, Connect refuses in the chat instead of connecting.
    connect->trigger();
    QCOMPARE(chat.Texts(), QStringList{"Cannot connect using a null profile. A profile needs to be "
                                       "loaded in order for this bot to function press Ctrl+O to "
                                       "create/load a profile."});
    window.findChild<QAction*>("mnuDisconnect")->trigger();
    QCOMPARE(chat.Texts().last(), QString("Disconnected!"));
    window.findChild<QAction*>("mnuRejoinChannel")->trigger();
    // Rejoin refuses through a prompt box rather than in the chat.
    QCOMPARE(prompts.calls.size(), 1);
    // The bot's "rejoin" command runs the same item, with its refusal.
    window.cmbSend->setEditText("/rejoin");
    window.SendBoxEnter();
    QCOMPARE(prompts.calls.size(), 2);
    QCOMPARE(prompts.calls[1].text, prompts.calls[0].text);
    window.findChild<QAction*>("mnuReconnect")->trigger();
    QVERIFY(chat.Texts().last().startsWith("Cannot reconnect using a null profile."));
}

// A sweep typed while offline has its "/who" pumped out to no server; the connect after it
// must not leave it armed for the operator's first listing.
void tst_frmMain_Connection::connectDisarmsASweepItsListingCannotAnswer() {
    frmMain window;
    window.cmbSend->setEditText("/sweep Foo");
    window.SendBoxEnter();
    QVERIFY(SweepBan);
    // One queue tick sends out the pumped "/who" with no server to take it, so the queue empties
    // while the sweep stays armed.
    window.tmrQueue_Timer();
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    QVERIFY(SweepBan);
    window.Connector().ClearQueue(); // as every connect to the chat server does
    QVERIFY(!SweepBan && !SweepIgnore);
}

void tst_frmMain_Connection::connectLogsOnAndStoresNewPassword() {
    const QString address = fakes::TestAddress(200);
    fakes::FakeChatServer server;
    fakes::FakeBnlsServer bnls;
    QVERIFY(fakes::ListenForLogon(server, bnls, address));
    fakes::AcceptTestAccount(server);

    frmMain window;
    ChatRecorder chat;
    StoreTestLogon(address);
    // The new password given here must become the password once the logon has used it, as the
    // checks below show.
    Config->SetNewPassword("Fresh");
    Config->SetChannel("Home");
    Settings->SetLocalHashing(false);
    window.mnuConnect_Click();
    // qWaitFor keeps the event loop running, so the fake servers can answer while this waits up to
    // 5 s for the chat-information line.
    QVERIFY(
        QTest::qWaitFor([&] { return chat.Texts().contains("Received Chat Information"); }, 5000));
    QVERIFY(window.Connector().wsBNCS.IsConnected());
    QVERIFY(LoggedOnTick > 0);

    QCOMPARE(Config->Password(), QString("Fresh"));
    QVERIFY(Config->NewPassword().isEmpty());
    const QString path = ProfileSubkey("Test", ConfigurationKey);
    const QString stored = RegistryAccess->ReadString(path, "Password", "");
    // The stored password is kept protected rather than as plain text, and it unprotects back to
    // "Fresh" under its value name.
    QVERIFY(IsProtectedValue(stored));
    QCOMPARE(UnprotectSecret(stored, "Password"), QString("Fresh"));
    // The pending new password is emptied in the store as well as in Config.
    QCOMPARE(UnprotectSecret(RegistryAccess->ReadString(path, "NewPassword", "x"), "NewPassword"),
             QString());
    window.mnuDisconnect_Click();
    // After Disconnect, the connector no longer allows a connect.
    QVERIFY(!window.Connector().CanConnect);
    LoggedOnTick = 0;
}

void tst_frmMain_Connection::linesPumpedBeforeAnyConnectAreShownAsSaid() {
    ScopedClock clock;
    frmMain window;
    ChatRecorder chat;
    AddToQueue("hello there");
    const auto said = [&] { return chat.Texts().join('|').contains("You said: hello there"); };
    // Up to 100 ticks, with the clock advanced by 10 before each, give the queue's pacing time to
    // send the line with no server. The loop stops at the first tick whose chat shows it.
    for (int tick = 0; tick < 100 && !said(); ++tick) {
        clock.Advance(10);
        window.tmrQueue_Timer();
    }
    // On failure, the message lists every chat line joined by "|".
    QVERIFY2(said(), qPrintable(chat.Texts().join('|')));
}

QTEST_MAIN(tst_frmMain_Connection)
#include "tst_frmMain_Connection.moc"
