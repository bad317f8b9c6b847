/*
 * Drives the outgoing chat queue through its free functions and checks what it queues, what it
 * sends and when. Each test starts from ResetQueueState with fresh FakeQueueSettings, a sender
 * lambda that records every line in sent_, and a ScopedClock that the timing tests move with
 * Advance. AddToQueue splits, rewrites or drops text into Queue().OutgoingQueue, PumpQueue sends
 * the front line once the wait since the previous send has passed, and QueuedLineFor finds queued
 * lines by head and second word. cleanup unhooks settings and sender again.
 */
#include "channel/OutgoingQueue.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <algorithm>

using namespace testsupport;

namespace {

// The defaults are the numbers the timing tests are built from: a line of up to 100 characters
// waits 1600 plus 40 per character, up to 200 waits 1800 plus 40, longer ones 2300 plus 40, and
// the 17th line in a row gets 4000 more.
struct FakeQueueSettings : IQueueSettings {
    bool removeDuplicates = false;
    bool whisperBack = true;
    int base1 = 1600, base2 = 1800, base3 = 2300, char1 = 40, char2 = 40, char3 = 40;
    int constantCount = 16, constantDelay = 4000;
    mutable int reads = 0;
    bool QRemDupe() const override { return removeDuplicates; }
    bool WhisperBack() const override { return whisperBack; }
    int BaseDelay1() const override { return ++reads, base1; }
    int BaseDelay2() const override { return ++reads, base2; }
    int BaseDelay3() const override { return ++reads, base3; }
    int CharDelay1() const override { return char1; }
    int CharDelay2() const override { return char2; }
    int CharDelay3() const override { return char3; }
    int ConstantCount() const override { return constantCount; }
    int ConstantDelay() const override { return constantDelay; }
};

} // namespace

class tst_OutgoingQueue : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addToQueue_data();
    void addToQueue();
    void consoleReplyIsPrintedNotQueued();
    void duplicatesCompareWithLastSentAndQueue();
    void queuedLinesFoundByTarget();
    void targetLookupFollowsTheQueue_data();
    void targetLookupFollowsTheQueue();
    void pumpWaitsForTheDelay_data();
    void pumpWaitsForTheDelay();
    void runOfLinesGetsTheExtraPause();
    void pumpReadsTimingsAtEveryTick();

private:
    FakeQueueSettings settings_;
    QStringList sent_;
    std::unique_ptr<ScopedClock> clock_;
};

void tst_OutgoingQueue::init() {
    // QTest runs every slot on the same fixture object, so assigning a default-constructed value
    // undoes fields an earlier test changed.
    settings_ = FakeQueueSettings{};
    sent_.clear();
    // The first-line-goes-at-once and duplicate checks rely on starting from the reset state.
    ResetQueueState();
    SetQueueSettings(&settings_);
    SetQueueLineSender([this](const QString& line) { sent_ << line; });
    clock_ = std::make_unique<ScopedClock>();
}

void tst_OutgoingQueue::cleanup() {
    // Unhooks the pointer to settings_ and the lambda capturing this, so the queue holds nothing
    // of a finished test.
    SetQueueSettings(nullptr);
    SetQueueLineSender(nullptr);
    clock_.reset();
}

