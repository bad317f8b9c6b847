#include "ui/main/ChatPane.h"

#include "core/Globals.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "ui/main/Controls.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace {

// The pane is emptied whole once its text passes this many characters.
constexpr qint64 PaneCap = 65535;
// Lines still coming after this long make a flood that goes on.
constexpr qint64 FloodGapMs = 5;
// A show waits for the pane to empty at most this long past its time.
constexpr qint64 MostShowDelayMs = ChatPane::ShowIntervalMs;

bool SettingOn(bool (clsSettings::*setting)() const) {
    return Settings && (Settings.get()->*setting)();
}

} // namespace

QColor ChatShade(ChatColor color) {
    const Rgb rgb = ToRgb(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The system's time format without its time-zone part.
QString ChatTimeStamp() {
    static const QString format = [] {
        QString f = QLocale::system().timeFormat(QLocale::LongFormat);
        f.remove(QRegularExpression("\\s*t+\\s*"));
        return f.trimmed();
    }();
    // The same text for every line of one second (of one millisecond when it shows them).
    static const bool showsMilliseconds = format.contains('z');
    static int shownKey = -1;
    static QString shown;
    const QTime now = Clock().Now().time();
    if (!now.isValid())
        return QLocale::system().toString(now, format);
    const int key = now.msecsSinceStartOfDay() / (showsMilliseconds ? 1 : 1000);
    if (key != shownKey) {
        shown = QLocale::system().toString(now, format);
        shownKey = key;
    }
    return shown;
}

ChatPane::ChatPane(QWidget* parent) : QTextEdit(parent) {
    setObjectName("rtbMain");
    setReadOnly(true);
    setUndoRedoEnabled(false);
    QFont font("Arial");
    font.setPointSizeF(8.25);
    // Set, so that the narrower cut that stands in for a missing Tahoma in the window does not
    // reach the chat text.
    font.setStretch(QFont::Unstretched);
    setFont(font);
    SetColours(this, Qt::black, Qt::white);
    showTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, &ChatPane::ShowWhenDue);
}

ChatPane::~ChatPane() {
    if (writing_)
        writer_.endEditBlock();
}

void ChatPane::AppendChatLine(const ChatLine& line) {
    if (SettingOn(&clsSettings::LockWindow))
        return;
    BeginWriting();
    if (characters_ > PaneCap - 1)
        EmptyWhileWriting();
    const bool plain = SettingOn(&clsSettings::PlainText);

    auto insert = [&](ChatColor color, const QString& text) {
        QTextCharFormat format;
        format.setForeground(ChatShade(plain ? ColorInfo : color));
        QString shown = text;
        shown.replace("\r\n", "\n");
        writer_.insertText(shown, format);
        characters_ += text.size();
        writtenSinceShown_ += text.size();
    };

    insert(ColorGrayText, ChatTimeStamp() + " | ");
    if (line.isEmpty())
        insert(ColorInfo, "\r\n");
    for (qsizetype i = 0; i < line.size(); ++i) {
        QString text = line[i].text;
        if (i == line.size() - 1)
            text += "\r\n";
        insert(line[i].color, RemoveColorCodes(text));
    }
    writtenTick_ = Clock().TickCount();
    CheckAtTurnEnd();
}

void ChatPane::CheckAtTurnEnd() {
    if (std::exchange(checkAtTurnEnd_, true))
        return;
    showTimer_.start(0);
}

// The text goes into the document at once, so whatever reads the pane finds every line; only
// the layout, the view and the signals wait for the edit block to end.
void ChatPane::BeginWriting() {
    if (writing_)
        return;
    writing_ = true;
    writer_ = QTextCursor(document());
    writer_.movePosition(QTextCursor::End);
    writer_.beginEditBlock();
}

// At the end of every turn that wrote, and when the lines are due after the last one. Under a
// flood the lines are shown at most once per interval: lines that the cap empties away meanwhile
// are never laid out. So that no show lays out a whole pane at once, lines are shown before many
// wait; but while a flood fills the pane and will empty it soon, the show waits for that and
// then lays out only the lines written since.
void ChatPane::ShowWhenDue() {
    checkAtTurnEnd_ = false;
    const qint64 since = Clock().TickCount() - shownTick_;
    if (since < 0)
        return ShowWrittenLines();
    if (Waiting() > MostWaitingToShow) {
        if (EmptiedBeforeShowIsLate(since))
            return showTimer_.start(int(ShowIntervalMs + MostShowDelayMs - since));
        return ShowWrittenLines();
    }
    if (since >= ShowIntervalMs)
        return ShowWrittenLines();
    showTimer_.start(int(ShowIntervalMs - since));
}

// While lines keep coming at the pace they came since the last show, they reach the cap before
// the show would be late.
bool ChatPane::EmptiedBeforeShowIsLate(qint64 since) const {
    const qint64 now = Clock().TickCount();
    const qint64 left = ShowIntervalMs + MostShowDelayMs - since;
    if (now - writtenTick_ > FloodGapMs || left <= 0)
        return false;
    const qint64 pace = std::max<qint64>(since, 1);
    return (PaneCap - characters_) * pace <= writtenSinceShown_ * left;
}

// Emptying at the cap inside the edit block, so lines emptied away in the same turn are never
// laid out.
void ChatPane::EmptyWhileWriting() {
    writer_.movePosition(QTextCursor::Start);
    writer_.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    writer_.removeSelectedText();
    writer_.setBlockCharFormat(QTextCharFormat());
    // A document without undo keeps every text ever written in one buffer and drops what is gone
    // only when told that it has no undo; the edit block would keep it all until it ends.
    document()->setUndoRedoEnabled(false);
    characters_ = 0;
    shownCharacters_ = 0;
    emptied_ = true;
}

void ChatPane::ShowWrittenLines(PaintNow paint) {
    if (!writing_)
        return;
    writing_ = false;
    showTimer_.stop();
    checkAtTurnEnd_ = false;
    shownTick_ = Clock().TickCount();
    shownCharacters_ = characters_;
    writtenSinceShown_ = 0;
    const bool overflows = ScrollBarDueBeforeLayout();
    if (overflows)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    writer_.endEditBlock();
    if (overflows)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    writer_.movePosition(QTextCursor::End);
    setTextCursor(writer_);
    // An emptied pane starts again at its top, as one cleared does.
    if (std::exchange(emptied_, false)) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    ensureCursorVisible();
    // Painted now: a paint left for the next turn would find that turn's lines written and
    // show them at once, turn after turn.
    if (paint == PaintNow::Yes && isVisible())
        viewport()->repaint();
}

// Whether the written lines make the text overflow a pane without its scroll bar, counting each
// block as one line at least. The scroll bar is then shown before the new lines are laid out, so
// that they are laid out once at the width it leaves; found only after their layout, the scroll
// bar would have the whole text laid out again, twice.
bool ChatPane::ScrollBarDueBeforeLayout() const {
    if (!isVisible() || verticalScrollBar()->isVisible() ||
        verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return false;
    const qreal lowest = document()->blockCount() * QFontMetricsF(font()).height() +
                         2 * document()->documentMargin();
    return lowest > viewport()->height();
}

void ChatPane::ShowWrittenLinesAtNextPaint() {
    ShowWrittenLines(PaintNow::No);
    viewport()->update();
}

void ChatPane::ClearChatWindow() {
    ShowWrittenLines();
    clear();
    characters_ = 0;
    shownCharacters_ = 0;
}

bool ChatPane::event(QEvent* event) {
    // Slots queued by the pane's own parts (its scroll bars, say) touch nothing written.
    if (event->type() != QEvent::MetaCall)
        ShowWrittenLines(PaintNow::No);
    return QTextEdit::event(event);
}

bool ChatPane::viewportEvent(QEvent* event) {
    ShowWrittenLines(PaintNow::No);
    return QTextEdit::viewportEvent(event);
}
