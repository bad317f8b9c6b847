/*
 * Tests the moderation rules that decide, for a user event, whether to queue a ban, a kick or an
 * ignore. It also tests the gate that filters those actions, the periodic idle and lockdown pass,
 * the settings setters that sweep the channel at once, and how names are formatted per product.
 * Each test starts from a channel fixture loaded with RankFile, with the bot an operator (flags
 * 0x02) that has no clan, in the channel "Op Test". Listed puts users in the channel and SetSwitch
 * turns boolean settings on by name, so table rows can describe their setup as text. Every check
 * reads the outgoing queue, whose order shows the order in which the rules fired.
 */
#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/SettingsActions.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

using namespace testsupport;

namespace {

// Five ranks. Friend marks safelisted users. Banned and Shunned supply the ban message used as the
// ban reason, and Shunned and Muted are ignored as well. Plain sets nothing but a color.
const char* RankFile = "{\nRank=Friend\nFriend=Y\nColor=GREEN\n}\n"
                       "{\nRank=Banned\nBanned=Y\nBanMessage=Go away\n}\n"
                       "{\nRank=Shunned\nBanned=Y\nIgnored=Y\nBanMessage=Shoo\n}\n"
                       "{\nRank=Muted\nIgnored=Y\n}\n"
                       "{\nRank=Plain\nColor=BLUE\n}\n";

// Queue settings that take everything as it comes.
void Listed(const QString& name, quint32 flags = 0, const QString& statstring = "RATS 0 0 0") {
    // Adds the user to the channel list with the current fixture tick as join and last activity,
    // so idle time counts from this moment. The default statstring is the one most rule rows use.
    ChannelUser user;
    user.Name = AccountPartOfName(name);
    user.FullName = name;
    user.Flags = flags;
    user.Statstring = statstring;
    user.JoinTick = user.LastActivityTick = GetTickCount();
    AddChannelUser(user);
}

// Maps a switch name to its clsSettings setter through a member pointer, so rows can name settings
// as text. An unknown name returns false, which rules() reports together with the name.
bool SetSwitch(const QString& name, bool on = true) {
    using Setter = void (clsSettings::*)(bool);
    static const QHash<QString, Setter> setters{
        {"LockDown", &clsSettings::SetLockDown},
        {"PingBanning", &clsSettings::SetPingBanning},
        {"Ping0", &clsSettings::SetPing0},
        {"Ping1", &clsSettings::SetPing1},
        {"Ping300", &clsSettings::SetPing300},
        {"Ping500", &clsSettings::SetPing500},
        {"PingUDP", &clsSettings::SetPingUDP},
        {"ClientBanning", &clsSettings::SetClientBanning},
        {"ClientSTAR", &clsSettings::SetClientSTAR},
        {"BanSquelched", &clsSettings::SetBanSquelched},
        {"StatsBanning", &clsSettings::SetStatsBanning},
        {"StatsD2DV", &clsSettings::SetStatsD2DV},
        {"StatsSTAR", &clsSettings::SetStatsSTAR},
        {"StatsWAR3", &clsSettings::SetStatsWAR3},
        {"MassloadBanning", &clsSettings::SetMassloadBanning},
        {"MassloadNumbers", &clsSettings::SetMassloadNumbers},
        {"MassloadJoins", &clsSettings::SetMassloadJoins},
        {"PhraseBanning", &clsSettings::SetPhraseBanning},
        {"SpamFloodBanning", &clsSettings::SetSpamFloodBanning},
        {"ByPassSafelist", &clsSettings::SetByPassSafelist},
        {"QRemBanned", &clsSettings::SetQRemBanned},
        {"OutsiderClanBan", &clsSettings::SetOutsiderClanBan},
        {"IdleKicking", &clsSettings::SetIdleKicking},
    };
    const Setter setter = setters.value(name);
    if (!setter)
        return false;
    (Settings.get()->*setter)(on);
    return true;
}

} // namespace

