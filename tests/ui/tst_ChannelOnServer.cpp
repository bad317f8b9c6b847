// The bot in a channel of the fake chat server: users are listed in the pane, a user of a
// banned rank is banned, an idle user kicked and a fast talker flood-banned, ranked users'
// commands are obeyed and the send box runs the bot's own commands, each line leaving through
// the paced queue.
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

#include <QComboBox>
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

constexpr quint32 EventShowUser = 1, EventJoin = 2, EventWhisper = 4, EventTalk = 5;

} // namespace

class tst_ChannelOnServer : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void moderatesTheChannel();
    void obeysCommands();

private:
    // Loads the rank file, logs on through the fake servers at the n-th test address and
    // waits until the bot is an operator of its channel with one user beside it, "Idler".
    void LogOnAsOperator(int address, const QByteArray& rankFile);
    // Pumps the queue, a queue delay at a time, until the server has the line.
    bool ServerReceives(const QByteArray& line);
    QList<QByteArray> ChatLinesSent() const;

    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    std::unique_ptr<FakeChatServer> server_;
    std::unique_ptr<FakeBnlsServer> bnls_;
    std::unique_ptr<TestConnectionSettings> settings_;
    std::unique_ptr<frmMain> window_;
    std::unique_ptr<ChatRecorder> chat_;
    std::unique_ptr<ConnectionDriver> driver_;
};

void tst_ChannelOnServer::cleanup() {
    driver_.reset();
    chat_.reset();
    window_.reset();
    settings_.reset();
    bnls_.reset();
    server_.reset();
    prompts_.reset();
    clock_.reset();
    home_.reset();
    ResetGlobalInstances();
}

void tst_ChannelOnServer::LogOnAsOperator(int n, const QByteArray& rankFile) {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    CreateGlobalInstances();
    QFile file(home_->Path() + "/Database Config.ini");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rankFile);
    file.close();
    QVERIFY(LoadDatabaseConfig(home_->Path()));
    ClearDatabase();

    server_ = std::make_unique<FakeChatServer>();
    bnls_ = std::make_unique<FakeBnlsServer>();
    const QString address = TestAddress(n);
    QVERIFY(server_->Listen(QHostAddress(address), 6112));
    QVERIFY(bnls_->Listen(QHostAddress(address), 9367));
    server_->AddAccount("Quorvanel", "Secret");
    server_->keys = {{13, 52, 6353193, Le32(508)}};
    server_->expectedVersion = bnls_->version;
    server_->expectedChecksum = bnls_->checksum;
    settings_ = std::make_unique<TestConnectionSettings>();
    LogonSettings& cfg = settings_->cfg;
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
    chat_ = std::make_unique<ChatRecorder>();
    Settings->SetJoinLeave(true);
    driver_ = std::make_unique<ConnectionDriver>(*settings_);
    driver_->Connect();
    QTRY_COMPARE_WITH_TIMEOUT(server_->channelJoined, QByteArray("Op Quorvanel"), 5000);
    QTRY_VERIFY(chat_->Contains(ColorHighlight, "Joined Channel: Op Quorvanel"));

    server_->SendChatEvent(EventShowUser, 0x02, 32, "Quorvanel", server_->statstring);
    server_->SendChatEvent(EventShowUser, 0, 50, "Idler", "RATS 0 0 0");
    QTRY_COMPARE(window_->lvUsers->topLevelItemCount(), 2);
    QTRY_COMPARE(BotFlags, 0x02);
    QCOMPARE(window_->lvUsers->topLevelItem(0)->toolTip(0), QString("Quorvanel"));
}

bool tst_ChannelOnServer::ServerReceives(const QByteArray& line) {
    return QTest::qWaitFor(
        [&] {
            clock_->Advance(10000);
            window_->tmrQueue_Timer();
            return ChatLinesSent().contains(line);
        },
        5000);
}

QList<QByteArray> tst_ChannelOnServer::ChatLinesSent() const {
    QList<QByteArray> lines;
    for (const FakeFrame& frame : server_->received)
        if (frame.id == 0x0E)
            lines << frame.body.chopped(frame.body.endsWith('\0') ? 1 : 0);
    return lines;
}

void tst_ChannelOnServer::moderatesTheChannel() {
    LogOnAsOperator(1, "{\nRank=Banned\nBanned=Y\nBanMessage=Go away\n}\n");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(AddDatabaseUser({"Villain", "", "test", "Banned"}));

    server_->SendChatEvent(EventJoin, 0, 60, "Villain", "RATS 0 0 0");
    QVERIFY(ServerReceives("/ban Villain Go away"));

    Settings->SetIdleTimeMode(0);
    clock_->Advance(900000);
    Settings->SetIdleKicking(true); // runs the idle pass at once
    QVERIFY(ServerReceives("/kick Idler Idle (15 min)"));

    Settings->SetFloodBanning(true);
    Settings->SetFloodSensitivity(0);
    server_->SendChatEvent(EventJoin, 0, 60, "Fast", "RATS 0 0 0");
    server_->SendChatEvent(EventTalk, 0, 60, "Fast", "spam spam spam");
    // Both events reach the bot before its clock moves on.
    QTRY_VERIFY(Queue().OutgoingQueue.contains("/ban Fast FloodBan: 0ms"));
    QVERIFY(ServerReceives("/ban Fast FloodBan: 0ms"));
    QVERIFY(!chat_->Texts().contains("Fast says: spam spam spam"));
}

void tst_ChannelOnServer::obeysCommands() {
    LogOnAsOperator(2, "{\nRank=Boss\nFriend=Y\nCommands=ban,whisperback,lockdown\n}\n");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(AddDatabaseUser({"Boss", "", "test", "Boss"}));
    Settings->SetWhisperBack(true);

    // Neither an unranked user nor a nameless event may command the bot.
    server_->SendChatEvent(EventWhisper, 0, 60, "Stranger", ".ban Villain go away");
    server_->SendChatEvent(EventTalk, 0, 60, "", ".ban Villain go away");
    // Answered in the channel, as the reply follows the new setting.
    server_->SendChatEvent(EventWhisper, 0, 60, "Boss", ".whisperback off");
    QVERIFY(ServerReceives("Command responses will be sent publicly."));
    QCOMPARE(ChatLinesSent(), QList<QByteArray>{"Command responses will be sent publicly."});

    server_->SendChatEvent(EventWhisper, 0, 60, "Boss", ".ban Villain go away");
    QVERIFY(ServerReceives("/ban Villain go away"));

    // The send box: the bot's own command is shown, not sent, and its bans go out; a line
    // that is no bot command goes to the server whole.
    window_->cmbSend->setEditText("/lockdown on");
    window_->SendBoxEnter();
    QVERIFY(chat_->Contains(ColorInfo, "Channel lockdown is now on."));
    QVERIFY(ServerReceives("/ban Idler LockDown"));
    window_->cmbSend->setEditText("/who x");
    window_->SendBoxEnter();
    QVERIFY(ServerReceives("/who x"));
    QVERIFY(!ChatLinesSent().contains("/lockdown on"));
}

QTEST_MAIN(tst_ChannelOnServer)
#include "tst_ChannelOnServer.moc"
