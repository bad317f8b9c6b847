// The chat pane gathers the lines of an event-loop turn into one edit; what it shows must be
// what it showed when it wrote and laid out every part of a line on its own.
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/main/LineByLineChatPane.h"
#include "ui/main/ChatPane.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

using namespace testsupport;

namespace {

struct Step {
    enum Kind { Line, PlainText, LockWindow, Turn, QuickTurn, Clear, Later } kind = Line;
    ChatLine line;
    bool on = false;
};
using Steps = QList<Step>;

Step Write(const ChatLine& line) {
    return {Step::Line, line};
}
Step Write(ChatColor color, const QString& text) {
    return Write(ChatLine{{color, text}});
}
Step Switch(Step::Kind kind, bool on) {
    return {kind, {}, on};
}
Step Do(Step::Kind kind) {
    return {kind};
}

// The characters one line of the given text counts: its stamp, its text and its line end.
int Counted(int textLength) {
    return int(ChatTimeStamp().size()) + 3 + textLength + 2;
}
// A line of words that brings an empty pane to exactly `total` characters.
Step LineOfLength(int total) {
    QString text(total - Counted(0), 'a');
    for (qsizetype i = 40; i < text.size(); i += 41)
        text[i] = ' ';
    return Write(ColorInfo, text);
}

const QString A(QChar(0x00C1));
const QString Y(QChar(0x00FF));

// Every sort of line the program prints: several parts, a text with its own line ends, colour
// codes, a system colour and a line without parts.
Steps MixedLines() {
    return {Write({{ColorUserPrefix, "[Owner] "}, {ColorNoRank, "Bob"}, {ColorInfo, ": hi"}}),
            Write(ColorInfo, "two\r\nparts\r\n"),
            Write({{ColorHighlight, Y + "c1Diablo"}, {ColorError, A + A + "PP" + QChar(0)}}),
            Write(ColorGrayText, QString(83, '-')),
            Write(ChatLine{}),
            Write({{ColorSuccess, ""}, {ColorLeave, "left"}})};
}

// Small, so that a few lines scroll it.
void Show(QWidget& pane) {
    pane.resize(320, 90);
    pane.show();
}

// The end of a turn after which the pane is due to show what it was given.
void EndTurn(ScopedClock& clock) {
    clock.Advance(ChatPane::ShowIntervalMs);
    QCoreApplication::processEvents();
}

// Both panes through the same steps; between the steps both hold the same text.
void RunBoth(const Steps& steps, ChatPane& pane, LineByLineChatPane& before, ScopedClock& clock) {
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Line:
            pane.AppendChatLine(step.line);
            before.AppendChatLine(step.line);
            break;
        case Step::PlainText:
            Settings->SetPlainText(step.on);
            break;
        case Step::LockWindow:
            Settings->SetLockWindow(step.on);
            break;
        case Step::Turn:
            EndTurn(clock);
            break;
        case Step::QuickTurn: // too soon after the last show: the lines wait
            QCoreApplication::processEvents();
            break;
        case Step::Clear:
            pane.ClearChatWindow();
            before.ClearChatWindow();
            break;
        case Step::Later:
            clock.Advance(1000);
            break;
        }
        QCOMPARE(pane.toPlainText(), before.toPlainText());
    }
}

struct Fragment {
    int block;
    QString text;
    QRgb colour;
    bool operator==(const Fragment&) const = default;
};

QList<Fragment> Fragments(const QTextDocument& document) {
    QList<Fragment> fragments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fragments.append(Fragment{block.blockNumber(), it.fragment().text(),
                                      it.fragment().charFormat().foreground().color().rgb()});
    return fragments;
}

char* toString(const Fragment& f) {
    return QTest::toString(QString("%1:%2:%3").arg(f.block).arg(f.text).arg(f.colour, 0, 16));
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class tst_ChatPane : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void showsWhatLineByLineWritingShowed_data();
    void showsWhatLineByLineWritingShowed();
    void looksAsLineByLineWritingLooked();
    void scrollBarComesAndGoesAsTheTextNeeds_data();
    void scrollBarComesAndGoesAsTheTextNeeds();
    void noShowLaysOutMuchOfAPane_data();
    void noShowLaysOutMuchOfAPane();

private:
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
};

// One clock for the whole run: the cases' line lengths are worked out from its stamps.
void tst_ChatPane::initTestCase() {
    clock_ = std::make_unique<ScopedClock>();
}

