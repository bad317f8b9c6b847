// The bot in a channel of the fake chat server: users are listed in the pane, a user of a
// banned rank is banned, an idle user kicked and a fast talker flood-banned, each line leaving
// through the paced queue.
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "connection/ConnectionDriver.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "tests/connection/TestConnectionSettings.h"
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"
#include "ui/main/frmMain.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace fakes;
using namespace testsupport;

namespace {

QByteArray Le32(quint32 v) {
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
    return out;
}

} // namespace

class tst_ChannelOnServer : public QObject {
    Q_OBJECT
private slots:
    void moderatesTheChannel();

private:
    // Pumps the queue, a queue delay at a time, until the server has the line.
    bool ServerReceives(const QByteArray& line);

    std::unique_ptr<frmMain> window_;
    ScopedClock* clock_ = nullptr;
    FakeChatServer* server_ = nullptr;
};

bool tst_ChannelOnServer::ServerReceives(const QByteArray& line) {
    return QTest::qWaitFor(
        [&] {
            clock_->Advance(10000);
            window_->tmrQueue_Timer();
            for (const FakeFrame& frame : server_->received)
                if (frame.id == 0x0E && frame.body == line + '\0')
                    return true;
            return false;
        },
        5000);
}

void tst_ChannelOnServer::moderatesTheChannel() {
    FreshHome home;
    ScopedClock clock;
    clock_ = &clock;
    ScriptedPrompts prompts;
    CreateGlobalInstances();
    QFile rankFile(home.Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write("{\nRank=Banned\nBanned=Y\nBanMessage=Go away\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(home.Path()));
    ClearDatabase();
    QVERIFY(AddDatabaseUser({"Villain", "", "test", "Banned"}));

    FakeChatServer server;
    server_ = &server;
    FakeBnlsServer bnls;
    const QString address = TestAddress(1);
    QVERIFY(server.Listen(QHostAddress(address), 6112));
    QVERIFY(bnls.Listen(QHostAddress(address), 9367));
    server.AddAccount("Quorvanel", "Secret");
    server.keys = {{13, 52, 6353193, Le32(508)}};
    server.expectedVersion = bnls.version;
    server.expectedChecksum = bnls.checksum;
    TestConnectionSettings settings;
    LogonSettings& cfg = settings.cfg;
    cfg.Profile = "Test";
    cfg.Server = cfg.bnlsServer = address;
    cfg.ProductID = "WAR3";
    cfg.Verbyte = 0x1C;
    cfg.UserName = "Quorvanel";
    cfg.Password = "Secret";
    cfg.CDKey = "1234567890123";
    cfg.Channel = "Op Quorvanel";

    window_ = std::make_unique<frmMain>();
    // The test drives the window's timers itself, with its own clock.
    for (QTimer* timer :
         {window_->tmrAlive, window_->tmrIdleProtect, window_->tmrQueue, window_->tmrUpdate})
        timer->stop();
    ChatRecorder chat;
    Settings->SetJoinLeave(true);
    ConnectionDriver driver(settings);
    driver.Connect();
    QTRY_COMPARE_WITH_TIMEOUT(server.channelJoined, QByteArray("Op Quorvanel"), 5000);
    QTRY_VERIFY(chat.Contains(ColorHighlight, "Joined Channel: Op Quorvanel"));

    server.SendChatEvent(1, 0x02, 32, "Quorvanel", server.statstring);
    server.SendChatEvent(1, 0, 50, "Idler", "RATS 0 0 0");
    QTRY_COMPARE(window_->lvUsers->topLevelItemCount(), 2);
    QTRY_COMPARE(BotFlags, 0x02);
    QCOMPARE(window_->lvUsers->topLevelItem(0)->toolTip(0), QString("Quorvanel"));

    server.SendChatEvent(2, 0, 60, "Villain", "RATS 0 0 0");
    QVERIFY(ServerReceives("/ban Villain Go away"));

    Settings->SetIdleTimeMode(0);
    clock.Advance(900000);
    Settings->SetIdleKicking(true); // runs the idle pass at once
    QVERIFY(ServerReceives("/kick Idler Idle (15 min)"));

    Settings->SetFloodBanning(true);
    Settings->SetFloodSensitivity(0);
    server.SendChatEvent(2, 0, 60, "Fast", "RATS 0 0 0");
    server.SendChatEvent(5, 0, 60, "Fast", "spam spam spam");
    // Both events reach the bot before its clock moves on.
    QTRY_VERIFY(Queue().OutgoingQueue.contains("/ban Fast FloodBan: 0ms"));
    QVERIFY(ServerReceives("/ban Fast FloodBan: 0ms"));
    QVERIFY(!chat.Texts().contains("Fast says: spam spam spam"));
    window_.reset();
    ResetGlobalInstances();
}

QTEST_MAIN(tst_ChannelOnServer)
#include "tst_ChannelOnServer.moc"