class tst_Moderation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rules_data();
    void rules();
    void nothingWhileBotIsNoOperator();
    void bannedAndIgnoredRankQueuesBoth();
    void friendRankProtectsUnlessBypassed();
    void gateSkipsQueuedAndBannedUsers();
    void outsiderBanLetsLaterRulesRun();
    void outsiderRuleSparesTheBotsOwnClan_data();
    void outsiderRuleSparesTheBotsOwnClan();
    void massloadJoinsNeedSix();
    void spamNeedsThreeLinesWithin500ms();
    void idleKicksOncePerUser();
    void lockdownSweepSparesOperators();
    void actionsNameOneUser_data();
    void actionsNameOneUser();
    void settersSweepAtOnce();
    void formatNameForProduct_data();
    void formatNameForProduct();
    void databaseChangesDecideAsAFreshList_data();
    void databaseChangesDecideAsAFreshList();

private:
    std::unique_ptr<ChannelFixture> fixture_;
    ScopedClock* clock_ = nullptr;
    ChatRecorder* chat_ = nullptr;
};

void tst_Moderation::init() {
    fixture_ = std::make_unique<ChannelFixture>(RankFile);
    QVERIFY(fixture_->ranksLoaded);
    clock_ = &fixture_->clock;
    chat_ = &fixture_->chat;
    // Gives an operator bot with no clan tag, no clan rank and a channel that is not a clan
    // channel; tests that need the outsider rule set these again.
    BotFlags = 0x02;
    BotClanTag.clear();
    BotClanRank = 0;
    CurrentChannel = "Op Test";
}

void tst_Moderation::cleanup() {
    fixture_.reset();
}

