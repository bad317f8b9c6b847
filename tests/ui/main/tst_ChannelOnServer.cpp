// The bot in a channel of the fake chat server: users are listed in the pane, a user of a
// banned rank is banned, an idle user kicked and a fast talker flood-banned, each line leaving
// through the paced queue; ranked users' commands are obeyed and answered, and the send box
// runs the bot's own commands; a sweep bans the listing its "/who" brings, and ends when an
// error answers.
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/Version.h"
#include "core/clsSettings.h"
#include "platform/SystemUptime.h"
#include "tests/ui/main/WindowOnServer.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using namespace fakes;

class tst_ChannelOnServer : public QObject {
    Q_OBJECT
private slots:
    void moderatesTheChannel_data();
    void moderatesTheChannel();
    void obeysCommands();
    void answersInformationCommands();
    void sweepsTheListingOfItsWho();
};

namespace {

// Pumps the queue until the server has a chat line that the pattern matches whole.
bool ServerReceivesMatch(WindowOnServer& bot, const QString& pattern) {
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
    return bot.ServerReceivesWhere(
        [&](const QByteArray& line) { return whole.match(QString::fromLatin1(line)).hasMatch(); });
}

} // namespace

// A Diablo II bot is known by the unique name of its welcome, which a server may use in the
// channel as it is or in the starred form.
void tst_ChannelOnServer::moderatesTheChannel_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<QByteArray>("botInChannel");
    QTest::newRow("WarCraft III") << "WAR3" << QByteArray("Quorvanel");
    QTest::newRow("Diablo II, plain account") << "D2DV" << QByteArray("Quorvanel");
    QTest::newRow("Diablo II, starred account") << "D2DV" << QByteArray("*Quorvanel");
}

