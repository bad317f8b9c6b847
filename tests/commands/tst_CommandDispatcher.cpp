// The dispatcher: the command table, how a text is cut into commands, who may give them and
// where the replies go.
#include "commands/CommandDispatcher.h"
#include "commands/CommandTable.h"
#include "tests/commands/CommandFixture.h"

#include <QSet>
#include <QTest>

using namespace testsupport;

// Each test works on a fresh CommandFixture made in init and dropped in cleanup. QtTest runs these
// around every test function and every data row, so one row's ranks, settings and lines never
// reach the next.
class tst_CommandDispatcher : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tableHoldsEveryWordOnce();
    void everyWordHasItsAction();
    void textIsCutIntoCommands_data();
    void textIsCutIntoCommands();
    void speakerNeedsARankedEntry_data();
    void speakerNeedsARankedEntry();
    void emptyChatSpeakerIsNeverTheConsole();
    void refusedCommandIsSilentAndTheNextRuns();
    void repliesFollowWhisperBack_data();
    void repliesFollowWhisperBack();

private:
    std::unique_ptr<CommandFixture> f_;
};

void tst_CommandDispatcher::init() {
    f_ = std::make_unique<CommandFixture>();
    // A fixture whose ranks did not load would make every rank check below fail for the wrong
    // reason, so the test stops here instead.
    QVERIFY(f_->ranksLoaded);
}

void tst_CommandDispatcher::cleanup() {
    f_.reset();
}

// Both forms are walked. Within one form a word may appear once and only in lower case, and
// looking it up must return that very row, since addresses are compared, not contents.
void tst_CommandDispatcher::tableHoldsEveryWordOnce() {
    QSet<QString> words, permissions;
    for (CommandForm form : {CommandForm::WithArgument, CommandForm::WithoutArgument}) {
        QSet<QString> inForm;
        for (const CommandWord& row : CommandWords(form)) {
            const QString word = QLatin1String(row.word);
            QVERIFY2(!inForm.contains(word), qPrintable(word));
            QCOMPARE(word, word.toLower());
            QCOMPARE(FindCommandWord(form, word), &row);
            inForm << word;
            permissions << QLatin1String(row.permission);
        }
        // 100 words take an argument and 54 do not; with 135 distinct words over both, 100 + 54 -
        // 135 = 19 words exist in both forms, whois among them.
        QCOMPARE(inForm.size(), form == CommandForm::WithArgument ? 100 : 54);
        words += inForm;
    }
    QCOMPARE(words.size(), 135);
    // Permissions are counted over both forms together, so 81 distinct names guard 135 words and
    // some words share a permission.
    QCOMPARE(permissions.size(), 81);
    // "whois" alone is the search prompt of "finduser"; with a name it is a command of its own.
    QCOMPARE(FindCommandWord(CommandForm::WithoutArgument, "whois")->permission, "finduser");
    QCOMPARE(FindCommandWord(CommandForm::WithArgument, "whois")->permission, "whois");
    // A word may exist in one form only, so ban given alone is no command.
    QVERIFY(!FindCommandWord(CommandForm::WithoutArgument, "ban"));
}

void tst_CommandDispatcher::everyWordHasItsAction() {
    // A row without an action would be found by the lookup and then have nothing to run; the word
    // is printed when the check fails.
    for (CommandForm form : {CommandForm::WithArgument, CommandForm::WithoutArgument})
        for (const CommandWord& row : CommandWords(form))
            QVERIFY2(row.action, row.word);
}

// The console gives each text; its replies are shown in the chat window.
void tst_CommandDispatcher::textIsCutIntoCommands_data() {
    QTest::addColumn<QString>("text");
    // lastKnown is whether the last command of the text was known and anyKnown whether any was; an
    // empty command leaves lastKnown true without setting anyKnown, as the rows for an empty text
    // and for a trailing ", " show.
    QTest::addColumn<bool>("lastKnown");
    QTest::addColumn<bool>("anyKnown");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("queued");
    const QString back = "Command responses will be whispered back.";
    const QString notValid =
        "That is not a valid option, please type .help whisperback for more information.";
    QTest::newRow("one command") << "whisperback status" << true << true << QStringList{back}
                                 << QStringList{};
    // Only a comma followed by a blank separates commands, so each status runs and both replies
    // are shown.
    QTest::newRow("\", \" separates") << "whisperback status, whisperback status" << true << true
                                      << QStringList{back, back} << QStringList{};
    // Without the blank the argument is the whole "status,status", which whisperback refuses.
    QTest::newRow("\",\" alone does not")
        << "whisperback status,status" << true << true << QStringList{notValid} << QStringList{};
    // Only the first blank ends the word, so the argument is " status" with its leading blank and
    // is not recognised.
    QTest::newRow("two blanks: the argument starts with one")
        << "whisperback  status" << true << true << QStringList{notValid} << QStringList{};
    // The word is matched in lower case but the argument is passed on untouched; ban shows no
    // reply and queues a line for the server instead.
    QTest::newRow("upper-case word, argument keeps its case")
        << "BAN Bob Spamming" << true << true << QStringList{} << QStringList{"/ban Bob Spamming"};
    QTest::newRow("\"/\" alone") << "" << true << false << QStringList{} << QStringList{};
    // A blank after the word selects the form with an argument even though the argument is empty,
    // and whisperback then refuses the empty argument.
    QTest::newRow("trailing blank takes the form with an argument")
        << "whisperback " << true << true << QStringList{notValid} << QStringList{};
    // whisperback exists only with an argument, so alone it is unknown and nothing is shown.
    QTest::newRow("word without the form it was given in")
        << "whisperback" << false << false << QStringList{} << QStringList{};
    QTest::newRow("no command word") << "who x" << false << false << QStringList{} << QStringList{};
    QTest::newRow("known then unknown")
        << "whisperback status, who x" << false << true << QStringList{back} << QStringList{};
    // The last command decides lastKnown, so it is true here despite the unknown first command.
    QTest::newRow("unknown then known")
        << "who x, whisperback status" << true << true << QStringList{back} << QStringList{};
    // The trailing empty command comes last, so lastKnown is true although who x before it is
    // unknown.
    QTest::newRow("empty command between separators")
        << "whisperback status, , who x, " << true << true << QStringList{back} << QStringList{};
    QTest::newRow("search words alone prompt")
        << "whois, FIND" << true << true
        << QStringList{"Who do you want to search for?", "Who do you want to search for?"}
        << QStringList{};
    QTest::newRow("help alone is no command")
        << "help" << false << false << QStringList{} << QStringList{};
}