void tst_Moderation::rules_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("eventId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ping");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("statstring");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("queued");
    const QString star = "RATS 0 0 0";
    QTest::newRow("no rule") << "" << 2 << "Bob" << 50 << 0 << star << "" << QStringList{};
    QTest::newRow("banned rank") << "db:Bob=Banned" << 2 << "Bob" << 50 << 0 << star << ""
                                 << QStringList{"/ban Bob Go away"};
    // An entry with a "*" inside is a pattern matched against the whole name, while an entry
    // without one is compared exactly, so "bot" does not catch Robotnik.
    QTest::newRow("pattern entry R*bot*") << "db:R*bot*=Banned" << 2 << "Robotnik" << 50 << 0
                                          << star << "" << QStringList{"/ban Robotnik Go away"};
    QTest::newRow("plain entry is exact")
        << "db:bot=Banned" << 2 << "Robotnik" << 50 << 0 << star << "" << QStringList{};
    // An entry that begins with "*" names one Diablo II account and is no pattern.
    QTest::newRow("*Bob is no suffix pattern")
        << "db:*Bob=Banned" << 2 << "Jimbob" << 50 << 0 << star << "" << QStringList{};
    QTest::newRow("*Bob is not the plain name Bob")
        << "db:*Bob=Banned" << 2 << "Bob" << 50 << 0 << star << "" << QStringList{};
    // The part of Char*Bob after its star is Bob, so *Bob matches it, and the Banned rank's
    // message becomes the reason.
    QTest::newRow("*Bob names the account of Char*Bob")
        << "db:*Bob=Banned" << 2 << "Char*Bob" << 50 << 0 << star << ""
        << QStringList{"/ban Char*Bob Go away"};
    // A Friend entry protects only the names it matches, so the lockdown still bans EvilBob.
    QTest::newRow("Friend *Bob does not spare EvilBob from a lockdown")
        << "db:*Bob=Friend;LockDown" << 2 << "EvilBob" << 50 << 0 << star << ""
        << QStringList{"/ban EvilBob LockDown"};
    QTest::newRow("Friend *Bob spares Char*Bob from a lockdown")
        << "db:*Bob=Friend;LockDown" << 2 << "Char*Bob" << 50 << 0 << star << "" << QStringList{};
    // The ignore is queued with a trailing blank and no reason text.
    QTest::newRow("ignored rank") << "db:Bob=Muted" << 1 << "Bob" << 50 << 0 << star << ""
                                  << QStringList{"/ignore Bob "};
    // A rank missing from RankFile is passed over without error, and the next rule, lockdown,
    // decides.
    QTest::newRow("undefined rank passed over, lockdown next")
        << "db:Bob=Nobody;LockDown" << 2 << "Bob" << 50 << 0 << star << ""
        << QStringList{"/ban Bob LockDown"};
    QTest::newRow("lockdown") << "LockDown" << 5 << "Bob" << 50 << 0 << star << "hi"
                              << QStringList{"/ban Bob LockDown"};
    // The clan tag sits in the fourth field with its characters in reverse order, so CBA matches
    // the clan ban entry ABC; this row sets no switch at all.
    QTest::newRow("clan ban whatever the clan switch")
        << "clan:ABC" << 2 << "Bob" << 50 << 0 << "3RAW 1 2 CBA 4"
        << "" << QStringList{"/ban Bob Clanban"};
    // Many servers list a clan member with four fields: product, icon, level, tag.
    QTest::newRow("clan ban from four fields")
        << "clan:WAKZ" << 2 << "Bob" << 50 << 0 << "3RAW 1O3W 0 ZKAW"
        << "" << QStringList{"/ban Bob Clanban"};
    // The text after the NUL is cut off, so the statstring still has four fields and its last
    // field is the tag.
    QTest::newRow("clan ban from four fields cut at NUL")
        << "clan:ABC" << 2 << "Bob" << 50 << 0 << QString("PX3W 1O3W 12 CBA") + QChar(0) + "Z"
        << "" << QStringList{"/ban Bob Clanban"};
    // Only statstrings with four or five fields carry a tag; with three or six fields no clan ban
    // applies.
    QTest::newRow("three fields hold no tag")
        << "clan:21" << 2 << "Bob" << 50 << 0 << "3RAW 1O3W 12"
        << "" << QStringList{};
    QTest::newRow("six fields hold no tag")
        << "clan:ABC" << 2 << "Bob" << 50 << 0 << "3RAW 1 2 CBA 4 5"
        << "" << QStringList{};
    // A first field other than the 3RAW and PX3W of the rows above gets no clan check.
    QTest::newRow("clan ban only for WarCraft III")
        << "clan:ABC" << 2 << "Bob" << 50 << 0 << "RATS 1 2 CBA 4"
        << "" << QStringList{};
    // Ping0 bans a ping of exactly 0, Ping1 a ping of -1, Ping300 any ping above 300 and Ping500
    // any ping above 500. The check above 500 runs first, so 501 gives the ">500ms" reason while
    // 500 gives ">300ms".
    QTest::newRow("ping 0") << "PingBanning;Ping0" << 2 << "Bob" << 0 << 0 << star << ""
                            << QStringList{"/ban Bob PingBan: 0ms"};
    QTest::newRow("ping -1") << "PingBanning;Ping1" << 2 << "Bob" << -1 << 0 << star << ""
                             << QStringList{"/ban Bob PingBan: -1ms"};
    QTest::newRow("ping 300 passes")
        << "PingBanning;Ping300" << 2 << "Bob" << 300 << 0 << star << "" << QStringList{};
    QTest::newRow("ping 301") << "PingBanning;Ping300" << 2 << "Bob" << 301 << 0 << star << ""
                              << QStringList{"/ban Bob PingBan: >300ms"};
    QTest::newRow("ping 500 is only >300")
        << "PingBanning;Ping300;Ping500" << 2 << "Bob" << 500 << 0 << star << ""
        << QStringList{"/ban Bob PingBan: >300ms"};
    QTest::newRow("ping 501 is >500 first")
        << "PingBanning;Ping300;Ping500" << 2 << "Bob" << 501 << 0 << star << ""
        << QStringList{"/ban Bob PingBan: >500ms"};
    QTest::newRow("plug") << "PingBanning;PingUDP" << 2 << "Bob" << 50 << 0x10 << star << ""
                          << QStringList{"/ban Bob PingBan: PLUG"};
    QTest::newRow("client ban") << "ClientBanning;ClientSTAR" << 2 << "Bob" << 50 << 0 << star << ""
                                << QStringList{"/ban Bob ClientBan: STAR"};
    // The squelched ban is triggered by flags 0x20 on event id 9, the flags-change event.
    QTest::newRow("squelched") << "ClientBanning;BanSquelched" << 9 << "Bob" << 50 << 0x20 << star
                               << "" << QStringList{"/ban Bob ClientBan: Squelched"};
    QTest::newRow("open character")
        << "StatsBanning;StatsD2DV" << 2 << "Ch*Bob" << 50 << 0 << "VD2D"
        << "" << QStringList{"/ban Ch*Bob StatsBan: Open Char"};
    // Wins are read from the fourth field: a value that is not a number counts as zero wins and is
    // banned, while 7 passes.
    QTest::newRow("0 wins") << "StatsBanning;StatsSTAR" << 2 << "Bob" << 50 << 0 << "RATS 1 2 x"
                            << "" << QStringList{"/ban Bob StatsBan: 0 Wins"};
    QTest::newRow("some wins") << "StatsBanning;StatsSTAR" << 2 << "Bob" << 50 << 0 << "RATS 1 2 7"
                               << "" << QStringList{};
    QTest::newRow("peon") << "StatsBanning;StatsWAR3" << 2 << "Bob" << 50 << 0 << "3RAW 1R3W 0"
                          << "" << QStringList{"/ban Bob StatsBan: Peon"};
    // A trailing digit or a "#" in the name counts as numbered; "Player" has neither and passes.
    QTest::newRow("numbered name")
        << "MassloadBanning;MassloadNumbers" << 2 << "Player7" << 50 << 0 << star << ""
        << QStringList{"/ban Player7 MassloadBan: Numbered"};
    QTest::newRow("hash in name") << "MassloadBanning;MassloadNumbers" << 2 << "a#b" << 50 << 0
                                  << star << "" << QStringList{"/ban a#b MassloadBan: Numbered"};
    QTest::newRow("unnumbered name") << "MassloadBanning;MassloadNumbers" << 2 << "Player" << 50
                                     << 0 << star << "" << QStringList{};
    // Phrase entries are patterns over the whole message, compared ignoring case, so the stars are
    // needed to match text in the middle of the message.
    QTest::newRow("phrase covers the whole message")
        << "PhraseBanning;phrase:*free gold*" << 5 << "Bob" << 50 << 0 << star
        << "get FREE GOLD now" << QStringList{"/ban Bob PhraseBan"};
    QTest::newRow("phrase not in message") << "PhraseBanning;phrase:*free gold*" << 5 << "Bob" << 50
                                           << 0 << star << "gold for free" << QStringList{};
    QTest::newRow("phrase only for talk and whisper")
        << "PhraseBanning;phrase:*" << 2 << "Bob" << 50 << 0 << star << "x" << QStringList{};
    // An operator's join is not moderated, even under lockdown.
    QTest::newRow("operator is never moderated")
        << "LockDown" << 2 << "Bob" << 50 << 0x02 << star << "" << QStringList{};
}

