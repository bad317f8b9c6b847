// The bot in a channel of the fake chat server: users are listed in the pane in their rank
// colours, a user of a banned rank is banned, an idle user kicked and a fast talker
// flood-banned; the pop-up menu and the search act on the listed users; each line leaves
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
#include "ui/main/ChannelPopupMenu.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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

constexpr ChatColor Yellow = 0x00FFFF;

// The bot logged on to the fake chat server, in its channel, with the window's timers stopped
// so that the test drives them with its own clock.
class OnServer {
public:
    explicit OnServer(int address) {
        CreateGlobalInstances();
        QFile rankFile(home.Path() + "/Database Config.ini");
        if (rankFile.open(QIODevice::WriteOnly))
            rankFile.write("{\nRank=Banned\nBanned=Y\nBanMessage=Go away\n}\n"
                           "{\nRank=Admin\nColor=YELLOW\n}\n");
        rankFile.close();
        LoadDatabaseConfig(home.Path());
        ClearDatabase();
        ResetQueueState();

        const QString host = TestAddress(address);
        listening =
            server.Listen(QHostAddress(host), 6112) && bnls.Listen(QHostAddress(host), 9367);
        server.AddAccount("Quorvanel", "Secret");
        server.keys = {{13, 52, 6353193, Le32(508)}};
        server.expectedVersion = bnls.version;
        server.expectedChecksum = bnls.checksum;
        LogonSettings& cfg = settings.cfg;
        cfg.Profile = "Test";
        cfg.Server = cfg.bnlsServer = host;
        cfg.ProductID = "WAR3";
        cfg.Verbyte = 0x1C;
        cfg.UserName = "Quorvanel";
        cfg.Password = "Secret";
        cfg.CDKey = "1234567890123";
        cfg.Channel = "Op Quorvanel";

        window = std::make_unique<frmMain>();
        for (QTimer* timer :
             {window->tmrAlive, window->tmrIdleProtect, window->tmrQueue, window->tmrUpdate})
            timer->stop();
        window->lvUsers->PopupMenu().SetAddAsCaptions(AddAsMenuCaptions());
        chat = std::make_unique<ChatRecorder>();
        Settings->SetJoinLeave(true);
        Settings->SetListVisible(true);
    }
    ~OnServer() {
        chat.reset();
        window.reset();
        ClearDatabase();
        ResetGlobalInstances();
    }

    bool EntersTheChannel() {
        driver.Connect();
        return QTest::qWaitFor([&] { return server.channelJoined == "Op Quorvanel"; }, 5000) &&
               QTest::qWaitFor(
                   [&] { return chat->Contains(ColorHighlight, "Joined Channel: Op Quorvanel"); },
                   5000);
    }

    // Pumps the queue, a queue delay at a time, until the server has the line.
    bool ServerReceives(const QByteArray& line) {
        return QTest::qWaitFor(
            [&] {
                clock.Advance(10000);
                window->tmrQueue_Timer();
                return ChatLines().contains(line);
            },
            5000);
    }
    QList<QByteArray> ChatLines() const {
        QList<QByteArray> lines;
        for (const FakeFrame& frame : server.received)
            if (frame.id == 0x0E)
                lines << frame.body.chopped(1);
        return lines;
    }
    QTreeWidgetItem* Item(const QString& fullName) const {
        const QTreeWidget* pane = window->lvUsers;
        for (int i = 0; i < pane->topLevelItemCount(); ++i)
            if (pane->topLevelItem(i)->toolTip(0) == fullName)
                return pane->topLevelItem(i);
        return nullptr;
    }
    ChatColor Colour(const QString& fullName) const {
        const QColor c = Item(fullName)->foreground(0).color();
        return ChatColor(c.red()) | ChatColor(c.green()) << 8 | ChatColor(c.blue()) << 16;
    }

    FreshHome home;
    ScopedClock clock;
    ScriptedPrompts prompts;
    FakeChatServer server;
    FakeBnlsServer bnls;
    bool listening = false;
    TestConnectionSettings settings;
    ConnectionDriver driver{settings};
    std::unique_ptr<frmMain> window;
    std::unique_ptr<ChatRecorder> chat;
};

} // namespace

class tst_ChannelOnServer : public QObject {
    Q_OBJECT
private slots:
    void moderatesTheChannel();
    void paneMenusAndSearchActOnTheChannel();
};

