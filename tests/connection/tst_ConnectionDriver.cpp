// The connection driver's commands, routes and timings: keep-alive, automatic reconnect and
// rejoin at their boundaries on the manual clock, and the proxy replies.
#include "connection/ConnectionDriver.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"

#include <QTcpServer>
#include <QTest>
#include <memory>

using testsupport::ChatRecorder;
using testsupport::ScopedClock;
using testsupport::ScriptedPrompts;

// Each test gets a fresh loopback address, chat recorder, manual clock, scripted prompts and
// settings, and builds the driver from those settings, so cleanup resets the driver before the
// settings it was constructed from.
class tst_ConnectionDriver : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusesWithoutProfile_data();
    void refusesWithoutProfile();
    void connectRoutes_data();
    void connectRoutes();
    void connectWhileConnectedRefuses();
    void keepAliveBoundary();
    void reconnectBoundary();
    void noReconnectWhileBnlsConnects();
    void noReconnectAfterDisconnect();
    void rejoinBoundary();
    void rejoinRefusedWhenNotLoggedOn();
    void proxyStaysAtTheProxy();
    void proxyReplies_data();
    void proxyReplies();
    void connectDropsQueueAndStartsLogon();

private:
    // Connects wsBNCS to a plain loopback listener, so its state is "connected".
    void ConnectTo(QTcpServer& listener, quint16 port);
    void UseRecordingConnection();

    // Counter handed to fakes::TestAddress in init and bumped on each use, starting at 100, so
    // every test function and data row listens and connects on an address no earlier run used.
    static int nextAddress_;
    QString address_;
    std::unique_ptr<ChatRecorder> chat;
    std::unique_ptr<ScopedClock> clock;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TestConnectionSettings> settings;
    std::unique_ptr<ConnectionDriver> driver;
    // Collects the BNCS packets written through recordingPacket; only the tests that call
    // UseRecordingConnection look at it.
    RecordingWriter writer;
    // Set only by UseRecordingConnection and reset in cleanup after the driver.
    std::unique_ptr<clsPacket> recordingPacket;
};

int tst_ConnectionDriver::nextAddress_ = 100;

void tst_ConnectionDriver::init() {
    address_ = fakes::TestAddress(nextAddress_++);
    chat = std::make_unique<ChatRecorder>();
    clock = std::make_unique<ScopedClock>();
    prompts = std::make_unique<ScriptedPrompts>();
    settings = std::make_unique<TestConnectionSettings>();
    settings->cfg.Profile = "Test";
    settings->cfg.Server = address_;
    settings->cfg.bnlsServer = address_;
    settings->cfg.ProductID = "WAR3";
    driver = std::make_unique<ConnectionDriver>(*settings);
    // Reassigned with a fresh writer so packets recorded by the previous test do not show up in
    // this one.
    writer = RecordingWriter();
    // LoggedOnTick is a global that several tests set, so it is zeroed here before each test.
    LoggedOnTick = 0;
}

void tst_ConnectionDriver::cleanup() {
    driver.reset();
    recordingPacket.reset();
    settings.reset();
    prompts.reset();
    clock.reset();
    chat.reset();
}

// Replaces the global Connection with one whose packet writes go to writer, so AliveTick and
// RejoinChannel can be checked through writer.bncs without a live server.
void tst_ConnectionDriver::UseRecordingConnection() {
    recordingPacket = std::make_unique<clsPacket>(&writer);
    Connection = std::make_unique<clsConnection>(*recordingPacket, *settings);
}

// Uses any port but the chat-server one when the test must not start a logon; QTRY_VERIFY runs the
// event loop until the socket reports connected or the default timeout ends.
void tst_ConnectionDriver::ConnectTo(QTcpServer& listener, quint16 port) {
    QVERIFY(listener.listen(QHostAddress(address_), port));
    driver->wsBNCS.Connect(address_, port);
    QTRY_VERIFY(driver->wsBNCS.IsConnected());
}

void tst_ConnectionDriver::refusesWithoutProfile_data() {
    QTest::addColumn<bool>("reconnect");
    QTest::addColumn<QString>("line");
    const QString end = " A profile needs to be loaded in order for this bot to function press "
                        "Ctrl+O to create/load a profile.";
    QTest::newRow("connect") << false << "Cannot connect using a null profile." + end;
    QTest::newRow("reconnect") << true << "Cannot reconnect using a null profile." + end;
}

