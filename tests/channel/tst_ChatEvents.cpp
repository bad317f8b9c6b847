/*
 * Checks that DispatchChatEvent sends each chat event id to its own handler, using a channel
 * fixture whose rank text defines only a Plain rank. init clears the bot's flags, turns on join
 * and leave display, and dispatches a show-user event (id 1) for "u" with flags 0x02 so that "u"
 * is listed. It then moves the fixture clock 5000 ms forward and clears the recorded chat, so each
 * row sees only its own output. Each data row dispatches one event for "u" with flags 16, ping 40
 * and text "t", and compares the printed lines with the row's list. Ids 6, 8, 19 and 24 print
 * nothing.
 */
#include "channel/ChatEvents.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/support/TestSupport.h"

#include <QTest>

// Each id reaches its own handler, told apart by the line it prints.
class tst_ChatEvents : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachIdReachesItsHandler_data();
    void eachIdReachesItsHandler();

private:
    std::unique_ptr<ChannelFixture> fixture_;
};

void tst_ChatEvents::init() {
    // The fixture is built again before every data row, so the channel list, clock and chat
    // recorder start fresh; ranksLoaded confirms that the rank text was parsed.
    fixture_ = std::make_unique<ChannelFixture>("{\nRank=Plain\n}\n");
    QVERIFY(fixture_->ranksLoaded);
    BotFlags = 0;
    Settings->SetJoinLeave(true);
    // "u" is present as an operator for a while, so a leave and a flags change print a line.
    DispatchChatEvent({1, 0x02, 40, "u", "RATS"});
    fixture_->clock.Advance(5000);
    fixture_->chat.Clear();
}

void tst_ChatEvents::cleanup() {
    fixture_.reset();
}

void tst_ChatEvents::eachIdReachesItsHandler_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("1 show user") << 1 << QStringList{"u is here with ping of 40 and flags of 16."};
    QTest::newRow("2 join") << 2 << QStringList{"u has joined with ping of 40 and flags of 16."};
    QTest::newRow("3 leave") << 3 << QStringList{"u has left the channel."};
    QTest::newRow("4 whisper") << 4 << QStringList{"(40, 16) <From: u> t"};
    QTest::newRow("5 talk") << 5 << QStringList{"(40, 16) u says: t"};
    QTest::newRow("6 not the channel's") << 6 << QStringList{};
    QTest::newRow("7 channel") << 7 << QStringList{"Joined Channel: t"};
    QTest::newRow("8 ignored") << 8 << QStringList{};
    // The old flags 2 come from the show-user event in init, so this row depends on init listing
    // "u" with flags 0x02 before the change to 16.
    QTest::newRow("9 flags") << 9 << QStringList{"u's flags changed from 2 to 16."};
    QTest::newRow("10 whisper sent") << 10 << QStringList{"(40, 16) <To: u> t"};
    QTest::newRow("18 info") << 18 << QStringList{"t"};
    QTest::newRow("19 not the channel's") << 19 << QStringList{};
    QTest::newRow("23 emote") << 23 << QStringList{"(40, 16) <u t>"};
    QTest::newRow("24 ignored") << 24 << QStringList{};
}

void tst_ChatEvents::eachIdReachesItsHandler() {
    QFETCH(int, id);
    QFETCH(QStringList, lines);
    DispatchChatEvent({id, 16, 40, "u", "t"});
    QCOMPARE(fixture_->chat.Texts(), lines);
}

QTEST_MAIN(tst_ChatEvents)
#include "tst_ChatEvents.moc"
