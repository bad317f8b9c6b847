/*
 * Drives the message event handlers for talk, emote, whisper and server info lines against a
 * channel fixture with a Friend rank and a Plain rank. Each test checks what reaches the chat
 * recorder, the outgoing queue and the command processor. init installs a processor that records
 * "speaker|text", makes the bot an operator with the trigger ".", and turns off flood banning, the
 * flood and spam filters and DisplayNonSafe. Each test then switches on only the behaviour it
 * checks. Present lists a user in the channel directly, without going through a join event.
 */
#include "channel/BanList.h"
#include "channel/ChannelUsers.h"
#include "channel/Mailbox.h"
#include "channel/MessageEvents.h"
#include "channel/Moderation.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

using namespace testsupport;

namespace {

void Present(const QString& name, quint32 flags = 0) {
    ChannelUser user;
    user.Name = AccountPartOfName(name);
    user.FullName = name;
    user.Flags = flags;
    user.Statstring = "RATS";
    // Join and last activity both take the current fixture tick; the filter rows measure their
    // "after join" and "after last" times from this tick.
    user.JoinTick = user.LastActivityTick = GetTickCount();
    AddChannelUser(user);
}

} // namespace

class tst_MessageEvents : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void talkIsShownModeratedAndCommanded();
    void filtersDropEarlyAndFastLines_data();
    void filtersDropEarlyAndFastLines();
    void floodBanOnEarlyTalk();
    void hiddenFriendIsStillCommanded();
    void inboxAndTrigger();
    void emptyTriggerBecomesDot();
    void secretsAreMaskedInTheChatWindow();
    void sweepReadsTheListing();
    void banLinesAreTracked();
    void squelchedFriendIsUnsquelched();
    void designatedAndUnavailable();

private:
    std::unique_ptr<ChannelFixture> fixture_;
    ScopedClock* clock_ = nullptr;
    ChatRecorder* chat_ = nullptr;
    QStringList commands_;
};

void tst_MessageEvents::init() {
    fixture_ = std::make_unique<ChannelFixture>("{\nRank=Friend\nFriend=Y\n}\n{\nRank=Plain\n}\n");
    QVERIFY(fixture_->ranksLoaded);
    clock_ = &fixture_->clock;
    chat_ = &fixture_->chat;
    commands_.clear();
    // The processor receives the speaker and the text with the trigger removed, as "Bob|ver"
    // shows, and it reports success for every call.
    SetCommandProcessor([this](const QString& speaker, const QString& text) {
        commands_ << speaker + "|" + text;
        return true;
    });
    // Flags 0x02 make the bot an operator, which the lockdown ban in
    // talkIsShownModeratedAndCommanded needs.
    BotFlags = 0x02;
    Config->SetTrigger(".");
    Settings->SetFloodBanning(false);
    Settings->SetFilterFlood(false);
    Settings->SetFilterSpam(false);
    Settings->SetDisplayNonSafe(false);
}

void tst_MessageEvents::cleanup() {
    SetCommandProcessor(nullptr);
    fixture_.reset();
}

void tst_MessageEvents::talkIsShownModeratedAndCommanded() {
    Settings->SetLockDown(true);
    Present("Bob");
    clock_->Advance(5000);
    // Under lockdown, Bob's line is still shown in three colored parts and still passed to the
    // command processor, while his ban is queued.
    EventTalk("Bob", ".ver", 20, 0);
    QCOMPARE(chat_->lines.last(), (ChatLine{{ColorUserPrefix, "(20, 0) "},
                                            {ColorHighlight, "Bob says: "},
                                            {ColorInfo, ".ver"}}));
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Bob LockDown"});
    QCOMPARE(commands_, QStringList{"Bob|ver"});
    EventTalk("Bob", ".", 20, 0); // not longer than the trigger
    QCOMPARE(commands_.size(), 1);
}

void tst_MessageEvents::filtersDropEarlyAndFastLines_data() {
    QTest::addColumn<bool>("flood");
    QTest::addColumn<bool>("spam");
    QTest::addColumn<bool>("emote");
    QTest::addColumn<int>("afterJoin");
    QTest::addColumn<int>("afterLast");
    QTest::addColumn<bool>("shown");
    // The rows bracket each threshold. With the flood filter, talk 500 ms after the join is
    // dropped and talk at 700 ms is shown, while an emote is still dropped at 999 ms. With the
    // spam filter, talk 300 ms after the previous line is dropped and talk at 400 ms is shown,
    // while an emote at 450 ms is dropped.
    QTest::newRow("talk 500 ms after join") << true << false << false << 500 << 0 << false;
    QTest::newRow("talk 700 ms after join") << true << false << false << 700 << 0 << true;
    QTest::newRow("talk 300 ms after last") << false << true << false << 2000 << 300 << false;
    QTest::newRow("talk 400 ms after last") << false << true << false << 2000 << 400 << true;
    QTest::newRow("emote 450 ms after last") << false << true << true << 2000 << 450 << false;
    QTest::newRow("emote 999 ms after join") << true << false << true << 999 << 0 << false;
}