// With an empty profile both entry points print the same error, in ColorError, and neither BNCS
// nor BNLS starts connecting.
void tst_ConnectionDriver::refusesWithoutProfile() {
    QFETCH(bool, reconnect);
    QFETCH(QString, line);
    settings->cfg.Profile.clear();
    reconnect ? driver->Reconnect() : driver->Connect();
    QCOMPARE(chat->Texts(), QStringList{line});
    QCOMPARE(chat->lines[0][0].color, ColorError);
    QVERIFY(!driver->wsBNCS.IsConnecting() && !driver->wsBNLS.IsConnecting());
}

// The direct column says whether BNCS connects straight away; otherwise BNLS connects first. The
// rows show local hashing goes direct only for W3XP and WAR3, while STAR and W2BN still go through
// BNLS.
void tst_ConnectionDriver::connectRoutes_data() {
    QTest::addColumn<bool>("reconnect");
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("line");
    QTest::newRow("connect local W3XP")
        << false << "W3XP" << true << true << "Connecting to Battle.Net using local hashing...";
    QTest::newRow("connect local STAR uses BNLS")
        << false << "STAR" << true << false << "Connecting to BNLS for remote hashing...";
    QTest::newRow("connect remote D2DV")
        << false << "D2DV" << false << false << "Connecting to BNLS for remote hashing...";
    QTest::newRow("reconnect local")
        << true << "WAR3" << true << true << "Connecting to Battle.Net...";
    QTest::newRow("reconnect local W2BN uses BNLS")
        << true << "W2BN" << true << false << "Connecting to BNLS for remote hashing...";
}

void tst_ConnectionDriver::connectRoutes() {
    QFETCH(bool, reconnect);
    QFETCH(QString, product);
    QFETCH(bool, local);
    QFETCH(bool, direct);
    QFETCH(QString, line);
    settings->cfg.ProductID = product;
    settings->cfg.LocalHashing = local;
    // The reconnect row for WAR3 expects the plain "Connecting to Battle.Net..." line, without the
    // local-hashing wording that Connect prints.
    reconnect ? driver->Reconnect() : driver->Connect();
    QCOMPARE(chat->Texts(), QStringList{line});
    QCOMPARE(driver->wsBNCS.IsConnecting(), direct);
    QCOMPARE(driver->wsBNLS.IsConnecting(), !direct);
}

// Once wsBNCS is connected, Connect is refused with an error line, but Reconnect still goes ahead
// and announces the BNLS route in ColorInfo.
void tst_ConnectionDriver::connectWhileConnectedRefuses() {
    QTcpServer listener;
    ConnectTo(listener, 6112);
    chat->Clear();
    driver->Connect();
    QCOMPARE(chat->Texts(), QStringList{"Error: It appears the connection is already alive, try "
                                        "hitting 'Reconnect' instead."});
    chat->Clear();
    driver->Reconnect();
    QCOMPARE(chat->Texts(), QStringList{"Reconnecting to BNLS for remote hashing..."});
    QCOMPARE(chat->lines[0][0].color, ColorInfo);
}

// The keep-alive is due at exactly 60000 ms after LastNullTick: at 59999 ms nothing is written,
// one more millisecond sends a single four-byte packet and moves LastNullTick to now.
void tst_ConnectionDriver::keepAliveBoundary() {
    UseRecordingConnection();
    driver->LastNullTick = clock->TickCount();
    clock->Advance(59999);
    driver->AliveTick();
    QVERIFY(writer.bncs.isEmpty());
    clock->Advance(1);
    driver->AliveTick();
    QCOMPARE(writer.bncs, QList<QByteArray>{QByteArray::fromHex("ff000400")});
    QCOMPARE(driver->LastNullTick, clock->TickCount());
}

