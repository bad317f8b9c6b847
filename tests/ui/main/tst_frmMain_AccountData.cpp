// After a logon from the main window with "Show Account Information" ticked, the chat window
// shows the bot's account data and profile from the fake chat server.
#include "connection/ConnectionDriver.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeLogon.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/main/WindowOnServer.h"
#include "ui/main/frmMain.h"

#include <QTest>
#include <QTextEdit>

using namespace testsupport;

class tst_frmMain_AccountData : public QObject {
    Q_OBJECT
private slots:
    void logonShowsAccountDataAndProfile();
};

void tst_frmMain_AccountData::logonShowsAccountDataAndProfile() {
    // Fixes the locale so that the dates and numbers in the account lines come out in the US
    // English form the checks below spell out, such as "Sat, Jan 3, 2009".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FreshHome home;
    ResetMenuItems();
    CreateGlobalInstances();
    const QString address = fakes::TestAddress(1);
    fakes::FakeChatServer server;
    fakes::FakeBnlsServer bnls;
    QVERIFY(fakes::ListenForLogon(server, bnls, address));
    fakes::AcceptTestAccount(server);
    // The two numbers go in as one string, and the check below expects them shown as "Sat, Jan 3,
    // 2009  12:00 PM" under the locale set above.
    server.SetUserData("Quorvanel", "system\\last logon", "29978010 3450839040");
    // The check below expects "0 days, 13 hours, 53 minutes". Counted in seconds, 46800 make the
    // 13 hours and the 3200 left make 53 whole minutes.
    server.SetUserData("Quorvanel", "system\\time logged", "50000");
    server.SetUserData("Quorvanel", "profile\\description", "Keeps the peace");

    frmMain window;
    StoreTestLogon(address);
    Config->SetChannel("Home");
    Settings->SetLocalHashing(false);
    Settings->SetAccountData(true);
    QVERIFY(MenuTick("mnuDisplayAccount"));
    window.mnuConnect_Click();
    const auto shown = [&](const QString& text) {
        return window.rtbMain->toPlainText().contains(text);
    };
    // Waits up to 5 s for the description. The lines checked after it are not waited for, so they
    // must already be in the pane by the time it appears.
    QTRY_VERIFY_WITH_TIMEOUT(shown("Keeps the peace"), 5000);
    // "Description: " matches only the label, since the text after it was waited for above. A
    // missing line is named in the failure message.
    for (const QString& line : QStringList{"Received Read Account Data", "Account Created: N/A",
                                           "Time Logged: 0 days, 13 hours, 53 minutes.",
                                           "Last Logon: Sat, Jan 3, 2009  12:00 PM",
                                           "Last Logoff: Never logged on", "Description: "})
        QVERIFY2(shown(line), qPrintable(line));
    // Disconnects before the global instances are torn down.
    window.mnuDisconnect_Click();
    ResetGlobalInstances();
}

QTEST_MAIN(tst_frmMain_AccountData)
#include "tst_frmMain_AccountData.moc"