void tst_ChatPane::cleanupTestCase() {
    clock_.reset();
}

void tst_ChatPane::init() {
    home_ = std::make_unique<FreshHome>();
    CreateGlobalInstances();
}

void tst_ChatPane::cleanup() {
    ResetGlobalInstances();
    home_.reset();
}

void tst_ChatPane::showsWhatLineByLineWritingShowed_data() {
    QTest::addColumn<Steps>("steps");
    const Steps mixed = MixedLines();
    const Step turn = Do(Step::Turn);

    QTest::newRow("one turn") << mixed;
    QTest::newRow("a turn after each line")
        << Steps{mixed[0], turn, mixed[1], turn, mixed[2], turn, mixed[3], mixed[4], turn};
    const Step quick = Do(Step::QuickTurn);
    QTest::newRow("turns too soon to show")
        << Steps{mixed[0], turn, mixed[1], quick, mixed[2], quick, Do(Step::Clear), mixed[3]};
    QTest::newRow("stamps taken as each line is written")
        << Steps{mixed[0], Do(Step::Later), mixed[1], turn, Do(Step::Later), mixed[2]};
    QTest::newRow("switches between lines of one turn") << Steps{mixed[0],
                                                                 Switch(Step::PlainText, true),
                                                                 mixed[2],
                                                                 mixed[5],
                                                                 Switch(Step::LockWindow, true),
                                                                 Write(ColorInfo, "dropped"),
                                                                 Switch(Step::LockWindow, false),
                                                                 Switch(Step::PlainText, false),
                                                                 mixed[1]};
    QTest::newRow("cleared within a turn") << Steps{mixed[0], mixed[1], Do(Step::Clear), mixed[2]};
    QTest::newRow("cleared after a turn") << Steps{mixed[0], turn, Do(Step::Clear), turn, mixed[2]};

    // At 65,535 characters the next line empties the pane and stands first; one short of it
    // the pane is kept.
    QTest::newRow("one short of the cap") << Steps{LineOfLength(65534), mixed[0], turn, mixed[1]};
    QTest::newRow("at the cap, emptied within the turn")
        << Steps{LineOfLength(65535), mixed[0], mixed[1]};
    QTest::newRow("at the cap, emptied in the next turn")
        << Steps{mixed[3], turn, Do(Step::Clear), LineOfLength(65535), turn, mixed[0]};
    // Thousands of lines in one turn fill and empty the pane several times over.
    Steps flood;
    for (int i = 0; i < 4000; ++i)
        flood << mixed[i % mixed.size()];
    QTest::newRow("emptied several times in one turn") << flood;
    flood.insert(3000, quick);
    flood.insert(2500, turn);
    flood.insert(1200, Switch(Step::PlainText, true));
    flood.insert(1300, Switch(Step::PlainText, false));
    QTest::newRow("emptied across turns") << flood;
}

// The text, every part's colour and the lines' order, then, once the turn is over, the newest
// line in view at the end of the pane, with nothing selected.
void tst_ChatPane::showsWhatLineByLineWritingShowed() {
    QFETCH(Steps, steps);
    ChatPane pane(nullptr);
    LineByLineChatPane before(nullptr);
    Show(pane);
    Show(before);
    RunBoth(steps, pane, before, *clock_);
    EndTurn(*clock_);

    QCOMPARE(Fragments(*pane.document()), Fragments(*before.document()));
    QCOMPARE(pane.toHtml(), before.toHtml());
    const QScrollBar* bar = pane.verticalScrollBar();
    QCOMPARE(bar->maximum(), before.verticalScrollBar()->maximum());
    QCOMPARE(bar->value(), before.verticalScrollBar()->value());
    QVERIFY(bar->value() > bar->maximum() - 10); // the newest line at the bottom of the view
    QCOMPARE(pane.horizontalScrollBar()->value(), before.horizontalScrollBar()->value());
    QCOMPARE(pane.textCursor().position(), pane.document()->characterCount() - 1);
    QVERIFY(!pane.textCursor().hasSelection());
}

