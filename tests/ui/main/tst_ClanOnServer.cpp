// The bot in its clan on the fake chat server: the clan information after logon sets the tag
// and rank and brings the message of the day and the member list into the clan pane; requests
// get the server's answer; the server's notices change the rank, the pane and the list; a
// ranked user's clan commands reach the server at once, in the order given.
#include "channel/ClanList.h"
#include "channel/ClanPane.h"
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/ui/main/WindowOnServer.h"

#include <QAction>
#include <QFile>
#include <QTreeWidget>

using namespace fakes;

namespace {

// One expected clan pane row. The icon is an index into the window's clan icons, so rank 0 shows
// icon 1, as Bob does below, while ranks 1 to 4 show their own number.
struct ShownMember {
    QString text;
    int icon;
    ChatColor color;
    QString toolTip;
};

// Turns a chat colour into a QColor so that it compares with the item's foreground brush.
QColor ColourOf(ChatColor color) {
    const Rgb rgb = ToRgb(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Copies the clan list into a QList so that one QCOMPARE checks every member and their order.
QList<ClanMember> Members() {
    return {ClanList().begin(), ClanList().end()};
}

} // namespace

class tst_ClanOnServer : public QObject {
    Q_OBJECT
private slots:
    void clanRunsEndToEnd();
    void rankedUserDrivesTheClan();
    void clanMenuAndPopupSendTheirRequests();

private:
    // Compares every pane item with the expected text, picture, colour and tooltip.
    void VerifyPane(const QList<ShownMember>& expected);

    WindowOnServer* bot_ = nullptr;
};

// Rows are checked by position, so the pane's order must match the expected order. Icons compare
// by cache key, so each item must hold the same icon that ClanIcons hands out, not just a
// look-alike.
void tst_ClanOnServer::VerifyPane(const QList<ShownMember>& expected) {
    QTreeWidget* pane = bot_->window->lvClan;
    QCOMPARE(pane->topLevelItemCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QTreeWidgetItem* item = pane->topLevelItem(i);
        QCOMPARE(item->text(0), expected[i].text);
        QCOMPARE(item->icon(0).cacheKey(),
                 bot_->window->ClanIcons().Icon(expected[i].icon).cacheKey());
        QCOMPARE(item->foreground(0).color(), ColourOf(expected[i].color));
        QCOMPARE(item->toolTip(0), expected[i].toolTip);
    }
}

void tst_ClanOnServer::clanRunsEndToEnd() {
    WindowOnServer bot;
    bot_ = &bot;
    FakeClan clan;
    clan.tag = "QV";
    clan.rank = 3;
    clan.motd = "Welcome to QV";
    clan.members = {
        {"Quorvanel", 3, 1, "Op Quorvanel"}, {"Alice", 4, 0, ""}, {"Bob", 0, 1, "Clan QV"}};
    bot.server.SetClan("Quorvanel", clan);
    QVERIFY(bot.LogOn());

    // The clan information comes after logon, so the test waits for the pane to fill.
    QTRY_COMPARE(bot.window->lvClan->topLevelItemCount(), 3);
    QCOMPARE(BotClanTag, "QV");
    QCOMPARE(BotClanRank, 3);
    QVERIFY(bot.chat->Contains(ColorInfo, "You are the Shaman of Clan QV"));
    const QList<quint8> asked = bot.server.ReceivedIds();
    // Requires 0x7C to be sent and to come before the first 0x7D. If 0x7D was never sent, its
    // index is -1 and the check fails.
    QVERIFY(asked.indexOf(0x7C) >= 0 && asked.indexOf(0x7C) < asked.indexOf(0x7D));
    QTRY_COMPARE(ClanMotd, "Welcome to QV");
    // The list keeps the name, rank and online state. The fourth field of each FakeClan member
    // does not show up here.
    QCOMPARE(Members(), (QList<ClanMember>{{"Quorvanel", 3, 1}, {"Alice", 4, 0}, {"Bob", 0, 1}}));
    // Alice is offline, so she gets the offline colour. Bob's rank of 0 shows icon 1 and the
    // tooltip "New Peon".
    VerifyPane({{"Quorvanel", 3, ColorClanOnline, "Quorvanel is a Shaman."},
                {"Alice", 4, ColorClanOffline, "Alice is the Chieftain."},
                {"Bob", 1, ColorClanOnline, "Bob is a New Peon."}});

    // Sets the result code of the server's invite reply. Code 9 must print the "Clan is full"
    // error.
    bot.server.clanResults[0x77] = 9;
    Connection->Send0x77("Carol");
    QTRY_VERIFY(
        bot.chat->Contains(ColorError, "[BNET] Clan is full, cannot invite any more users!"));
    // After the 4-byte cookie, the body is only the name with its terminating zero.
    QCOMPARE(bot.server.LastReceived(0x77).body.mid(4), QByteArray("Carol\0", 6));

    bot.server.SendRankChange(3, 4, "Alice");
    QTRY_COMPARE(BotClanRank, 4);
    QVERIFY(bot.chat->Contains(
        ColorHighlight, "[BNET] Your clan rank was changed by Alice from Shaman to Chieftain."));

    // The notice names "bob" in lower case with rank 2, offline. The pane row matches it to Bob,
    // keeps the text "Bob" and builds its tooltip from the name as sent.
    bot.server.SendMemberStatus({"bob", 2, 0, ""});
    QTRY_COMPARE(bot.window->lvClan->topLevelItem(2)->toolTip(0), "bob is a Grunt.");
    VerifyPane({{"Quorvanel", 3, ColorClanOnline, "Quorvanel is a Shaman."},
                {"Alice", 4, ColorClanOffline, "Alice is the Chieftain."},
                {"Bob", 2, ColorClanOffline, "bob is a Grunt."}});
    // The status notice changes only the pane. The list entry keeps Bob's first rank and online
    // state.
    QCOMPARE(Members()[2], (ClanMember{"Bob", 0, 1}));

    // The upper-case name must still remove Alice, so removal matches names regardless of case.
    bot.server.SendMemberRemoved("ALICE");
    QTRY_COMPARE(bot.window->lvClan->topLevelItemCount(), 2);
    QCOMPARE(Members(), (QList<ClanMember>{{"Quorvanel", 3, 1}, {"Bob", 0, 1}}));

    bot.server.SendRemovedFromClan();
    QTRY_VERIFY(BotClanTag.isEmpty());
    QCOMPARE(BotClanRank, 0);
    QVERIFY(ClanMotd.isEmpty());
    QCOMPARE(ClanList().Count(), 0);
    // Leaving the clan clears the tag, rank, message and list, but the pane is redrawn only by a
    // member list, so it keeps its two rows.
    QCOMPARE(bot.window->lvClan->topLevelItemCount(), 2); // until the next member list
    QVERIFY(bot.chat->Contains(ColorError, "You have been removed from the Clan!"));
}

namespace {

// The clan requests and the chat-server messages of ddp, each as its id and the fields after
// the cookie; others are left out.
QStringList ClanTraffic(const QList<FakeFrame>& frames) {
    QStringList traffic;
    for (const FakeFrame& frame : frames) {
        // Each case reads its fields in wire order. A case that skips a field would misread every
        // field after it.
        BodyReader reader(frame.body);
        switch (frame.id) {
        case 0x7A: {
            reader.Dword();
            const QString name = QString::fromLatin1(reader.Text());
            const QByteArray rank = reader.Bytes(1);
            // A missing rank byte is written as -1, so a short body still shows up in the
            // comparison instead of being lost.
            traffic << "7A " + name + " " + QString::number(rank.isEmpty() ? -1 : quint8(rank[0]));
            break;
        }
        case 0x77:
            reader.Dword();
            traffic << "77 " + QString::fromLatin1(reader.Text());
            break;
        case 0x0E:
            // Only /designate lines are kept. Other chat the bot sends, such as whispered replies,
            // stays out of the traffic list.
            if (const QByteArray line = reader.Text(); line.startsWith("/designate"))
                traffic << "0E " + QString::fromLatin1(line);
            break;
        case 0x10:
            traffic << "10";
            break;
        case 0x0C: {
            const quint32 flags = reader.Dword();
            traffic << "0C " + QString::number(flags) + " " + QString::fromLatin1(reader.Text());
            break;
        }
        default:
            break;
        }
    }
    return traffic;
}

} // namespace

void tst_ClanOnServer::rankedUserDrivesTheClan() {
    WindowOnServer bot;
    QFile rankFile(bot.home.Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    // Defines the Boss rank with exactly the three clan commands whispered below.
    rankFile.write("{\nRank=Boss\nCommands=setgrunt,invite,ddp\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(bot.home.Path()));
    ClearDatabase();
    QVERIFY(AddDatabaseUser({"Boss", "", "test", "Boss"}));
    Config->SetProductID("WAR3");
    // With whisper-back on, command replies are queued as /w lines to Boss, which the last check
    // reads.
    Settings->SetWhisperBack(true);
    FakeClan clan;
    clan.tag = "QV";
    clan.rank = 4;
    clan.members = {{"Quorvanel", 4, 1, ""}, {"Sham", 3, 1, ""}, {"Bob", 1, 0, ""}};
    bot.server.SetClan("Quorvanel", clan);
    QVERIFY(bot.LogOn());
    QTRY_COMPARE(ClanList().Count(), 3);
    QCOMPARE(BotClanRank, 4);
    // Marks the traffic so far, so only frames caused by the three commands are compared.
    const qsizetype before = bot.server.received.size();

    bot.server.SendChatEvent(4, 0, 60, "Boss", ".setgrunt Bob");
    bot.server.SendChatEvent(4, 0, 60, "Boss", ".invite Carol");
    bot.server.SendChatEvent(4, 0, 60, "Boss", ".ddp Dave");
    // Traced from the commands: setgrunt sends rank 2 for Bob; invite sends Carol. ddp lowers Sham
    // to 2, designates Dave, leaves chat, rejoins "Op Quorvanel" with flags 2 and puts Sham back
    // at 3.
    const QStringList expected{"7A Bob 2", "77 Carol",          "7A Sham 2", "0E /designate Dave",
                               "10",       "0C 2 Op Quorvanel", "7A Sham 3"};
    QTRY_COMPARE(ClanTraffic(bot.server.received.mid(before)), expected);
    // The clan requests went straight to the server. The two whispered replies are still in the
    // outgoing queue, since this test never ticks the queue timer. ddp adds no reply.
    QCOMPARE(Queue().OutgoingQueue,
             (QStringList{"/w Boss Sent request to change clan members rank.",
                          "/w Boss Sent invite to Carol to join clan QV."}));
}

// Through the window's own sockets, as the operator uses it: the Clan menu's boxes, answered by
// the scripted prompts, and the clan pane's pop-up menu reach the server as clan requests.
void tst_ClanOnServer::clanMenuAndPopupSendTheirRequests() {
    WindowOnServer bot;
    FakeClan clan;
    clan.tag = "QV";
    clan.rank = 4;
    clan.members = {{"Quorvanel", 4, 1, ""}, {"Bob", 1, 1, ""}};
    bot.server.SetClan("Quorvanel", clan);
    // The window is built and connected here, not through LogOn, so that its own sockets and menu
    // handlers carry the traffic.
    bot.window = std::make_unique<frmMain>();
    bot.chat = std::make_unique<testsupport::ChatRecorder>();
    const LogonSettings& cfg = bot.settings.cfg;
    Config->SetProfile("Test");
    Config->SetServer(cfg.Server);
    Config->SetbnlsServer(cfg.bnlsServer);
    Config->SetProductID("WAR3");
    Config->SetUserName("Quorvanel");
    Config->SetPassword("Secret");
    Config->SetCDKey("1234567890123");
    Config->SetChannel("Op Quorvanel");
    Settings->SetLocalHashing(false);
    bot.window->mnuConnect_Click();
    // A full logon through real sockets takes longer, so this wait gets a 5-second timeout.
    QTRY_COMPARE_WITH_TIMEOUT(bot.server.channelJoined, QByteArray("Op Quorvanel"), 5000);
    QTRY_VERIFY(bot.window->LoggedOn());
    QTRY_COMPARE(bot.window->lvClan->topLevelItemCount(), 2);

    // The pop-up first: quitting the clan at the end empties the pane.
    bot.window->lvClan->setCurrentItem(bot.window->lvClan->topLevelItem(1));
    bot.window->lvClan->findChild<QAction*>("mnuRankGrunt")->trigger();
    QTRY_VERIFY(bot.server.ReceivedIds().contains(0x7A));
    // The Grunt item on the selected Bob row sends his name, its zero and rank byte 2.
    QCOMPARE(bot.server.LastReceived(0x7A).body.mid(4), QByteArray("Bob\0\x02", 5));
    // Each box opened by the menu items below takes the next scripted input or answer in turn, so
    // these lists follow the order of the items.
    bot.prompts.inputs = {QString("Bob"), QString("New day"), QString("Carol")};
    bot.prompts.answers = {PromptAnswer::Yes, PromptAnswer::Yes, PromptAnswer::Yes};
    for (const char* item : {"mnuChangeChieftain", "mnuClanEditMotd", "mnuInviteUser",
                             "mnuClanDisband", "mnuClanQuit"})
        MenuItem(item)->trigger();
    // The requests go out in the order given, so once the leave (0x78) has arrived, the others are
    // in too.
    QTRY_VERIFY(bot.server.ReceivedIds().contains(0x78)); // the leave, sent last
    QList<quint8> clanIds;
    // Only these five ids are kept, so logon and chat traffic cannot upset the order check.
    for (quint8 id : bot.server.ReceivedIds())
        if (id == 0x74 || id == 0x7B || id == 0x77 || id == 0x73 || id == 0x78)
            clanIds << id;
    QCOMPARE(clanIds, (QList<quint8>{0x74, 0x7B, 0x77, 0x73, 0x78}));
    QCOMPARE(bot.server.LastReceived(0x74).body.mid(4), QByteArray("Bob\0", 4));
    QCOMPARE(bot.server.LastReceived(0x7B).body.mid(4), QByteArray("New day\0", 8));
    QCOMPARE(bot.server.LastReceived(0x77).body.mid(4), QByteArray("Carol\0", 6));
    QCOMPARE(bot.server.LastReceived(0x78).body.mid(4), QByteArray("Quorvanel\0", 10));

    // Disconnects before the bot and its server are destroyed at the end of the scope.
    bot.window->mnuDisconnect_Click();
}

QTEST_MAIN(tst_ClanOnServer)
#include "tst_ClanOnServer.moc"