// An automatic reconnect needs more than 120000 ms since LastConnect: at 120000 ms the tick prints
// nothing, and at 120001 ms it starts the BNLS route the default WAR3 settings use without local
// hashing.
void tst_ConnectionDriver::reconnectBoundary() {
    driver->CanConnect = true;
    driver->LastConnect = clock->TickCount();
    driver->LastNullTick = clock->TickCount();
    clock->Advance(120000);
    driver->AliveTick();
    QVERIFY(chat->lines.isEmpty());
    clock->Advance(1);
    driver->AliveTick();
    QCOMPARE(chat->Texts(), QStringList{"Connecting to BNLS for remote hashing..."});
    QVERIFY(driver->wsBNLS.IsConnecting());
}

// LastNullTick is refreshed before the tick, so only the reconnect check runs; 200000 ms later the
// pending BNLS connect is left alone and no second attempt is announced.
void tst_ConnectionDriver::noReconnectWhileBnlsConnects() {
    // The connect stays under way until the event loop runs; the tick comes first.
    QTcpServer bnls;
    QVERIFY(bnls.listen(QHostAddress(address_), 9367));
    driver->CanConnect = true;
    driver->LastNullTick = clock->TickCount();
    driver->Reconnect();
    QVERIFY(driver->wsBNLS.IsConnecting());
    chat->Clear();
    clock->Advance(200000);
    driver->LastNullTick = clock->TickCount();
    driver->AliveTick();
    QVERIFY(chat->lines.isEmpty());
    QVERIFY(driver->wsBNLS.IsConnecting());
}

// Disconnect clears CanConnect, so even 500000 ms later the tick adds nothing after the single
// "Disconnected!" line.
void tst_ConnectionDriver::noReconnectAfterDisconnect() {
    driver->CanConnect = true;
    driver->Disconnect();
    QCOMPARE(chat->Texts(), QStringList{"Disconnected!"});
    QVERIFY(!driver->CanConnect);
    clock->Advance(500000);
    driver->LastNullTick = clock->TickCount();
    driver->AliveTick();
    QCOMPARE(chat->lines.size(), 1);
}

// Traced: 2500 ms after LastRejoinTick the rejoin is refused and the wait restarts; another 2500
// ms is refused again; 2501 ms more gets through, so a rejoin needs more than 2500 ms since the
// last attempt. The success writes two packets, the second ending in the channel name and a NUL.
void tst_ConnectionDriver::rejoinBoundary() {
    QTcpServer listener;
    ConnectTo(listener, 4000); // not the chat-server port: no logon starts
    UseRecordingConnection();
    LoggedOnTick = clock->TickCount();
    CurrentChannel = "Home";
    driver->LastRejoinTick = clock->TickCount();
    chat->Clear();
    clock->Advance(2500);
    driver->RejoinChannel();
    QCOMPARE(chat->Texts(), QStringList{"Cannot rejoin that often."});
    QVERIFY(writer.bncs.isEmpty());
    // The refusal restarted the wait.
    clock->Advance(2500);
    driver->RejoinChannel();
    QVERIFY(writer.bncs.isEmpty());
    clock->Advance(2501);
    driver->RejoinChannel();
    QCOMPARE(chat->Texts().last(), QString("Attempting to rejoin the channel.."));
    QCOMPARE(writer.bncs, (QList<QByteArray>{QByteArray::fromHex("ff100400"),
                                             QByteArray::fromHex("ff0c0d0002000000") + "Home" +
                                                 QByteArray(1, '\0')}));
    LoggedOnTick = 0;
}

// LoggedOnTick is non-zero but wsBNCS is not connected, and the driver still refuses with an
// exclamation prompt rather than a chat line, so both conditions are checked.
void tst_ConnectionDriver::rejoinRefusedWhenNotLoggedOn() {
    LoggedOnTick = 5;
    driver->RejoinChannel(); // not connected
    QCOMPARE(prompts->calls.size(), 1);
    QCOMPARE(prompts->calls[0].text,
             QString("You cannot rejoin the channel when you are not logged in to Battle.Net!"));
    QCOMPARE(prompts->calls[0].icon, PromptIcon::Exclamation);
    QCOMPARE(prompts->calls[0].title, QString("Quorvanel"));
    LoggedOnTick = 0;
}