void tst_Moderation::rules() {
    QFETCH(QString, setup);
    QFETCH(int, eventId);
    QFETCH(QString, name);
    QFETCH(int, ping);
    QFETCH(int, flags);
    QFETCH(QString, statstring);
    QFETCH(QString, message);
    QFETCH(QStringList, queued);

    // Setup items are applied in the order written, so database entries and switches exist before
    // the user is listed and moderated.
    for (const QString& item : setup.split(';', Qt::SkipEmptyParts)) {
        if (item.startsWith("db:")) {
            // A db item splits into name and rank at "=", and the rank does not have to exist in
            // RankFile.
            const QStringList parts = item.mid(3).split('=');
            QVERIFY(AddDatabaseUser({parts[0], "", "test", parts[1]}));
        } else if (item.startsWith("clan:")) {
            QVERIFY(AddClanBan({item.mid(5), "test", ""}));
        } else if (item.startsWith("phrase:")) {
            QVERIFY(AddPhraseBan({item.mid(7), "test", ""}));
        } else {
            QVERIFY2(SetSwitch(item), qPrintable(item));
        }
    }
    Listed(name, quint32(flags), statstring);
    ModerateUserEvent(eventId, name, ping, quint32(flags), statstring, message);
    QCOMPARE(Queue().OutgoingQueue, queued);
}

void tst_Moderation::nothingWhileBotIsNoOperator() {
    SetSwitch("LockDown");
    BotFlags = 0;
    Listed("Bob");
    ModerateUserEvent(EventIdJoined, "Bob", 50, 0, "RATS", QString());
    // With the bot not an operator, neither a join nor the periodic pass queues anything, even
    // under lockdown.
    IdleProtectPass();
    QVERIFY(Queue().OutgoingQueue.isEmpty());
}

void tst_Moderation::bannedAndIgnoredRankQueuesBoth() {
    QVERIFY(AddDatabaseUser({"Bob", "", "test", "Shunned"}));
    ModerateUserEvent(EventIdJoined, "Bob", 50, 0, "RATS", QString());
    // A rank that is both banned and ignored queues the ignore before the ban.
    QCOMPARE(Queue().OutgoingQueue, (QStringList{"/ignore Bob ", "/ban Bob Shoo"}));
}