void tst_CommandDispatcher::textIsCutIntoCommands() {
    QFETCH(QString, text);
    QFETCH(bool, lastKnown);
    QFETCH(bool, anyKnown);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, queued);
    // Replies to the console speaker go to the chat window (Shown); lines for the server go to
    // Queued.
    const CommandOutcome outcome = ProcessCommand(CommandSpeaker::Console(), text);
    QCOMPARE(outcome.lastKnown, lastKnown);
    QCOMPARE(outcome.anyKnown, anyKnown);
    QCOMPARE(f_->Shown(), shown);
    QCOMPARE(CommandFixture::Queued(), queued);
    // The send box keeps the line from the server when any command of it was taken.
    QCOMPARE(ProcessConsoleLine(text), lastKnown || anyKnown);
}

void tst_CommandDispatcher::speakerNeedsARankedEntry_data() {
    QTest::addColumn<QString>("speaker");
    // Each entry is "name=rank"; the rank may be empty, undefined or given by an alias.
    QTest::addColumn<QStringList>("entries"); // name=rank
    QTest::addColumn<bool>("answered");
    QTest::newRow("exact entry") << "Bob" << QStringList{"bob=Admin"} << true;
    QTest::newRow("pattern entry") << "Bobby" << QStringList{"Bob*=Admin"} << true;
    // The exact entry for Bobby decides, so the Plain rank gives no answer although the pattern
    // alone would have given Admin.
    QTest::newRow("exact entry wins over a pattern")
        << "Bobby" << QStringList{"Bob*=Admin", "Bobby=Plain"} << false;
    QTest::newRow("unknown speaker") << "Stranger" << QStringList{"Bob=Admin"} << false;
    QTest::newRow("empty rank") << "Bob" << QStringList{"Bob="} << false;
    QTest::newRow("undefined rank") << "Bob" << QStringList{"Bob=Ghost"} << false;
    QTest::newRow("rank by its alias") << "Bob" << QStringList{"Bob=A"} << true;
    // A name holding a '*' fits an entry of its whole text or of '*' followed by the part after
    // the star; another account's starred entry does not fit.
    QTest::newRow("Diablo II name, starred account entry")
        << "Hero*Bob" << QStringList{"*Bob=Admin"} << true;
    QTest::newRow("Diablo II name, entry of the name as sent")
        << "Hero*Bob" << QStringList{"Hero*Bob=Admin"} << true;
    QTest::newRow("Diablo II name, another account's entry")
        << "Hero*Bob" << QStringList{"*Eve=Admin"} << false;
    // Patterns are not tried against such a name: Admin* would fit the text Admin*Eve, yet the
    // speaker gets no answer.
    QTest::newRow("character name fitting another account's pattern")
        << "Admin*Eve" << QStringList{"Admin*=Admin"} << false;
    // The reverse holds too: *Bob fits only names with a star, not the plain name Bob.
    QTest::newRow("starred entry names one account, not a pattern")
        << "Bob" << QStringList{"*Bob=Admin"} << false;
}

void tst_CommandDispatcher::speakerNeedsARankedEntry() {
    QFETCH(QString, speaker);
    QFETCH(QStringList, entries);
    QFETCH(bool, answered);
    for (const QString& entry : entries) {
        // Split at '=': "Bob=" gives an empty rank and "Bob*=Admin" a pattern name.
        const QStringList parts = entry.split('=');
        QVERIFY(CommandFixture::Add(parts[0], parts[1]));
    }
    // With whisper-back on as the fixture starts it, a granted command queues its reply as a
    // whisper; a refusal queues nothing.
    ProcessChatCommand(speaker, "whisperback status");
    const QStringList expected{"/w " + speaker + " Command responses will be whispered back."};
    QCOMPARE(CommandFixture::Queued(), answered ? expected : QStringList{});
}