void tst_OutgoingQueue::addToQueue_data() {
    QTest::addColumn<bool>("whisperBack");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("queued");
    // 223 characters is the longest piece any row expects: 500 gives 223, 223 and 54, and "/w Bob
    // " takes 7, leaving 216 of text, so 493 x become 216, 216 and 61.
    const QString a223(223, 'a'), b277(277, 'b');
    QTest::newRow("chat") << true << "hello" << QStringList{"hello"};
    QTest::newRow("empty dropped") << true << "" << QStringList{};
    QTest::newRow("short kept as is") << false << "//x" << QStringList{"//x"};
    QTest::newRow("whisper kept with whisper-back")
        << true << "/w Bob hello there" << QStringList{"/w Bob hello there"};
    // Without whisper-back, prefix and name are removed and only the text is queued; with nothing
    // after the name the whisper stays whole.
    QTest::newRow("whisper said in channel without whisper-back")
        << false << "/w Bob hello there" << QStringList{"hello there"};
    QTest::newRow("whisper without text after the name stays")
        << false << "/w Bob" << QStringList{"/w Bob"};
    QTest::newRow("escape") << true << "//who Clan" << QStringList{"/who Clan"};
    QTest::newRow("500 chars split once")
        << true << a223 + b277 << QStringList{a223, b277.left(223), b277.mid(223)};
    QTest::newRow("long whisper re-whispers its rest")
        << true << "/w Bob " + QString(493, 'x')
        << QStringList{"/w Bob " + QString(216, 'x'), "/w Bob " + QString(216, 'x'),
                       "/w Bob " + QString(61, 'x')};
    // Expected: the first piece keeps "//" as typed, 2 + 221 characters, and the remaining 79
    // follow without slashes.
    QTest::newRow("long escape keeps both slashes")
        << true << "//" + QString(300, 'c')
        << QStringList{"//" + QString(221, 'c'), QString(79, 'c')};
    // Mended: no user text may turn into a server command.
    QTest::newRow("stripped whisper that reads as a command stays a whisper")
        << false << "/w Bob /ban Owner" << QStringList{"/w Bob /ban Owner"};
    // The remainder is queued with a leading space, so it cannot start with a slash; next lines
    // (rows 199, 201) get the same space.
    QTest::newRow("rest of a split that starts with a slash stays chat")
        << true << a223 + "/kick Owner" << QStringList{a223, " /kick Owner"};
    QTest::newRow("stripped whisper with empty text is dropped")
        << false << "/w Bob " << QStringList{};
    // A long name leaves a whisper little room; none of it may be said in the channel.
    const QString name212(212, 'n'), name219(219, 'm');
    // "/w ", a 212-character name and a space take 216, leaving 7: 20 x become 7, 7 and 6, each
    // whispered. With 219 the prefix fills all 223 and the whole whisper is dropped.
    QTest::newRow("long whisper to a long name whispers every piece")
        << true << "/w " + name212 + " " + QString(20, 'x')
        << QStringList{"/w " + name212 + " " + QString(7, 'x'),
                       "/w " + name212 + " " + QString(7, 'x'),
                       "/w " + name212 + " " + QString(6, 'x')};
    QTest::newRow("long whisper whose name fills the line is dropped")
        << true << "/w " + name219 + " " + QString(20, 'x') << QStringList{};
    QTest::newRow("same with whisper-back off and a text that reads as a command")
        << false << "/w " + name219 + " /" + QString(20, 'x') << QStringList{};
    QTest::newRow("whisper over the limit without text is dropped")
        << false << "/w " + QString(300, 'n') << QStringList{};
    // Every line break starts a line of its own, and a next line is what its first line is.
    QTest::newRow("line breaks of every kind split chat")
        << true << "one\r\ntwo\nthree\rfour" << QStringList{"one", "two", "three", "four"};
    QTest::newRow("empty lines between are dropped") << true << "a\n\n\r\nb\n"
                                                     << QStringList{"a", "b"};
    // Each further line takes the first line's whisper prefix, even when the first line had no
    // text after the name (row 197).
    QTest::newRow("a whisper's next lines are whispered")
        << true << "/w Bob a\r\nb" << QStringList{"/w Bob a", "/w Bob b"};
    QTest::newRow("a whisper of lines said in the channel without whisper-back")
        << false << "/w Bob a\nb" << QStringList{"a", "b"};
    QTest::newRow("a whisper broken after its name")
        << true << "/w Bob\nhello" << QStringList{"/w Bob", "/w Bob hello"};
    QTest::newRow("a next line never reads as a command")
        << true << "hi\n/ban Owner" << QStringList{"hi", " /ban Owner"};
    QTest::newRow("a command's next line is chat")
        << true << "/ban Bob x\n//kick Owner" << QStringList{"/ban Bob x", " //kick Owner"};
}

// Whatever the row, every queued line must also fit MaxChatLineLength and hold no CR or LF.
void tst_OutgoingQueue::addToQueue() {
    QFETCH(bool, whisperBack);
    QFETCH(QString, text);
    QFETCH(QStringList, queued);
    settings_.whisperBack = whisperBack;
    AddToQueue(text);
    QCOMPARE(Queue().OutgoingQueue, queued);
    for (const QString& line : Queue().OutgoingQueue) {
        QVERIFY(line.size() <= MaxChatLineLength);
        QVERIFY(!line.contains('\r') && !line.contains('\n'));
    }
}