void tst_Moderation::friendRankProtectsUnlessBypassed() {
    QVERIFY(AddDatabaseUser({"Bob", "", "test", "Friend"}));
    SetSwitch("LockDown");
    ModerateUserEvent(EventIdJoined, "Bob", 50, 0, "RATS", QString());
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    // A manual kick of a Friend is dropped with a notice and never reaches the queue.
    QueueModerationAction("Bob", "x", "kick");
    QVERIFY(chat_->Contains(ColorNotice, "Removed kick action for Bob due to safelist."));
    QVERIFY(Queue().OutgoingQueue.isEmpty());

    // ByPassSafelist lets the lockdown ban the Friend.
    SetSwitch("ByPassSafelist");
    ModerateUserEvent(EventIdJoined, "Bob", 50, 0, "RATS", QString());
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Bob LockDown"});
}

void tst_Moderation::gateSkipsQueuedAndBannedUsers() {
    Listed("Op", 0x02);
    // A user listed in the channel with operator flags is never queued for an action.
    QueueModerationAction("Op", "x", "ban");
    QVERIFY(Queue().OutgoingQueue.isEmpty());

    // A Diablo II operator is recognised by the whole name as well as by its account.
    Listed("Char*Acct", 0x02);
    QueueModerationAction("Char*Acct", "x", "ban");
    QVERIFY(Queue().OutgoingQueue.isEmpty());

    // The bot itself is never acted on, by its name as listed or as its welcome gave it.
    BotUniqueName = "*Hero*Acct";
    QueueModerationAction("hero*acct", "x", "ban");
    QueueModerationAction("*Hero*Acct", "x", "kick");
    QVERIFY(Queue().OutgoingQueue.isEmpty());

    QueueModerationAction("Bob", "first", "kick");
    QueueModerationAction("bob", "second", "KICK");
    // A second action for the same user, in another case and with another command, is dropped
    // while the first is still queued.
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/kick Bob first"});

    // Eve is already in the ban list.
    AddBannedUser({"Eve", "Op", "", ""});
    QueueModerationAction("Eve", "again", "ban");
    QCOMPARE(Queue().OutgoingQueue.size(), 2); // queued again while QRemBanned is off
    ClearQueue();
    SetSwitch("QRemBanned");
    QueueModerationAction("Eve", "again", "ban");
    QVERIFY(Queue().OutgoingQueue.isEmpty());
}

void tst_Moderation::outsiderBanLetsLaterRulesRun() {
    SetSwitch("OutsiderClanBan");
    SetSwitch("PingBanning");
    SetSwitch("Ping0");
    BotClanTag = "Abc";
    BotClanRank = 3;
    CurrentChannel = "Clan ABC";
    ModerateUserEvent(EventIdJoined, "Bob", 0, 0, "3RAW 1 2 XYZ 4", QString());
    // In the bot's own clan channel, with a clan rank of 3, a user with another tag is banned as
    // an outsider, and the gate drops the later ping ban of the same user.
    QCOMPARE(Queue().OutgoingQueue, (QStringList{"/ban Bob Outsider ClanBan"}));
    // The ping rule fired too but its ban of the same user was already queued.
    ClearQueue();
    // cbA reversed is exactly the bot's tag Abc, so Ann counts as a member, and only the ping rule
    // bans her.
    ModerateUserEvent(EventIdJoined, "Ann", 0, 0, "3RAW 1 2 cbA 4", QString());
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Ann PingBan: 0ms"});
}

void tst_Moderation::outsiderRuleSparesTheBotsOwnClan_data() {
    QTest::addColumn<QString>("statstring");
    QTest::addColumn<bool>("banned");
    QTest::newRow("member, four fields") << "3RAW 1O3W 0 ZKAW" << false;
    QTest::newRow("member, five fields") << "PX3W 1O3W 0 ZKAW 0" << false;
    QTest::newRow("other clan, four fields") << "3RAW 1O3W 0 XKAW" << true;
    QTest::newRow("no clan") << "3RAW 1O3W 0" << true;
    // The tag is compared with case, so a lower-case tag counts as another clan.
    QTest::newRow("tag in another case") << "3RAW 1O3W 0 zkaw" << true;
}