void tst_CommandDispatcher::emptyChatSpeakerIsNeverTheConsole() {
    // Even a pattern that fits everything gives an empty name nothing, and the console's
    // unlimited rights are not an empty name's.
    QVERIFY(CommandFixture::Add("?*", "Owner"));
    QVERIFY(!ProcessChatCommand(QString(), "whisperback off"));
    QVERIFY(!ProcessChatCommand(QString(), "lockdown on"));
    // Whisper-back stays on and lockdown off, so neither refused command ran in part.
    QVERIFY(Settings->WhisperBack());
    QVERIFY(!Settings->LockDown());
    QVERIFY(CommandFixture::Queued().isEmpty());
    QVERIFY(f_->Shown().isEmpty());
}

void tst_CommandDispatcher::refusedCommandIsSilentAndTheNextRuns() {
    QVERIFY(CommandFixture::Add("Mo", "Mod"));
    CommandFixture::Present("Villain");
    // Mod has kick and, through Op, ban; not lockdown.
    QVERIFY(ProcessChatCommand("Mo", "lockdown on, ban Villain, kick Villain out"));
    QVERIFY(!Settings->LockDown());
    // The refused lockdown queues nothing and the ban and kick after it still run in order; ban
    // without a reason keeps the blank after the name.
    QCOMPARE(CommandFixture::Queued(), (QStringList{"/ban Villain ", "/kick Villain out"}));
    // The text is taken even when its last command is refused.
    QVERIFY(ProcessChatCommand("Mo", "ban Villain, lockdown on"));
}

void tst_CommandDispatcher::repliesFollowWhisperBack_data() {
    QTest::addColumn<QString>("speaker"); // empty: the console
    QTest::addColumn<bool>("whisperBack");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("shown");
    const QString back = "Command responses will be whispered back.";
    const QString open = "Command responses will be sent publicly.";
    // wb changes the same switch as whisperback; with it on Bob's reply is a whisper, with it off
    // a plain channel line.
    QTest::newRow("user, on") << "Bob" << true << "wb status" << QStringList{"/w Bob " + back}
                              << QStringList{};
    QTest::newRow("user, off") << "Bob" << false << "wb status" << QStringList{open}
                               << QStringList{};
    // The switch changes before the reply is sent, so turning it off answers in the channel and
    // turning it on answers by whisper.
    QTest::newRow("user switches it off: said in the channel")
        << "Bob" << true << "whisperback off" << QStringList{open} << QStringList{};
    QTest::newRow("user switches it on: whispered")
        << "Bob" << false << "whisperback on" << QStringList{"/w Bob " + back} << QStringList{};
    // The console's replies are shown, not queued, in both states of the switch.
    QTest::newRow("console, on") << "" << true << "wb status" << QStringList{} << QStringList{back};
    QTest::newRow("console, off") << "" << false << "wb status" << QStringList{}
                                  << QStringList{open};
    // A reply starting with '/' stays a whisper even with the switch off, so it is not sent as a
    // server command; the /ban entry added in the setup makes adduser report it exists.
    QTest::newRow("reply starting with a name given as a command stays a whisper")
        << "Bob" << false << "adduser /ban Mod"
        << QStringList{"/w Bob /ban already exists in the database."} << QStringList{};
    // The phrase details begin with the phrase /kick * added in the setup, so this reply is
    // whispered for the same reason.
    QTest::newRow("phrase details starting with a command stay a whisper")
        << "Bob" << false << "phrasebanning phrase /kick*"
        << QStringList{"/w Bob /kick *: Phrase added by test at then"} << QStringList{};
}

void tst_CommandDispatcher::repliesFollowWhisperBack() {
    QFETCH(QString, speaker);
    QFETCH(bool, whisperBack);
    QFETCH(QString, command);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, shown);
    // Bob can run every command used here; the entry named /ban and the phrase /kick * give the
    // last two rows replies that begin with '/'.
    QVERIFY(CommandFixture::Add("Bob", "Admin"));
    QVERIFY(CommandFixture::Add("/ban", "Mod"));
    QVERIFY(AddPhraseBan({"/kick *", "test", "then"}));
    Settings->SetWhisperBack(whisperBack);
    // Clearing after the setup leaves in Shown only the lines of the command under test.
    f_->chat.Clear();
    // An empty speaker means the console; either way the line must be taken.
    if (speaker.isEmpty())
        QVERIFY(ProcessConsoleLine(command));
    else
        QVERIFY(ProcessChatCommand(speaker, command));
    QCOMPARE(CommandFixture::Queued(), queued);
    QCOMPARE(f_->Shown(), shown);
}

QTEST_MAIN(tst_CommandDispatcher)
#include "tst_CommandDispatcher.moc"
