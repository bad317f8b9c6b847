/*
 * Exercises the channel presence handlers (listing users, joins, leaves, flag changes and entering
 * a channel) against a fixture that loads two ranks and supplies a fake clock and a chat recorder.
 * Each handler's effect is read back from the RecordingPane installed as the presence pane, the
 * outgoing command queue, the recorded chat lines, the channel user list and the bot state
 * globals. init gives the bot flags 0x02, turns join/leave lines on, and turns flood banning and
 * flood filtering off, so each test switches on only what it checks. cleanup detaches the pane
 * before the fixture is destroyed.
 */
#include "channel/BanList.h"
#include "channel/ChannelUsers.h"
#include "channel/ClientIcons.h"
#include "channel/Moderation.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresenceEvents.h"
#include "channel/PresencePane.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

using namespace testsupport;

namespace {

// A pane that keeps its items in order.
struct RecordingPane : IPresencePane {
    QList<PaneUser> items;
    void ClearUsers() override { items.clear(); }
    void AddUser(const PaneUser& user, bool atTop) override {
        // With atTop the item is prepended, so among items added at the top the last one added
        // comes first; without it the item goes to the bottom in arrival order.
        atTop ? items.prepend(user) : items.append(user);
    }
    bool HasUser(const QString& fullName) const override { return IndexOf(fullName) >= 0; }
    void UpdateUser(const PaneUser& user) override {
        if (const int i = IndexOf(user.fullName); i >= 0)
            items[i] = user;
    }
    void RemoveUser(const QString& fullName) override {
        if (const int i = IndexOf(fullName); i >= 0)
            items.removeAt(i);
    }
    // Matches the full name exactly and returns the first match, or -1, so UpdateUser and
    // RemoveUser do nothing for a name not shown.
    int IndexOf(const QString& fullName) const {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].fullName == fullName)
                return i;
        return -1;
    }
    QStringList Names() const {
        QStringList names;
        for (const PaneUser& item : items)
            names << item.fullName;
        return names;
    }
};

} // namespace

class tst_PresenceEvents : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void icons_data();
    void icons();
    void listedUsersFillListAndPane();
    void joinGreetsEvenWhenBanned();
    void joinKeepsOtherCharactersOfTheAccount();
    void floodBanOnQuickLeave_data();
    void floodBanOnQuickLeave();
    void floodBanSparesOperatorsAndNeedsOps();
    void leaveLineAndFloodFilter();
    void flagChangesMovePaneItem();
    void enteringChannelEmptiesEverything();

private:
    std::unique_ptr<ChannelFixture> fixture_;
    ScopedClock* clock_ = nullptr;
    ChatRecorder* chat_ = nullptr;
    RecordingPane pane_;
};

void tst_PresenceEvents::init() {
    fixture_ = std::make_unique<ChannelFixture>(
        "{\nRank=Banned\nBanned=Y\nBanMessage=Bye\nGreetMessage=Hello there\n}\n"
        "{\nRank=Op\nColor=RED\n}\n");
    // The first rank, Banned, carries the ban and greet messages used by joinGreetsEvenWhenBanned;
    // the second gives Op a colour and a prefix.
    QVERIFY(fixture_->ranksLoaded);
    clock_ = &fixture_->clock;
    chat_ = &fixture_->chat;
    pane_.items.clear();
    SetPresencePane(&pane_);
    BotUniqueName = "TheBot";
    // The bot starts with flag 0x02, which the icon rows name operator; flood banning needs it,
    // and floodBanSparesOperatorsAndNeedsOps clears it to show no ban is queued without it.
    BotFlags = 0x02;
    Settings->SetJoinLeave(true);
    Settings->SetFloodBanning(false);
    Settings->SetFilterFlood(false);
}

void tst_PresenceEvents::cleanup() {
    // The pane is detached first so the presence code keeps no pointer to this test's pane once
    // the test ends.
    SetPresencePane(nullptr);
    fixture_.reset();
}

void tst_PresenceEvents::icons_data() {
    QTest::addColumn<int>("ping");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("statstring");
    QTest::addColumn<int>("lag");
    QTest::addColumn<int>("client");
    // Rows trace the lag icon by ping: 0 gives 0, 10 and 200 give 16, 201 gives 17, 600 gives 20,
    // and anything above 600 or below 0 gives 21; the client icon comes from the statstring's
    // product key.
    QTest::newRow("ping 0 no lag icon") << 0 << 0 << "RATS" << 0 << 6;
    QTest::newRow("ping 200") << 200 << 0 << "3RAW" << 16 << 14;
    QTest::newRow("ping 201") << 201 << 0 << "3RAW" << 17 << 14;
    QTest::newRow("ping 600") << 600 << 0 << "PX3W" << 20 << 15;
    QTest::newRow("ping 601") << 601 << 0 << "RATS" << 21 << 6;
    QTest::newRow("ping -1") << -1 << 0 << "RATS" << 21 << 6;
    QTest::newRow("ping -5") << -5 << 0 << "RATS" << 21 << 6;
    // Operator, blizzard and squelched-operator flags replace the product's icon 6 with 1, 2 or 3,
    // while the lag icon still follows the ping.
    QTest::newRow("operator") << 10 << 0x02 << "RATS" << 16 << 1;
    QTest::newRow("blizzard") << 10 << 0x01 << "RATS" << 16 << 2;
    QTest::newRow("squelched operator") << 10 << 0x22 << "RATS" << 16 << 3;
    // A key not matched exactly, including one that differs only in case, falls to icon 23.
    QTest::newRow("unknown product") << 10 << 0 << "XXXX" << 16 << 23;
    QTest::newRow("key is case-sensitive") << 10 << 0 << "rats" << 16 << 23;
}

