// The one paced queue through which the bot says everything: AddToQueue is the way in, the
// main window's 10 ms timer pumps at most one line per tick to the chat server.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <functional>

// The longest line the chat server takes.
constexpr int MaxChatLineLength = 223;

// What the queue reads from the settings at every use, so that an edited queue profile acts at
// once.
class IQueueSettings {
public:
    virtual ~IQueueSettings() = default;
    virtual bool QRemDupe() const = 0;
    virtual bool WhisperBack() const = 0;
    virtual int BaseDelay1() const = 0;
    virtual int BaseDelay2() const = 0;
    virtual int BaseDelay3() const = 0;
    virtual int CharDelay1() const = 0;
    virtual int CharDelay2() const = 0;
    virtual int CharDelay3() const = 0;
    virtual int ConstantCount() const = 0;
    virtual int ConstantDelay() const = 0;
};

struct QueueState {
    QStringList OutgoingQueue;
    QString LastSentLine;
    int ConstantSends = 0; // lines sent in the current run
    qint64 LastSendTick = 0;
    int LastSendLength = 0;
};

// The queue's state; tests reset it with ResetQueueState.
QueueState& Queue();
void ResetQueueState();

// Where the queue reads its settings and where the pump hands each line (the chat server's
// send of a chat line). Both are installed by the program at start-up and by tests.
void SetQueueSettings(const IQueueSettings* settings);
void SetQueueLineSender(std::function<void(const QString& line)> sender);

// Text that others supplied may stand at the start of a line that the server would take as a
// command; a leading blank keeps it chat.
QString NeverACommand(const QString& text);

bool HoldsLineBreak(const QString& text);
// A text cut at every line break (CR LF, CR or LF); empty pieces are kept.
QStringList SplitAtLineBreaks(const QString& text);
// The chat lines a text is sent as, none holding a line break: its first line as it stands, then
// each further non-empty line whispered to the same user when the text is a whisper, and
// otherwise said so that it never reads as a command.
QStringList ChatLinesOf(const QString& text);

// Empties the queue; a sweep whose "/who" is still queued is disarmed with it.
void ClearQueue();
// True when a queued line begins with head and its second blank-separated word is the target,
// both case aside.
bool QueuedLineFor(QStringView head, const QString& target);
inline bool QueuedLineFor(const QString& head, const QString& target) {
    return QueuedLineFor(QStringView(head), target);
}
// Makes room for that many more lines at once, so that queueing them one by one grows nothing
// again and again.
void ExpectQueuedLines(qsizetype count);
void AddToQueue(const QString& text);
void RemoveFromQueue(const QString& text);
// One tick of the pump.
void PumpQueue();