// A whisper to an empty name ("/w" and two blanks) is expected to print its text locally in
// ColorInfo and queue nothing; an empty reply prints nothing under either setting.
void tst_OutgoingQueue::consoleReplyIsPrintedNotQueued() {
    ChatRecorder chat;
    // An empty reply to the console prints no empty line and sends nothing to the server.
    for (const bool whisperBack : {true, false}) {
        settings_.whisperBack = whisperBack;
        AddToQueue("/w  ");
    }
    AddToQueue("/w  Your rank is Owner.");
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    QCOMPARE(chat.lines, (QList<ChatLine>{{{ColorInfo, "Your rank is Owner."}}}));
}

// Duplicates are compared ignoring case against both the queue and, once the pump has emptied it,
// the line last sent.
void tst_OutgoingQueue::duplicatesCompareWithLastSentAndQueue() {
    settings_.removeDuplicates = true;
    AddToQueue("Hello");
    AddToQueue("HELLO");
    QCOMPARE(Queue().OutgoingQueue, QStringList{"Hello"});
    PumpQueue();
    QCOMPARE(sent_, QStringList{"Hello"});
    AddToQueue("hello"); // equal to the line last sent, with the queue empty
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    settings_.removeDuplicates = false;
    AddToQueue("hello");
    QCOMPARE(Queue().OutgoingQueue, QStringList{"hello"});
}

// Lines are found by their second word while queued, and no longer once sent or removed.
void tst_OutgoingQueue::queuedLinesFoundByTarget() {
    settings_.removeDuplicates = true;
    AddToQueue("/ban Bob Spam");
    AddToQueue("/kick  Amy");
    AddToQueue("/banana Cy x");
    QVERIFY(QueuedLineFor("/BAN", "bob"));
    QVERIFY(!QueuedLineFor("/kick", "bob"));
    QVERIFY(QueuedLineFor("/kick", ""));  // two blanks: the second word is empty
    QVERIFY(QueuedLineFor("/ban", "Cy")); // the head is a beginning, not a word
    PumpQueue();
    QCOMPARE(sent_, QStringList{"/ban Bob Spam"});
    QVERIFY(!QueuedLineFor("/ban", "Bob"));
    RemoveFromQueue("/BANANA cy X");
    QVERIFY(!QueuedLineFor("/ban", "Cy"));
    AddToQueue("/banana Cy x"); // no longer a duplicate once removed
    QCOMPARE(Queue().OutgoingQueue, (QStringList{"/kick  Amy", "/banana Cy x"}));
    // The test requires lookup and duplicate check to see a line added without AddToQueue.
    Queue().OutgoingQueue << "/ban Dee"; // changed from outside
    QVERIFY(QueuedLineFor("/ban", "dee"));
    AddToQueue("/BAN DEE");
    QCOMPARE(Queue().OutgoingQueue.size(), 3);
    ClearQueue();
    QVERIFY(!QueuedLineFor("/kick", ""));
}

// What QueuedLineFor answers, read from the queue itself.
bool ScannedLineFor(const QString& head, const QString& target) {
    // Reference answer: head is a case-insensitive prefix of the whole line, and the second field
    // of a split on single spaces equals target ignoring case; "/kick  Amy" has an empty second
    // field.
    return std::any_of(Queue().OutgoingQueue.cbegin(), Queue().OutgoingQueue.cend(),
                       [&](const QString& line) {
                           const QStringList words = line.split(u' ');
                           return line.startsWith(head, Qt::CaseInsensitive) && words.size() > 1 &&
                                  words[1].compare(target, Qt::CaseInsensitive) == 0;
                       });
}

// Steps: "+text" queues, "-text" removes, "send" pumps one line, "clear" empties the queue,
// "=text" appends from outside. After every step each head and target is looked up.
void tst_OutgoingQueue::targetLookupFollowsTheQueue_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("same target, two actions, one sent")
        << QStringList{"+/ban Bob x", "+/kick BOB y", "send", "+/ban bob z", "send", "send"};
    QTest::newRow("same line twice, one removed")
        << QStringList{"+/ban Amy ", "+/ban Amy ", "-/BAN amy ", "-/ban Amy "};
    QTest::newRow("cleared, then queued again")
        << QStringList{"+/ban Bob", "+/kick Cy", "clear", "+/kick cy", "-/kick cy"};
    QTest::newRow("changed from outside")
        << QStringList{"+/ban Bob", "=/kick Amy x", "+/ban Cy", "send", "-/kick amy x"};
    QTest::newRow("folded letters and empty targets")
        << QStringList{"+/ban Ärger", "+/kick  Amy", "+/ban ärger2", "send", "+/w Σος hi"};
}