void tst_PresenceEvents::icons() {
    QFETCH(int, ping);
    QFETCH(int, flags);
    QFETCH(QString, statstring);
    QFETCH(int, lag);
    QFETCH(int, client);
    QCOMPARE(GetClientAndLagIcons(ping, quint32(flags), statstring), (UserIcons{lag, client}));
}

void tst_PresenceEvents::listedUsersFillListAndPane() {
    QVERIFY(AddDatabaseUser({"Red", "", "test", "Op"}));
    QVERIFY(AddDatabaseUser({"Ghost", "", "test", "Undefined"}));
    // Plain has no database entry, Red has rank Op and operator flags, Ghost has a rank the rank
    // file lacks, and TheBot is the bot's own name.
    EventShowUser("Plain", 30, 0, "RATS");
    EventShowUser("Red", 30, 0x02, "RATS");
    EventShowUser("Ghost", 30, 0, "RATS");
    EventShowUser("TheBot", 77, 0x02, "PXES");
    // Operators are added at the top, so TheBot, listed last, comes before Red; the others keep
    // listing order.
    QCOMPARE(pane_.Names(), (QStringList{"TheBot", "Red", "Plain", "Ghost"}));
    QCOMPARE(pane_.items[2].color, std::optional<ChatColor>(ColorNoRank));
    QCOMPARE(pane_.items[3].color, std::optional<ChatColor>(ColorNoRank)); // a rank not defined
    QCOMPARE(ChannelUsers().Count(), 4);
    // Listing the bot's own name copies its flags, ping and statstring into the bot state.
    QCOMPARE(BotFlags, 0x02);
    QCOMPARE(BotPing, 77);
    QCOMPARE(BotStatstring, QString("PXES"));
    QVERIFY(chat_->Contains(ColorSuccess, "Plain is here with ping of 30 and flags of 0."));
    // The second recorded line, Red's, starts with its rank as a prefix segment.
    QCOMPARE(chat_->lines[1].first(), (ChatSegment{ColorUserPrefix, "[Op] "}));
}

void tst_PresenceEvents::joinGreetsEvenWhenBanned() {
    QVERIFY(AddDatabaseUser({"Bad", "", "test", "Banned"}));
    // The Banned rank bans on join and still greets: the ban command is queued before the whisper,
    // and the pane still shows the user.
    EventJoin("Bad", 20, 0, "RATS");
    QCOMPARE(Queue().OutgoingQueue, (QStringList{"/ban Bad Bye", "/w Bad Hello there"}));
    QVERIFY(chat_->Contains(ColorSuccess, "Bad has joined with ping of 20 and flags of 0."));
    QCOMPARE(pane_.Names(), QStringList{"Bad"});
}

void tst_PresenceEvents::joinKeepsOtherCharactersOfTheAccount() {
    // Two characters of one account; leaving with one must not remove the other's item, and a
    // later flag change must still find it.
    EventShowUser("One*Acct", 20, 0, "VD2D");
    EventJoin("Two*Acct", 20, 0, "VD2D");
    QCOMPARE(pane_.Names(), (QStringList{"One*Acct", "Two*Acct"}));
    EventLeave("Two*Acct");
    QCOMPARE(pane_.Names(), QStringList{"One*Acct"});
    EventUserFlags("One*Acct", 20, 0x20, "VD2D");
    // Gaining flag 0x20 changes the remaining item's client icon to the squelched one.
    QCOMPARE(pane_.items[0].clientIcon, IconSquelched);
}

void tst_PresenceEvents::floodBanOnQuickLeave_data() {
    QTest::addColumn<int>("sensitivity");
    QTest::addColumn<int>("stayed");
    QTest::addColumn<bool>("banned");
    // Rows trace the threshold: sensitivity 0 bans a stay under 300 ms, 1 a stay under 600 ms, 2
    // one of 999 ms; sensitivity 5 spares a stay of 600 ms.
    QTest::newRow("0: 299 ms") << 0 << 299 << true;
    QTest::newRow("0: 300 ms") << 0 << 300 << false;
    QTest::newRow("1: 599 ms") << 1 << 599 << true;
    QTest::newRow("1: 600 ms") << 1 << 600 << false;
    QTest::newRow("2: 999 ms") << 2 << 999 << true;
    QTest::newRow("5: 600 ms") << 5 << 600 << false;
}