void tst_ChannelOnServer::moderatesTheChannel() {
    QFETCH(QString, product);
    QFETCH(QByteArray, botInChannel);
    WindowOnServer bot;
    QFile rankFile(bot.home.Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write("{\nRank=Banned\nBanned=Y\nBanMessage=Go away\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(bot.home.Path()));
    ClearDatabase();
    QVERIFY(AddDatabaseUser({"Villain", "", "test", "Banned"}));
    bot.settings.cfg.ProductID = product;
    bot.server.botChannelName = botInChannel;
    Settings->SetJoinLeave(true);
    QVERIFY(bot.LogOn());
    FakeChatServer& server = bot.server;
    QTRY_VERIFY(bot.chat->Contains(ColorHighlight, "Joined Channel: Op Quorvanel"));

    server.SendChatEvent(1, 0x02, 32, botInChannel, server.statstring);
    server.SendChatEvent(1, 0, 50, "Idler", "RATS 0 0 0");
    QTRY_COMPARE(bot.window->lvUsers->topLevelItemCount(), 2);
    QTRY_COMPARE(BotFlags, 0x02);
    QCOMPARE(bot.window->lvUsers->topLevelItem(0)->toolTip(0), QString(botInChannel));

    server.SendChatEvent(2, 0, 60, "Villain", "RATS 0 0 0");
    QVERIFY(bot.ServerReceives("/ban Villain Go away"));

    Settings->SetIdleTimeMode(0);
    bot.clock.Advance(900000);
    Settings->SetIdleKicking(true); // runs the idle pass at once
    QVERIFY(bot.ServerReceives("/kick Idler Idle (15 min)"));

    Settings->SetFloodBanning(true);
    Settings->SetFloodSensitivity(0);
    server.SendChatEvent(2, 0, 60, "Fast", "RATS 0 0 0");
    server.SendChatEvent(5, 0, 60, "Fast", "spam spam spam");
    // Both events reach the bot before its clock moves on.
    QTRY_VERIFY(Queue().OutgoingQueue.contains("/ban Fast FloodBan: 0ms"));
    QVERIFY(bot.ServerReceives("/ban Fast FloodBan: 0ms"));
    QVERIFY(!bot.chat->Texts().contains("Fast says: spam spam spam"));
}

void tst_ChannelOnServer::obeysCommands() {
    WindowOnServer bot;
    QFile rankFile(bot.home.Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write("{\nRank=Boss\nFriend=Y\nCommands=ban,whisperback,lockdown\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(bot.home.Path()));
    ClearDatabase();
    QVERIFY(AddDatabaseUser({"Boss", "", "test", "Boss"}));
    QVERIFY(bot.LogOn());
    FakeChatServer& server = bot.server;
    server.SendChatEvent(1, 0x02, 32, "Quorvanel", server.statstring);
    server.SendChatEvent(1, 0, 50, "Idler", "RATS 0 0 0");
    QTRY_COMPARE(BotFlags, 0x02);
    QTRY_COMPARE(bot.window->lvUsers->topLevelItemCount(), 2);
    Settings->SetWhisperBack(true);

    // Neither an unranked user nor a nameless event may command the bot.
    server.SendChatEvent(4, 0, 60, "Stranger", ".ban Villain go away");
    server.SendChatEvent(5, 0, 60, "", ".ban Villain go away");
    // Answered in the channel, as the reply follows the new setting.
    server.SendChatEvent(4, 0, 60, "Boss", ".whisperback off");
    QVERIFY(bot.ServerReceives("Command responses will be sent publicly."));
    QCOMPARE(bot.server.ChatLines(), QList<QByteArray>{"Command responses will be sent publicly."});

    server.SendChatEvent(4, 0, 60, "Boss", ".ban Villain go away");
    QVERIFY(bot.ServerReceives("/ban Villain go away"));

    // The send box: the bot's own command is shown, not sent, and its bans go out; a line
    // that is no bot command goes to the server whole.
    bot.window->cmbSend->setEditText("/lockdown on");
    bot.window->SendBoxEnter();
    QVERIFY(bot.chat->Contains(ColorInfo, "Channel lockdown is now on."));
    QVERIFY(bot.ServerReceives("/ban Idler LockDown"));
    bot.window->cmbSend->setEditText("/who x");
    bot.window->SendBoxEnter();
    QVERIFY(bot.ServerReceives("/who x"));
    QVERIFY(!bot.server.ChatLines().contains("/lockdown on"));
}

namespace {
struct FiveDaysUp : ISystemUptime {
    FiveDaysUp() { SetSystemUptime(this); }
    ~FiveDaysUp() override { SetSystemUptime(nullptr); }
    qint64 Milliseconds() const override { return 5 * 86400000LL; }
};
} // namespace

void tst_ChannelOnServer::answersInformationCommands() {
    WindowOnServer bot;
    FiveDaysUp machine;
    QFile rankFile(bot.home.Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write("{\nRank=Boss\nCommands=uptime,version,whoami\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(bot.home.Path()));
    ClearDatabase();
    QVERIFY(AddDatabaseUser({"Boss", "1/2/2026 3:04:05 PM", "test", "Boss"}));
    StartTick = bot.clock.TickCount();
    QVERIFY(bot.LogOn());
    Settings->SetWhisperBack(true);
    FakeChatServer& server = bot.server;

    server.SendChatEvent(4, 0, 60, "Boss", ".uptime");
    // The bot and the time online count on the bot's clock, which the pumping moves on.
    const QString figure = R"(\d\d+\|\d\d:\d\d:\d\d)";
    QVERIFY(ServerReceivesMatch(bot, R"(/w Boss System: 05\|00:00:00, Bot: )" + figure +
                                         ", Online: " + figure + R"(\.)"));
    QVERIFY(LoggedOnTick > 0);
    server.SendChatEvent(4, 0, 60, "Boss", ".ver");
    QVERIFY(bot.ServerReceives("/w Boss Quorvanel v" + GetVersionString(true).toLatin1() +
                               " by Ostrevan."));
    server.SendChatEvent(4, 0, 60, "Boss", ".whoami");
    QVERIFY(bot.ServerReceives(
        "/w Boss User [ Boss ] was added on 1/2/2026 3:04:05 PM by test with a rank of Boss."));
}

void tst_ChannelOnServer::sweepsTheListingOfItsWho() {
    WindowOnServer bot;
    QFile rankFile(bot.home.Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write("{\nRank=Boss\nFriend=Y\nCommands=sweep\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(bot.home.Path()));
    ClearDatabase();
    QVERIFY(AddDatabaseUser({"Boss", "", "test", "Boss"}));
    FakeChatServer& server = bot.server;
    server.whoListings["foo"] = {"alice, bob", "carol"};
    server.whoListings["bar"] = {"dave"};
    QVERIFY(bot.LogOn());

    server.SendChatEvent(4, 0, 60, "Boss", ".sweep Foo");
    QVERIFY(bot.ServerReceives("/who Foo"));
    QVERIFY(bot.ServerReceives("/ban carol Channel Sweep"));
    const QList<QByteArray> swept{"/who Foo", "/ban alice Channel Sweep", "/ban bob Channel Sweep",
                                  "/ban carol Channel Sweep"};
    QCOMPARE(bot.server.ChatLines(), swept);

    server.SendChatEvent(4, 0, 60, "Boss", ".sweep Nowhere");
    QVERIFY(bot.ServerReceives("/who Nowhere"));
    QTRY_VERIFY(bot.chat->Contains(ColorStatus, "That channel does not exist."));
    // The operator's own listing afterwards is only shown.
    bot.window->cmbSend->setEditText("/who Bar");
    bot.window->SendBoxEnter();
    QVERIFY(bot.ServerReceives("/who Bar"));
    QTRY_VERIFY(bot.chat->Contains(ColorStatus, "dave"));
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    QCOMPARE(bot.server.ChatLines(), (swept + QList<QByteArray>{"/who Nowhere", "/who Bar"}));
}

QTEST_MAIN(tst_ChannelOnServer)
#include "tst_ChannelOnServer.moc"