void tst_Moderation::outsiderRuleSparesTheBotsOwnClan() {
    QFETCH(QString, statstring);
    QFETCH(bool, banned);
    SetSwitch("OutsiderClanBan");
    BotClanTag = "WAKZ";
    BotClanRank = 4;
    CurrentChannel = "Clan WAKZ";
    ModerateUserEvent(EventIdJoined, "Bob", 50, 0, statstring, QString());
    QCOMPARE(Queue().OutgoingQueue,
             banned ? QStringList{"/ban Bob Outsider ClanBan"} : QStringList{});
}

void tst_Moderation::massloadJoinsNeedSix() {
    SetSwitch("MassloadBanning");
    SetSwitch("MassloadJoins");
    for (int i = 1; i <= 5; ++i) {
        ModerateUserEvent(EventIdJoined, QString("User%1x").arg(QChar('a' + i)), 50, 0, "RATS",
                          QString());
        clock_->Advance(100);
    }
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    clock_->Advance(199); // the sixth join 699 ms after the first
    ModerateUserEvent(EventIdJoined, "Userg", 50, 0, "RATS", QString());
    // Five joins 100 ms apart queue nothing. A sixth join 699 ms after the first bans all six,
    // starting with the newest (Userg) and ending with the oldest (Userbx).
    QCOMPARE(Queue().OutgoingQueue.size(), 6);
    QCOMPARE(Queue().OutgoingQueue.first(), QString("/ban Userg MassloadBan: 5+ Joins"));
    QCOMPARE(Queue().OutgoingQueue.last(), QString("/ban Userbx MassloadBan: 5+ Joins"));
}

void tst_Moderation::spamNeedsThreeLinesWithin500ms() {
    SetSwitch("SpamFloodBanning");
    ModerateUserEvent(EventIdTalk, "Ann", 50, 0, "RATS", "a");
    clock_->Advance(200);
    ModerateUserEvent(EventIdWhisper, "Bob", 50, 0, "RATS", "b");
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    clock_->Advance(299);
    ModerateUserEvent(EventIdTalk, "Cid", 50, 0, "RATS", "c");
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Cid Floodban: Spam"});
    clock_->Advance(500);
    ModerateUserEvent(EventIdTalk, "Dan", 50, 0, "RATS", "d");
    QCOMPARE(Queue().OutgoingQueue.size(), 1);
}

void tst_Moderation::idleKicksOncePerUser() {
    QVERIFY(AddDatabaseUser({"Pal", "", "test", "Friend"}));
    Listed("Idle");
    Listed("Pal");
    Listed("Op", 0x02);
    SetSwitch("IdleKicking");
    Settings->SetIdleTimeMode(5);
    // With IdleTimeMode 5 the limit is 60 minutes, as the reason shows, so 3599999 ms passes and
    // one more ms kicks.
    clock_->Advance(3600000 - 1);
    IdleProtectPass();
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    clock_->Advance(1);
    IdleProtectPass();
    IdleProtectPass();
    // The Friend and the operator are spared, and the second pass queues no second kick.
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/kick Idle Idle (60 min)"});
}

void tst_Moderation::lockdownSweepSparesOperators() {
    Listed("Op", 0x02);
    Listed("Bob");
    Listed("Ch*Acct");
    SetSwitch("LockDown");
    IdleProtectPass();
    // Under lockdown the periodic pass bans every listed user who is not an operator, in list
    // order, including a Diablo II style character name.
    QCOMPARE(Queue().OutgoingQueue, (QStringList{"/ban Bob LockDown", "/ban Ch*Acct LockDown"}));
}

void tst_Moderation::actionsNameOneUser_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("queued");
    // 900000 ms of idling gives a kick with the reason "Idle (15 min)" at the default idle
    // setting.
    QTest::newRow("one user") << "Bob"
                              << QStringList{"/ban Bob FloodBan: 0ms", "/ban Bob LockDown",
                                             "/kick Bob Idle (15 min)"};
    // "/ban  FloodBan: 0ms" would ban a user called "FloodBan:".
    QTest::newRow("empty name") << "" << QStringList{};
    // "/ban Pal x LockDown" would ban the friend Pal.
    QTest::newRow("name with a blank") << "Pal x" << QStringList{};
}