void tst_OutgoingQueue::targetLookupFollowsTheQueue() {
    QFETCH(QStringList, steps);
    settings_.removeDuplicates = false;
    // "/ba" is a prefix of "/ban", "x" appears only as a third word, and targets vary in case and
    // include letters beyond ASCII and the empty string.
    const QStringList heads{"/ban", "/BAN", "/kick", "/ba", "/w"};
    const QStringList targets{"bob", "AMY", "cy", "", "ärger", "ÄRGER2", "σοσ", "x"};
    for (const QString& step : steps) {
        if (step == "send") {
            // 60000 ms passes any wait the default settings give these short lines, so each "send"
            // really sends the front line.
            clock_->Advance(60000);
            PumpQueue();
        } else if (step == "clear") {
            ClearQueue();
        } else if (step.startsWith(u'+')) {
            AddToQueue(step.mid(1));
        } else if (step.startsWith(u'-')) {
            RemoveFromQueue(step.mid(1));
        } else {
            Queue().OutgoingQueue << step.mid(1);
        }
        // Checked after every step, so a lookup that goes stale after a send, removal, clear or
        // outside append fails naming the step and pair.
        for (const QString& head : heads)
            for (const QString& target : targets)
                QVERIFY2(QueuedLineFor(head, target) == ScannedLineFor(head, target),
                         qPrintable(step + " | " + head + " " + target));
    }
}

// The base is chosen by length: 100 characters still get 1600, 101 get 1800, 201 get 2300; e.g.
// 101 gives 1800 + 40 * 101 = 5840.
void tst_OutgoingQueue::pumpWaitsForTheDelay_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("delay");
    QTest::newRow("50 chars") << 50 << 1600 + 40 * 50;
    QTest::newRow("100 chars") << 100 << 1600 + 40 * 100;
    QTest::newRow("101 chars") << 101 << 1800 + 40 * 101;
    QTest::newRow("200 chars") << 200 << 1800 + 40 * 200;
    QTest::newRow("201 chars") << 201 << 2300 + 40 * 201;
}

void tst_OutgoingQueue::pumpWaitsForTheDelay() {
    QFETCH(int, length);
    QFETCH(int, delay);
    AddToQueue(QString(length, 'q'));
    AddToQueue("next");
    PumpQueue(); // the first line after start goes at once
    QCOMPARE(sent_.size(), 1);
    // Exactly the delay is not enough and one millisecond more sends "next", so the wait must be
    // exceeded, and it follows the sent line's length, not the 4 of "next".
    clock_->Advance(delay);
    PumpQueue();
    QCOMPARE(sent_.size(), 1);
    clock_->Advance(1);
    PumpQueue();
    QCOMPARE(sent_, (QStringList{QString(length, 'q'), "next"}));
    PumpQueue();
    QCOMPARE(Queue().ConstantSends, 0);
}

void tst_OutgoingQueue::runOfLinesGetsTheExtraPause() {
    for (int i = 0; i < 17; ++i)
        AddToQueue(QString("line %1").arg(i, 2, 10, QChar('0')));
    const int delay = 1600 + 40 * 7;
    PumpQueue();
    for (int i = 1; i < 16; ++i) {
        clock_->Advance(delay + 1);
        PumpQueue();
    }
    QCOMPARE(sent_.size(), 16);
    // After 16 sends, 1881 ms no longer sends; 4000 more, 5881 in all, just passes 1880 + 4000.
    clock_->Advance(delay + 1);
    PumpQueue();
    QCOMPARE(sent_.size(), 16);
    clock_->Advance(4000);
    PumpQueue();
    QCOMPARE(sent_.size(), 17);
    QCOMPARE(Queue().ConstantSends, 1); // the 17th line starts a new run
}

void tst_OutgoingQueue::pumpReadsTimingsAtEveryTick() {
    AddToQueue("first");
    AddToQueue("second");
    PumpQueue();
    // The second line then goes after 100 + 40 * 5 + 1 = 301 ms, far short of the old 1801, so the
    // settings are read when pumping.
    settings_.base1 = 100; // the queue profile changed underneath
    clock_->Advance(100 + 40 * 5 + 1);
    PumpQueue();
    QCOMPARE(sent_.size(), 2);
}

QTEST_GUILESS_MAIN(tst_OutgoingQueue)
#include "tst_OutgoingQueue.moc"
