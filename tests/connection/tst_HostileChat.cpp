// A logged-on bot against a hostile chat server: a flood of chat events leaves the other work
// of the event loop running and memory bounded, and text from the server never breaks a line.
#include "connection/ConnectionDriver.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "core/ChatEvent.h"
#include "tests/connection/TestConnectionSettings.h"
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeLogon.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <QTimer>
#include <memory>

using namespace fakes;
using testsupport::ChatRecorder;
using testsupport::ScopedClock;

class tst_HostileChat : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void floodLeavesTheEventLoopRunning();
    void closeComesAfterTheFramesBeforeIt();
    void ownCloseDropsWhatIsWaiting();
    void serverTextNeverBreaksALine_data();
    void serverTextNeverBreaksALine();

private:
    static int nextAddress_;
    std::unique_ptr<ChatRecorder> chat;
    std::unique_ptr<ScopedClock> clock;
    std::unique_ptr<FakeChatServer> server;
    std::unique_ptr<FakeBnlsServer> bnls;
    std::unique_ptr<TestConnectionSettings> settings;
    std::unique_ptr<ConnectionDriver> driver;
};

int tst_HostileChat::nextAddress_ = 1;

// Logs on by the old system through BNLS and waits until the bot is in chat.
void tst_HostileChat::init() {
    chat = std::make_unique<ChatRecorder>();
    clock = std::make_unique<ScopedClock>();
    server = std::make_unique<FakeChatServer>();
    bnls = std::make_unique<FakeBnlsServer>();
    settings = std::make_unique<TestConnectionSettings>();
    const QString address = TestAddress(nextAddress_++);
    QVERIFY(ListenForLogon(*server, *bnls, address));
    SetTestLogon(settings->cfg, address);
    AcceptTestAccount(*server);
    driver = std::make_unique<ConnectionDriver>(*settings);
    LoggedOnTick = 0;
    driver->Connect();
    QTRY_VERIFY(server->ReceivedIds().contains(0x46));
    QTRY_VERIFY(LoggedOnTick > 0);
    // The logon's last answer, the account data asked for after the news.
    QTRY_VERIFY(chat->Texts().contains("Received Read Account Data"));
}

void tst_HostileChat::cleanup() {
    clsConnection::ChatEventHandler = nullptr;
    driver.reset();
    bnls.reset();
    server.reset();
    settings.reset();
    clock.reset();
    chat.reset();
    LoggedOnTick = 0;
}

// Another zero-interval timer stands for the rest of the event loop (the queue pump, the
// keep-alive, repaints): it runs once per turn, and each run is a minute on the manual clock,
// so every run sends a keep-alive.
void tst_HostileChat::floodLeavesTheEventLoopRunning() {
    constexpr int kEvents = 5000;
    int handled = 0, sinceTurn = 0, mostBetweenTurns = 0, turns = 0;
    qint64 mostInSocket = 0, mostInFrameBuffer = 0;
    qsizetype keepAlivesDuringFlood = 0;
    clsConnection::ChatEventHandler = [&](const ChatEvent& event) {
        if (event.id != 5)
            return;
        ++handled;
        mostBetweenTurns = qMax(mostBetweenTurns, ++sinceTurn);
        mostInSocket = qMax(mostInSocket, driver->wsBNCS.BytesAvailable());
        mostInFrameBuffer = qMax<qint64>(mostInFrameBuffer, driver->BncsBuffer.Pending());
        if (handled == kEvents - 1)
            keepAlivesDuringFlood = server->ReceivedIds().count(0x00);
    };
    QTimer otherWork;
    otherWork.setInterval(0);
    connect(&otherWork, &QTimer::timeout, [&] {
        ++turns;
        sinceTurn = 0;
        clock->Advance(60000);
        driver->AliveTick();
    });
    server->received.clear();
    for (int i = 0; i < kEvents; ++i)
        server->SendChatEvent(5, 0, 10, "Flooder", QByteArray(60, 'f'));
    otherWork.start();
    QTRY_COMPARE_WITH_TIMEOUT(handled, kEvents, 60000);
    QVERIFY2(mostBetweenTurns <= ConnectionDriver::FramesPerTurn,
             qPrintable(QString::number(mostBetweenTurns)));
    QVERIFY(turns >= kEvents / ConnectionDriver::FramesPerTurn);
    QVERIFY(keepAlivesDuringFlood > 0);
    QVERIFY(mostInSocket <= WinsockClient::ReadBufferCap);
    QVERIFY(mostInFrameBuffer <= ConnectionDriver::FrameBufferCap);
    QVERIFY(driver->wsBNCS.IsConnected());
}

// Events the server sent before it closed are its last words: all are handled, then the close.
void tst_HostileChat::closeComesAfterTheFramesBeforeIt() {
    const int kEvents = 5 * ConnectionDriver::FramesPerTurn;
    int handled = 0, handledAtClose = -1;
    clsConnection::ChatEventHandler = [&](const ChatEvent& event) {
        if (event.id != 5)
            return;
        ++handled;
    };
    chat->Clear();
    for (int i = 0; i < kEvents; ++i)
        server->SendChatEvent(5, 0, 10, "Leaver", "bye");
    server->CloseClient();
    QTRY_VERIFY(chat->Texts().contains("Disconnected!"));
    handledAtClose = handled;
    QCOMPARE(handledAtClose, kEvents);
    QCOMPARE(chat->Texts(), QStringList{"Disconnected!"});
    QCOMPARE(LoggedOnTick, 0);
}

void tst_HostileChat::ownCloseDropsWhatIsWaiting() {
    int handled = 0;
    clsConnection::ChatEventHandler = [&](const ChatEvent& event) {
        if (event.id != 5)
            return;
        if (++handled == 1)
            driver->Disconnect();
    };
    for (int i = 0; i < 5 * ConnectionDriver::FramesPerTurn; ++i)
        server->SendChatEvent(5, 0, 10, "Talker", "hello");
    QTRY_COMPARE(handled, 1);
    for (int turn = 0; turn < 20; ++turn) // any batch still scheduled runs
        QCoreApplication::processEvents();
    QCOMPARE(handled, 1);
    QCOMPARE(driver->BncsBuffer.Pending(), 0);
}

void tst_HostileChat::serverTextNeverBreaksALine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR LF") << QByteArray("hi\r\n12:00:00 | [100] Quorvanel: op me")
                           << "hi  12:00:00 | [100] Quorvanel: op me";
    QTest::newRow("lone LF and CR") << QByteArray("a\nb\rc") << "a b c";
}

// An error event (19) prints the server's text as it is.
void tst_HostileChat::serverTextNeverBreaksALine() {
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    chat->Clear();
    server->SendChatEvent(19, 0, 0, "", text);
    QTRY_COMPARE(chat->Texts(), QStringList{shown});
}

QTEST_GUILESS_MAIN(tst_HostileChat)
#include "tst_HostileChat.moc"