// What the pane shows after the turn, pixel for pixel; the lines of that turn are painted when
// the pane is painted before the turn ends too, within that paint and not by a paint inside it.
void tst_ChatPane::looksAsLineByLineWritingLooked() {
    QTest::failOnWarning(QRegularExpression("[Pp]aint"));
    ChatPane pane(nullptr);
    LineByLineChatPane before(nullptr);
    Show(pane);
    Show(before);
    auto writeBoth = [&](int times) {
        for (int i = 0; i < times; ++i)
            for (const Step& step : MixedLines()) {
                pane.AppendChatLine(step.line);
                before.AppendChatLine(step.line);
            }
    };
    writeBoth(40);
    EndTurn(*clock_);
    QCOMPARE(pane.grab().toImage(), before.grab().toImage());

    writeBoth(1);
    pane.repaint();
    QCOMPARE(pane.viewport()->grab().toImage(), before.viewport()->grab().toImage());
}

void tst_ChatPane::scrollBarComesAndGoesAsTheTextNeeds_data() {
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("scrolls");
    const Step line = Write(ColorInfo, "a line");
    const Step turn = Do(Step::Turn);
    QTest::newRow("lines that fit") << Steps{line, line} << false;
    QTest::newRow("lines that overflow in one turn") << Steps(12, line) << true;
    QTest::newRow("lines that overflow in the next turn")
        << (Steps{line, line, turn} + Steps(10, line)) << true;
    QTest::newRow("one long line that wraps past the end") << Steps{LineOfLength(400)} << true;
    QTest::newRow("overflowing lines cleared")
        << (Steps(12, line) + Steps{turn, Do(Step::Clear)}) << false;
    QTest::newRow("overflowing lines cleared, a few written")
        << (Steps(12, line) + Steps{turn, Do(Step::Clear), line}) << false;
}

// The vertical scroll bar is there exactly while the text overflows the pane, whichever way the
// pane finds out, and the text is wrapped at the width the pane then leaves it.
void tst_ChatPane::scrollBarComesAndGoesAsTheTextNeeds() {
    QFETCH(Steps, steps);
    QFETCH(bool, scrolls);
    ChatPane pane(nullptr);
    LineByLineChatPane before(nullptr);
    Show(pane);
    Show(before);
    RunBoth(steps, pane, before, *clock_);
    EndTurn(*clock_);

    QCOMPARE(before.verticalScrollBar()->isVisible(), scrolls);
    QCOMPARE(pane.verticalScrollBar()->isVisible(), scrolls);
    QCOMPARE(pane.document()->textWidth(), before.document()->textWidth());
    QCOMPARE(pane.document()->size(), before.document()->size());
    // Later lines that stop fitting, or a pane grown to fit them, still move the scroll bar.
    pane.resize(pane.width(), 2000);
    QCoreApplication::processEvents();
    QVERIFY(!pane.verticalScrollBar()->isVisible());
}

void tst_ChatPane::noShowLaysOutMuchOfAPane_data() {
    QTest::addColumn<int>("linesPerTurn");
    QTest::newRow("a flood that empties the pane every few turns") << 64;
    QTest::newRow("a flood that takes a long while to fill it") << 8;
}

// Lines flood in, a turn of them each millisecond. A show lays out the lines written since the
// last one that the pane still holds; none may be many of a pane's worth, or the turn that shows
// them would stall the program; and the lines still come into view at least every 80 ms.
void tst_ChatPane::noShowLaysOutMuchOfAPane() {
    QFETCH(int, linesPerTurn);
    ChatPane pane(nullptr);
    Show(pane);
    int mostLaidOut = 0;
    int shows = 0;
    qint64 shownTick = clock_->TickCount();
    qint64 longestWait = 0;
    connect(pane.document(), &QTextDocument::contentsChange, this, [&](int, int, int added) {
        mostLaidOut = std::max(mostLaidOut, added);
        ++shows;
        longestWait = std::max(longestWait, clock_->TickCount() - shownTick);
        shownTick = clock_->TickCount();
    });
    const ChatLine line{{ColorUserPrefix, "<Flooder> "}, {ColorInfo, QString(30, 'x')}};
    for (int turn = 0; turn < 1500; ++turn) {
        for (int i = 0; i < linesPerTurn; ++i)
            pane.AppendChatLine(line);
        clock_->Advance(1);
        QCoreApplication::processEvents();
    }
    EndTurn(*clock_);
    QVERIFY(shows > 1);
    QVERIFY2(longestWait <= 2 * ChatPane::ShowIntervalMs, qPrintable(QString::number(longestWait)));
    const qint64 oneTurn = linesPerTurn * Counted(40);
    QVERIFY2(mostLaidOut <= ChatPane::MostWaitingToShow + oneTurn,
             qPrintable(QString::number(mostLaidOut)));
}

QTEST_MAIN(tst_ChatPane)
#include "tst_ChatPane.moc"