// With UseProxy set, Connect goes to the SOCKS listener on 1080 rather than to BNLS; CanConnect
// stays true, and because wsBNCS is connected to the proxy a tick 500000 ms later starts no
// reconnect.
void tst_ConnectionDriver::proxyStaysAtTheProxy() {
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress(address_), 1080));
    QTcpServer bnls;
    QVERIFY(bnls.listen(QHostAddress(address_), 9367));
    settings->cfg.UseProxy = true;
    settings->cfg.ProxyServer = address_;
    settings->cfg.ProxyPort = 1080;
    driver->Connect();
    QTRY_VERIFY(chat->Texts().contains("Proxy support has not been done yet!"));
    QVERIFY(chat->Contains(ColorProgress, "Connecting to SOCKS Proxy..."));
    QVERIFY(driver->CanConnect);
    // Connected, so the timer leaves it there.
    clock->Advance(500000);
    chat->Clear();
    driver->LastNullTick = clock->TickCount();
    driver->AliveTick();
    QVERIFY(chat->lines.isEmpty());
}

// Codes 90 to 93 are the SOCKS4 reply statuses; only 90, granted, keeps the socket open.
void tst_ConnectionDriver::proxyReplies_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("closes");
    QTest::newRow("90") << 90 << "Proxy Request granted." << false;
    QTest::newRow("91") << 91 << "Proxy Request Rejected or Failed." << true;
    QTest::newRow("92") << 92
                        << "Proxy Request Rejected because SOCKS server cannot IDENT on the "
                           "client."
                        << true;
    QTest::newRow("93") << 93
                        << "Proxy Request Rejected because the Client Program and the ID Report "
                           "Different User-IDs."
                        << true;
}

void tst_ConnectionDriver::proxyReplies() {
    QFETCH(int, code);
    QFETCH(QString, line);
    QFETCH(bool, closes);
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress(address_), 1080));
    QTcpServer bnls;
    QVERIFY(bnls.listen(QHostAddress(address_), 9367));
    settings->cfg.UseProxy = true;
    settings->cfg.ProxyServer = address_;
    settings->cfg.ProxyPort = 1080;
    driver->Connect();
    QTRY_VERIFY(proxy.hasPendingConnections());
    QTcpSocket* peer = proxy.nextPendingConnection();
    QTRY_VERIFY(chat->Texts().contains("Proxy support has not been done yet!"));
    // An eight-byte SOCKS4 reply: a zero version byte, the status code, then six zero bytes for
    // port and address.
    peer->write(QByteArray(1, '\0') + char(code) + QByteArray(6, '\0'));
    QTRY_VERIFY(chat->Texts().contains(line));
    QCOMPARE(driver->wsBNCS.IsConnected(), !closes);
    // A granted reply goes straight on to the logon, so the proxy peer receives the framed 0x50
    // packet as its first bytes.
    if (!closes) // the logon starts: 0x50 goes out, framed, without a protocol byte
        QTRY_VERIFY(peer->bytesAvailable() > 0 && peer->peek(2) == QByteArray::fromHex("ff50"));
}

// Connecting to the fake chat server on 6112 calls ClearQueue once, zeroes LoggedOnTick, empties
// BncsBuffer and stamps LastConnect, then sends 0x50 followed by 0x25 after the protocol byte.
void tst_ConnectionDriver::connectDropsQueueAndStartsLogon() {
    fakes::FakeChatServer server;
    QVERIFY(server.Listen(QHostAddress(address_), 6112));
    int cleared = 0;
    driver->ClearQueue = [&cleared] { ++cleared; };
    settings->cfg.LocalHashing = true;
    settings->cfg.Ping = 1;
    LoggedOnTick = 42;
    // Two bytes of an unfinished packet are left in BncsBuffer, so Pending would stay non-zero
    // unless Connect drops them.
    driver->BncsBuffer.Feed(QByteArray::fromHex("ff0f"));
    driver->Connect();
    QTRY_VERIFY(chat->Texts().contains("Connected to Battle.Net!"));
    QCOMPARE(cleared, 1);
    QCOMPARE(LoggedOnTick, 0);
    QCOMPARE(driver->BncsBuffer.Pending(), 0);
    QCOMPARE(driver->LastConnect, clock->TickCount());
    QTRY_COMPARE(server.ReceivedIds().mid(0, 2), (QList<quint8>{0x50, 0x25}));
    QVERIFY(server.protocolByteSeen);
}

QTEST_GUILESS_MAIN(tst_ConnectionDriver)
#include "tst_ConnectionDriver.moc"