void tst_ChannelOnServer::moderatesTheChannel() {
    OnServer on(1);
    QVERIFY(on.listening);
    QVERIFY(AddDatabaseUser({"Villain", "", "test", "Banned"}));
    QVERIFY(on.EntersTheChannel());
    FakeChatServer& server = on.server;

    server.SendChatEvent(1, 0x02, 32, "Quorvanel", server.statstring);
    server.SendChatEvent(1, 0, 50, "Idler", "RATS 0 0 0");
    QTRY_COMPARE(on.window->lvUsers->topLevelItemCount(), 2);
    QTRY_COMPARE(BotFlags, 0x02);
    QCOMPARE(on.window->lvUsers->topLevelItem(0)->toolTip(0), QString("Quorvanel"));

    server.SendChatEvent(2, 0, 60, "Villain", "RATS 0 0 0");
    QVERIFY(on.ServerReceives("/ban Villain Go away"));

    Settings->SetIdleTimeMode(0);
    on.clock.Advance(900000);
    Settings->SetIdleKicking(true); // runs the idle pass at once
    QVERIFY(on.ServerReceives("/kick Idler Idle (15 min)"));

    Settings->SetFloodBanning(true);
    Settings->SetFloodSensitivity(0);
    server.SendChatEvent(2, 0, 60, "Fast", "RATS 0 0 0");
    server.SendChatEvent(5, 0, 60, "Fast", "spam spam spam");
    // Both events reach the bot before its clock moves on.
    QTRY_VERIFY(Queue().OutgoingQueue.contains("/ban Fast FloodBan: 0ms"));
    QVERIFY(on.ServerReceives("/ban Fast FloodBan: 0ms"));
    QVERIFY(!on.chat->Texts().contains("Fast says: spam spam spam"));
}

void tst_ChannelOnServer::paneMenusAndSearchActOnTheChannel() {
    OnServer on(2);
    QVERIFY(on.listening);
    QVERIFY(AddDatabaseUser({"Alice", "", "test", "Admin"}));
    QVERIFY(on.EntersTheChannel());
    FakeChatServer& server = on.server;
    frmMain& window = *on.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    server.SendChatEvent(1, 0x02, 32, "Quorvanel", server.statstring);
    for (const QByteArray name : {"Alice", "Bob", "Carl"})
        server.SendChatEvent(1, 0, 50, name, "RATS 0 0 0");
    QTRY_COMPARE(window.lvUsers->topLevelItemCount(), 4);
    QTRY_COMPARE(BotFlags, 0x02);
    QCOMPARE(on.Colour("Alice"), Yellow);
    QCOMPARE(on.Colour("Bob"), ColorNoRank);

    window.lvUsers->setCurrentItem(on.Item("Bob"));
    for (QAction* item : window.findChildren<QAction*>("mnuAddAs"))
        if (item->text() == "Add as Admin")
            item->trigger();
    QCOMPARE(on.Colour("Bob"), Yellow);
    window.lvUsers->setCurrentItem(on.Item("Alice"));
    window.findChild<QAction*>("mnuRclickRemoveDB")->trigger();
    QCOMPARE(on.Colour("Alice"), ColorNoRank);
    QVERIFY(on.chat->Contains(ColorSuccess, "Removed Alice from the database."));

    // Right-click the user, then the menu's Ban.
    const QPoint carl = window.lvUsers->visualItemRect(on.Item("Carl")).center();
    QTest::mouseClick(window.lvUsers->viewport(), Qt::RightButton, {}, carl);
    QVERIFY(window.lvUsers->PopupMenu().isVisible());
    window.lvUsers->PopupMenu().defaultAction()->trigger();
    window.lvUsers->PopupMenu().close();
    QVERIFY(on.ServerReceives("/ban Carl "));

    window.txtSearch->setText("*");
    QCOMPARE(window.lvSearch->topLevelItemCount(), 4);
    QTest::mouseClick(window.lblKickUsers, Qt::LeftButton);
    QVERIFY(on.chat->Contains(ColorInfo, "Kicked 4 users."));
    QVERIFY(on.ServerReceives("/kick Carl "));
    QList<QByteArray> kicks;
    for (const QByteArray& line : on.ChatLines())
        if (line.startsWith("/kick "))
            kicks << line;
    // The bot, an operator itself, is never kicked.
    QCOMPARE(kicks, (QList<QByteArray>{"/kick Alice ", "/kick Bob ", "/kick Carl "}));
}

QTEST_MAIN(tst_ChannelOnServer)
#include "tst_ChannelOnServer.moc"