void tst_MessageEvents::filtersDropEarlyAndFastLines() {
    QFETCH(bool, flood);
    QFETCH(bool, spam);
    QFETCH(bool, emote);
    QFETCH(int, afterJoin);
    QFETCH(int, afterLast);
    QFETCH(bool, shown);
    Settings->SetFilterFlood(flood);
    Settings->SetFilterSpam(spam);
    Present("Bob");
    clock_->Advance(afterJoin);
    // A nonzero afterLast first sends one line so the spam filter has a previous line to measure
    // from. The clears that follow keep only the output of the line under test.
    if (afterLast) {
        EventTalk("Bob", "first", 20, 0);
        clock_->Advance(afterLast);
    }
    chat_->Clear();
    commands_.clear();
    emote ? EventEmote("Bob", ".cmd", 20, 0) : EventTalk("Bob", ".cmd", 20, 0);
    QCOMPARE(!chat_->lines.isEmpty(), shown);
    // Emotes never reach the command processor, even when they are shown.
    QCOMPARE(!commands_.isEmpty(), shown && !emote);
}

// With flood banning at sensitivity 2, Bob talking 900 ms after being listed is banned with the
// measured time in the reason. The operator talking at the same moment is not banned, and neither
// line reaches the chat window.
void tst_MessageEvents::floodBanOnEarlyTalk() {
    Settings->SetFloodBanning(true);
    Settings->SetFloodSensitivity(2);
    Present("Bob");
    Present("Op", 0x02);
    clock_->Advance(900);
    EventTalk("Bob", "hi", 20, 0);
    EventTalk("Op", "hi", 20, 0x02);
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/ban Bob FloodBan: 900ms"});
    QVERIFY(chat_->lines.isEmpty());
}

void tst_MessageEvents::hiddenFriendIsStillCommanded() {
    QVERIFY(AddDatabaseUser({"Pal", "", "test", "Friend"}));
    // With DisplayNonSafe on, the Friend's talk line is kept out of the chat window, yet it still
    // reaches the command processor.
    Settings->SetDisplayNonSafe(true);
    EventTalk("Pal", ".say hi", 20, 0);
    QVERIFY(chat_->lines.isEmpty());
    QCOMPARE(commands_, QStringList{"Pal|say hi"});
}

void tst_MessageEvents::inboxAndTrigger() {
    QVERIFY(AddDatabaseUser({"Pal", "", "test", "Friend"}));
    QVERIFY(AddDatabaseUser({"Joe", "", "test", "Plain"}));
    Config->SetProfile("Test");
    const QString mailbox = ProfilesKeyPrefix + "Test\\Mail\\Pal";
    QVERIFY(RegistryAccess->WriteString(mailbox, "Ann", "one"));
    QVERIFY(RegistryAccess->WriteString(mailbox, "Cid", "two"));
    // The inbox command works from both a whisper and talk, and each message in the sender's
    // mailbox is whispered back as "sender > message", so the two texts queue the same two replies
    // twice.
    EventWhisper("Pal", "!INBOX", 20, 0);
    EventTalk("Pal", "!inbox", 20, 0);
    QCOMPARE(Queue().OutgoingQueue, (QStringList{"/w Pal Ann > one", "/w Pal Cid > two",
                                                 "/w Pal Ann > one", "/w Pal Cid > two"}));
    ClearQueue();
    // Only the whole text lower-cased counts: İ lowers to two characters.
    EventWhisper("Pal", "!inbox ", 20, 0);
    EventWhisper("Pal", QString::fromUtf8("!\u0130NBOX"), 20, 0);
    // A trailing blank, or a character whose lower-case form is longer, breaks the whole-text
    // match, so neither whisper queues anything.
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    EventWhisper("Pal", "?trigger", 20, 0);
    // Only Pal, whose rank is Friend, gets an answer; Joe with the Plain rank gets none. The word
    // is matched ignoring case, so "?TriGGer" is answered too. The answer gives the trigger and
    // its character code, 46 for ".".
    EventWhisper("Joe", "?trigger", 20, 0);
    EventWhisper("Pal", "?TriGGer", 20, 0);
    QCOMPARE(Queue().OutgoingQueue,
             (QStringList{"/w Pal Trigger is . (Alt + 46).", "/w Pal Trigger is . (Alt + 46)."}));
    QVERIFY(commands_.isEmpty());
}

void tst_MessageEvents::emptyTriggerBecomesDot() {
    Config->SetTrigger("");
    EventWhisper("Bob", ".help", 20, 0);
    // An empty trigger is stored back as "." when the whisper arrives, and the same whisper is
    // then read as a command.
    QCOMPARE(Config->Trigger(), QString("."));
    QCOMPARE(commands_, QStringList{"Bob|help"});
}