void tst_PresenceEvents::floodBanOnQuickLeave() {
    QFETCH(int, sensitivity);
    QFETCH(int, stayed);
    QFETCH(bool, banned);
    Settings->SetFloodBanning(true);
    Settings->SetFloodSensitivity(sensitivity);
    EventJoin("Quick", 20, 0, "RATS");
    // The fake clock fixes the stay exactly, so the ban reason carries that same millisecond
    // count.
    clock_->Advance(stayed);
    EventLeave("Quick");
    QCOMPARE(Queue().OutgoingQueue,
             banned ? QStringList{QString("/ban Quick FloodBan: %1ms").arg(stayed)}
                    : QStringList{});
}

void tst_PresenceEvents::floodBanSparesOperatorsAndNeedsOps() {
    Settings->SetFloodBanning(true);
    // A joiner with flag 0x02 is spared even after 10 ms; then the bot loses its flags and a plain
    // quick leaver is spared too, so nothing is queued.
    EventJoin("Op", 20, 0x02, "RATS");
    clock_->Advance(10);
    EventLeave("Op");
    BotFlags = 0;
    EventJoin("Quick", 20, 0, "RATS");
    clock_->Advance(10);
    EventLeave("Quick");
    QVERIFY(Queue().OutgoingQueue.isEmpty());
}

void tst_PresenceEvents::leaveLineAndFloodFilter() {
    Settings->SetFilterFlood(true);
    EventJoin("Ann", 20, 0, "RATS");
    // With the flood filter on, a 900 ms stay hides the leave line while a 1000 ms stay shows it.
    clock_->Advance(900);
    EventLeave("Ann");
    QVERIFY(!chat_->Contains(ColorLeave, "Ann has left the channel."));
    EventJoin("Ann", 20, 0, "RATS");
    clock_->Advance(1000);
    EventLeave("Ann");
    QVERIFY(chat_->Contains(ColorLeave, "Ann has left the channel."));
    chat_->Clear();
    EventLeave("Nobody"); // not in the list: no line, no ban
    QVERIFY(chat_->lines.isEmpty());
}

void tst_PresenceEvents::flagChangesMovePaneItem() {
    QVERIFY(AddDatabaseUser({"Ghost", "", "test", "Undefined"}));
    EventShowUser("First", 20, 0, "RATS");
    EventShowUser("Ghost", 20, 0, "RATS");
    // Gaining 0x02 moves Ghost's item above First; the undefined rank keeps ColorNoRank.
    EventUserFlags("Ghost", 20, 0x02, "RATS");
    QCOMPARE(pane_.Names(), (QStringList{"Ghost", "First"}));
    QCOMPARE(pane_.items[0].color, std::optional<ChatColor>(ColorNoRank));
    EventUserFlags("Ghost", 20, 0, "RATS");
    QVERIFY(chat_->Contains(ColorSuccess, "Ghost's flags changed from 2 to 0."));
    // The stored channel user's flags follow the change, as the flags-changed line reports.
    QCOMPARE(ChannelUsers()[FindChannelUser("Ghost")].Flags, 0u);
    // A flag change for a name not listed adds an item with no colour at the bottom.
    EventUserFlags("Newcomer", 20, 0, "RATS");
    QCOMPARE(pane_.items.last().fullName, QString("Newcomer"));
    QCOMPARE(pane_.items.last().color, std::nullopt);
    // An operator without an item goes to the top, as a listed one does.
    EventUserFlags("NewOp", 20, 0x02, "RATS");
    QCOMPARE(pane_.items.first().fullName, QString("NewOp"));
    QCOMPARE(pane_.items.first().color, std::nullopt);
}

void tst_PresenceEvents::enteringChannelEmptiesEverything() {
    EventShowUser("Someone", 20, 0, "RATS");
    // Sets each piece of channel state that entering a channel must reset: a pane item and channel
    // user, a ban entry, an heir, plus the BotFlags set by init.
    AddBannedUser({"Eve", "Op", "", ""});
    DesignatedHeir = "Someone";
    EventChannel("Clan Abc");
    QVERIFY(pane_.items.isEmpty());
    QCOMPARE(ChannelUsers().Count(), 0);
    QCOMPARE(BanList().Count(), 0);
    QCOMPARE(BotFlags, 0);
    QCOMPARE(CurrentChannel, QString("Clan Abc"));
    QVERIFY(DesignatedHeir.isEmpty());
    QVERIFY(chat_->Contains(ColorHighlight, "Joined Channel: Clan Abc"));
}

QTEST_MAIN(tst_PresenceEvents)
#include "tst_PresenceEvents.moc"
