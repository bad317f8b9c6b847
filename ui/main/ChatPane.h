// The chat window (rtbMain): the one writer every chat line of the program reaches, with its
// time stamp, colours, colour-code removal, the lock and plain-text switches and its size cap.
#pragma once

#include "core/ChatLine.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

// The time stamp that starts every line: the time of day in the system's time format.
QString ChatTimeStamp();
// The shade a palette value is shown in.
QColor ChatShade(ChatColor color);

class ChatPane : public QTextEdit, public IChatWriter {
    Q_OBJECT
public:
    explicit ChatPane(QWidget* parent);
    ~ChatPane() override;

    // Lines written in a row are shown together, at most once in this many milliseconds.
    static constexpr qint64 ShowIntervalMs = 40;
    // Showing lays out every character written since the last show that the pane still holds:
    // the lines are shown before more than this many wait, unless a flood will empty the pane
    // first, after which only the lines written since are laid out.
    static constexpr qint64 MostWaitingToShow = 12000;

    // Writes the line into the document at once; the pane lays it out and scrolls to it at the
    // end of the event-loop turn, together with the other lines written meanwhile.
    void AppendChatLine(const ChatLine& line) override;
    void ClearChatWindow();
    // Lays out the lines written since they were last shown and brings the newest one into
    // view. Runs by itself at the end of a turn and before the pane handles any event.
    void ShowWrittenLines() { ShowWrittenLines(PaintNow::Yes); }
    // As ShowWrittenLines, but painted by the event loop once the caller's work is done.
    void ShowWrittenLinesAtNextPaint();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Inside the pane's own events the pane paints as that event goes on: painting from there
    // would paint inside a paint.
    enum class PaintNow { Yes, No };
    void ShowWrittenLines(PaintNow paint);
    bool ScrollBarDueBeforeLayout() const;
    void BeginWriting();
    void ShowWhenDue();
    void CheckAtTurnEnd();
    bool EmptiedBeforeShowIsLate(qint64 since) const;
    qint64 Waiting() const { return characters_ - shownCharacters_; }
    void EmptyWhileWriting();

    // Holds the document's edit block open while written lines wait to be shown, so the
    // document is laid out once for all of them.
    QTextCursor writer_;
    bool writing_ = false;
    bool emptied_ = false;         // at the cap, while writing
    qint64 characters_ = 0;        // as written, each line end counted as two
    qint64 shownCharacters_ = 0;   // of characters_, those laid out and shown
    qint64 writtenSinceShown_ = 0; // every character written since the last show, emptied or not
    QTimer showTimer_;
    bool checkAtTurnEnd_ = false; // showTimer_ runs at the end of this turn
    qint64 shownTick_ = 0;
    qint64 writtenTick_ = 0;
};