// The chat window shows a mask; the command still gets the secret.
void tst_MessageEvents::secretsAreMaskedInTheChatWindow() {
    EventTalk("Bob", ".ver, setpassword hunter2", 20, 0);
    EventWhisper("Bob", ".setcdkey 1234567890123", 20, 0);
    // The mask applies to talk and to whispers alike, and to a secret command that follows a
    // comma, while the processor receives the original text.
    QCOMPARE(chat_->Texts(), (QStringList{"(20, 0) Bob says: .ver, setpassword ********",
                                          "(20, 0) <From: Bob> .setcdkey ********"}));
    QCOMPARE(commands_,
             (QStringList{"Bob|ver, setpassword hunter2", "Bob|setcdkey 1234567890123"}));
    // An empty trigger becomes "." before the line is shown, so the mask follows it.
    Config->SetTrigger("");
    EventWhisper("Bob", ".setcdkeyex ABCDEFGHIJKLM", 20, 0);
    QCOMPARE(chat_->Texts().last(), QString("(20, 0) <From: Bob> .setcdkeyex ********"));
}

void tst_MessageEvents::sweepReadsTheListing() {
    Present("OPNAME", 0x02);
    SweepBan = true;
    // With SweepBan set, the "Users in channel" line starts reading the listing. Each later info
    // line is split at commas, and every listed user except the operator OPNAME is banned. A user
    // shown with an account in parentheses is banned by that account.
    EventInfo("Users in channel Op Test:");
    EventInfo("[OPNAME], alice");
    EventInfo("bob (*bobacct), carol");
    EventInfo("dave");
    QCOMPARE(Queue().OutgoingQueue,
             (QStringList{"/ban alice Channel Sweep", "/ban *bobacct Channel Sweep",
                          "/ban carol Channel Sweep", "/ban dave Channel Sweep"}));
    // After the line "dave" both sweep flags are cleared, so "eve" is not read as part of the
    // listing and queues nothing.
    QVERIFY(!SweepInProgress && !SweepBan);
    EventInfo("eve");
    QCOMPARE(Queue().OutgoingQueue.size(), 4);
}

void tst_MessageEvents::banLinesAreTracked() {
    QVERIFY(AddDatabaseUser({"Pal", "", "test", "Friend"}));
    EventInfo("Eve was banned by Op (spamming).");
    EventInfo("Pal was banned by Op.");
    // Each "was banned by" line adds an entry with the user, the banner and the text inside the
    // parentheses as the reason; the list is read from index 1. A Friend who is banned is unbanned
    // at once and recorded as LastBannedUser.
    QCOMPARE(BanList().Count(), 2);
    QCOMPARE(BanList()[1].Username, QString("Eve"));
    QCOMPARE(BanList()[1].BannedBy, QString("Op"));
    QCOMPARE(BanList()[1].Reason, QString("spamming"));
    QCOMPARE(BanList()[2].BannedBy, QString("Op"));
    QCOMPARE(LastBannedUser, QString("Pal"));
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/unban Pal"});
    EventInfo("Eve was unbanned by Op.");
    // The unban line removes Eve, so Pal moves to index 1 and Odd then takes index 2. A reason
    // with no closing parenthesis runs to the end of the line.
    QCOMPARE(BanList().Count(), 1);
    EventInfo("Odd was banned by Op (no end");
    QCOMPARE(BanList()[2].Reason, QString("no end"));
}

void tst_MessageEvents::squelchedFriendIsUnsquelched() {
    QVERIFY(AddDatabaseUser({"Pal", "", "test", "Friend"}));
    EventInfo("Pal has been squelched.");
    QCOMPARE(LastSquelchedUser, QString("Pal"));
    // A squelch line that names a Friend records the name and queues an unsquelch, and the line is
    // still shown in the notice color.
    QCOMPARE(Queue().OutgoingQueue, QStringList{"/unsquelch Pal"});
    QVERIFY(chat_->Contains(ColorNotice, "Pal has been squelched."));
}

void tst_MessageEvents::designatedAndUnavailable() {
    EventInfo("Heir has been designated as the new operator.");
    QCOMPARE(DesignatedHeir, QString("Heir"));
    EventInfo("Bob is unavailable (away)");
    // The designation line sets DesignatedHeir and is repeated to the channel word for word, and
    // the unavailable line queues a request asking the named user to turn off do not disturb mode.
    QCOMPARE(Queue().OutgoingQueue,
             (QStringList{"Heir has been designated as the new operator.",
                          "Bob please disable do not disturb mode, I am unable to communicate "
                          "with you."}));
}

QTEST_MAIN(tst_MessageEvents)
#include "tst_MessageEvents.moc"