// The flood ban, the lockdown sweep and the idle kick of a user the server named oddly, each
// from an empty queue.
void tst_Moderation::actionsNameOneUser() {
    QFETCH(QString, name);
    QFETCH(QStringList, queued);
    QVERIFY(AddDatabaseUser({"Pal", "", "test", "Friend"}));
    Listed(name);
    QStringList all;
    const auto takeQueue = [&all] {
        all += Queue().OutgoingQueue;
        ClearQueue();
    };
    Settings->SetFloodBanning(true);
    // EndsInFloodBan with zero ms reports true for every row, yet only a well-formed name gets a
    // ban queued.
    QVERIFY(EndsInFloodBan(name, 0, 0));
    takeQueue();
    // Turning lockdown on sweeps the channel at once, so its ban is taken before the idle pass.
    SetSwitch("LockDown");
    takeQueue();
    // Lockdown is turned off again so that the idle pass only kicks.
    SetSwitch("LockDown", false);
    SetSwitch("IdleKicking");
    clock_->Advance(900000);
    IdleProtectPass();
    takeQueue();
    QCOMPARE(all, queued);
}

void tst_Moderation::settersSweepAtOnce() {
    QVERIFY(AddDatabaseUser({"Pal", "", "test", "Friend"}));
    Listed("Pal", 0, "3RAW");
    Listed("Bob", 0, "RATS 0 0");
    Listed("Wc", 0, "3RAW 1");
    Settings->SetClientWAR3(true);
    Settings->SetClientSTAR(true);
    // Setting a product switch does nothing while client banning is off. Turning client banning on
    // sweeps every listed user at once and spares Pal, a Friend.
    QVERIFY(Queue().OutgoingQueue.isEmpty()); // client banning is off
    Settings->SetClientBanning(true);         // STAR before WAR3
    QCOMPARE(Queue().OutgoingQueue,
             (QStringList{"/ban Bob ClientBan: STAR", "/ban Wc ClientBan: WAR3"}));
    ClearQueue();
    Settings->SetClientWAR3(true); // while it is on, a product's setter sweeps at once
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Wc ClientBan: WAR3"});
    ClearQueue();
    Settings->SetLockDown(true);
    QCOMPARE(Queue().OutgoingQueue, (QStringList{"/ban Bob LockDown", "/ban Wc LockDown"}));
    ClearQueue();
    BotFlags = 0;
    // With the bot no longer an operator, the lockdown setter sweeps nothing.
    Settings->SetLockDown(true);
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    InstalledSettingsActions() = SettingsActions{};
}

void tst_Moderation::formatNameForProduct_data() {
    QTest::addColumn<QString>("bot");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("expected");
    // With a D2DV or D2XP bot, a name is written as "*" plus its account: the part after a
    // character's star, or the whole plain name. A WAR3 or W3XP bot drops "@Azeroth" only when the
    // product is also WAR3 or W3XP and the realm has exactly that case. A STAR bot drops
    // "@USEast".
    QTest::newRow("d2 plain") << "D2DV"
                              << "Bob"
                              << "STAR"
                              << "*Bob";
    QTest::newRow("d2 character") << "D2XP"
                                  << "Char*Acct"
                                  << "D2DV"
                                  << "*Acct";
    QTest::newRow("w3 realm") << "WAR3"
                              << "Bob@Azeroth"
                              << "W3XP"
                              << "Bob";
    QTest::newRow("w3 other product") << "W3XP"
                                      << "Bob@USEast"
                                      << "STAR"
                                      << "Bob@USEast";
    QTest::newRow("w3 realm case counts") << "WAR3"
                                          << "Bob@azeroth"
                                          << "WAR3"
                                          << "Bob@azeroth";
    QTest::newRow("star gateway") << "STAR"
                                  << "Bob@USEast"
                                  << "STAR"
                                  << "Bob";
    QTest::newRow("star plain") << "STAR"
                                << "Bob"
                                << "STAR"
                                << "Bob";
}

void tst_Moderation::formatNameForProduct() {
    QFETCH(QString, bot);
    QFETCH(QString, name);
    QFETCH(QString, product);
    QFETCH(QString, expected);
    Config->SetProductID(bot);
    QCOMPARE(FormatNameForProduct(name, product), expected);
}

void tst_Moderation::databaseChangesDecideAsAFreshList_data() {
    // Each step: "+Name=Rank" adds an entry, "-Name,Name" removes entries as one, "?" moderates
    // every user (reading the lists), "reload" puts the same entries in place of the list.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("added") << QStringList{"+Bob=Banned", "+eve=Muted"};
    QTest::newRow("removed") << QStringList{"+Bob=Banned", "?", "-Bob"};
    QTest::newRow("removed, then added in other case")
        << QStringList{"+Bob=Banned", "-bob", "+BOB=Muted"};
    // Removing an early entry shifts the later ones, and the moderation's index has to follow that
    // shift.
    QTest::newRow("an early entry removed, the later ones move up")
        << QStringList{"+Ann=Muted", "+Bob=Banned", "+Eve=Shunned", "?", "-Ann", "?", "-Eve"};
    QTest::newRow("several removed as one")
        << QStringList{"+Ann=Muted", "+Bob=Banned", "+Eve=Shunned", "-Eve,Ann,Zed"};
    QTest::newRow("a pattern before an exact entry, then removed")
        << QStringList{"+B*=Banned", "+Bob=Muted", "?", "-B*", "+E*e=Shunned"};
    // A *Bob account entry and a Bob name entry stand side by side and apply to different users.
    QTest::newRow("starred account entry beside the account's name")
        << QStringList{"+*Bob=Shunned", "+Bob=Plain", "?", "-*Bob", "+*BOB=Muted"};
    // A Friend entry for Eve stands before the E* ban pattern and is then removed, so Eve's
    // decision depends on whether the index drops the Friend entry.
    QTest::newRow("a friend entry ends the decision, then goes")
        << QStringList{"+Eve=Friend", "+E*=Banned", "?", "-Eve"};
    // Checks that the index treats case in non-ASCII names the same way a fresh reading does.
    QTest::newRow("non-ASCII names") << QStringList{"+Émile=Banned", "?", "-ÉMILE", "+émile=Muted"};
    QTest::newRow("changed after a reload")
        << QStringList{"+Ann=Muted", "?", "reload", "+Bob=Banned", "-Ann", "?", "reload", "-Bob"};
    QTest::newRow("nothing removed") << QStringList{"+Bob=Banned", "-Zed"};
}

// The moderation keeps its own index of the database; whatever the database went through, the
// decisions are those made from the final list read afresh.
void tst_Moderation::databaseChangesDecideAsAFreshList() {
    QFETCH(QStringList, steps);
    const QStringList users{"Bob", "bob", "Char*Bob", "Ann", "Eve", "Ebe", "émile", "Zed"};
    // Moderates each user as a listed event from an empty queue and records that user's queue on
    // its own line. It leaves the queue empty afterwards.
    const auto decisions = [&] {
        QStringList queued;
        for (const QString& user : users) {
            ClearQueue();
            ModerateUserEvent(EventIdListed, user, 50, 0, "RATS 0 0 0", QString());
            queued << user + ": " + Queue().OutgoingQueue.join(" | ");
        }
        ClearQueue();
        return queued;
    };
    // Copies the current entries and puts them back in place of the database, which gives the
    // fresh reading the test compares against.
    const auto reload = [] {
        QList<DatabaseUser> entries(DatabaseUsers().begin(), DatabaseUsers().end());
        ReplaceDatabase(entries);
    };
    // One round of decisions before the steps reads the lists, so the steps change lists that have
    // already been read.
    decisions();
    for (const QString& step : steps) {
        if (step == "?") {
            decisions();
        } else if (step == "reload") {
            reload();
        } else if (step.startsWith('+')) {
            const QStringList parts = step.mid(1).split('=');
            QVERIFY(AddDatabaseUser({parts[0], "", "test", parts[1]}));
        } else {
            // All names of one step are removed in a single call. A negative result fails the row,
            // while removing nothing, as for Zed, is allowed.
            QVERIFY(RemoveDatabaseUsers(step.mid(1).split(',')) >= 0);
        }
    }
    const QStringList followed = decisions();
    reload();
    // The decisions after the steps must match those made after reloading the same entries.
    QCOMPARE(followed, decisions());
}

QTEST_MAIN(tst_Moderation)
#include "tst_Moderation.moc"
