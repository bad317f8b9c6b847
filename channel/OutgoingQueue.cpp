#include "channel/OutgoingQueue.h"

#include "channel/ModerationState.h"
#include "channel/UserFacts.h"
#include "core/ChatLine.h"
#include "platform/Clock.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace {

QueueState state;
const IQueueSettings* settings = nullptr;
std::function<void(const QString&)> sender;

// The second blank-separated word of a line; empty when it has none.
// A plain loop: the lines are short, and this runs for every line queued and sent.
QStringView SecondWord(QStringView line) {
    const auto blank = [&](qsizetype from) {
        while (from < line.size() && line[from] != u' ')
            ++from;
        return from;
    };
    const qsizetype first = blank(0);
    if (first == line.size())
        return {};
    return line.sliced(first + 1, blank(first + 1) - first - 1);
}

// The queued lines by the hash of their folded text and by that of their folded second word, so
// that a duplicate or a queued action is found without reading the whole queue; the lines of
// one hash are then told apart by their text. Keyed by a number, a lookup reads no key text. It
// follows every change made here; a queue changed from outside in length is indexed afresh.
struct QueueIndex {
    qsizetype lines = 0;
    QMultiHash<size_t, QString> byLine;
    QMultiHash<size_t, QString> bySecondWord;

    void Add(const QString& line) { Add(line, SameTextKey(line)); }
    // `lineKey` is SameTextKey(line).
    void Add(const QString& line, const QString& lineKey) {
        ++lines;
        byLine.insert(qHash(lineKey), line);
        // The key folds each character in its place, so its second word is the folded one.
        if (line.contains(u' '))
            bySecondWord.insert(qHash(SecondWord(lineKey)), line);
    }
    // True when a queued line is the text, case aside; `textKey` is SameTextKey(text).
    bool Holds(const QString& text, const QString& textKey) const {
        const auto lines = byLine.equal_range(qHash(textKey));
        return std::any_of(lines.first, lines.second,
                           [&](const QString& line) { return SameText(line, text); });
    }
    void Remove(const QString& line) {
        --lines;
        const QString key = SameTextKey(line);
        const auto same = byLine.find(qHash(key), line);
        if (same != byLine.end())
            byLine.erase(same);
        if (line.contains(u' ')) {
            const auto found = bySecondWord.find(qHash(SecondWord(key)), line);
            if (found != bySecondWord.end())
                bySecondWord.erase(found);
        }
    }
};

QueueIndex queueIndex;

QueueIndex& SyncedIndex() {
    if (queueIndex.lines != state.OutgoingQueue.size()) {
        queueIndex = QueueIndex{};
        for (const QString& line : std::as_const(state.OutgoingQueue))
            queueIndex.Add(line);
    }
    return queueIndex;
}

// `textKey` is SameTextKey(text).
bool IsDuplicate(const QString& text, const QString& textKey) {
    return SameText(text, state.LastSentLine) || SyncedIndex().Holds(text, textKey);
}

// A whisper line "/w " + name + " " + text; empty name when the line is no such whisper.
struct Whisper {
    QString name;
    QString text;
    bool valid = false;
};

Whisper ParseWhisper(const QString& line) {
    if (!line.startsWith(u"/w "))
        return {};
    const qsizetype blank = line.indexOf(' ', 3);
    if (blank < 0)
        return {};
    return {line.mid(3, blank - 3), line.mid(blank + 1), true};
}

// `lineKey`, when given, is SameTextKey(line).
void Append(const QString& line, const QString& lineKey = QString()) {
    // Nothing empty is ever sent: it could only come from a reply whose text was empty.
    if (line.isEmpty())
        return;
    QueueIndex& queued = SyncedIndex();
    state.OutgoingQueue.append(line);
    queued.Add(line, lineKey.isNull() ? SameTextKey(line) : lineKey);
}

// Appends the text in pieces that each fit the server's limit. The rest of a whisper is
// whispered to the same user; a whisper whose name leaves no room for its text in a line is
// dropped whole, since its head would name someone else and its rest would be said in the
// channel.
void AppendSplit(const QString& text) {
    const bool whispered = text.startsWith(u"/w ");
    const Whisper whisper = ParseWhisper(text);
    const QString prefix = "/w " + whisper.name + " ";
    if (whispered && (!whisper.valid || prefix.size() >= MaxChatLineLength))
        return;

    Append(text.left(MaxChatLineLength));
    QString rest = text.mid(MaxChatLineLength);
    while (!rest.isEmpty()) {
        const QString piece = whispered ? prefix + rest : NeverACommand(rest);
        Append(piece.left(MaxChatLineLength));
        rest = piece.mid(MaxChatLineLength);
    }
}

// The line that carries on a text after a line break: a whisper's (or a console reply's) next
// line goes to the same user, any other never reads as a command.
QString ContinuationLine(const QString& head, const QString& line) {
    if (!head.startsWith(u"/w "))
        return NeverACommand(line);
    const QString name = head.mid(3).section(u' ', 0, 0);
    return "/w " + name + " " + line;
}

int DelayAfterLastLine() {
    const int length = state.LastSendLength;
    if (length <= 100)
        return settings->BaseDelay1() + settings->CharDelay1() * length;
    if (length <= 200)
        return settings->BaseDelay2() + settings->CharDelay2() * length;
    return settings->BaseDelay3() + settings->CharDelay3() * length;
}

} // namespace

QString NeverACommand(const QString& text) {
    return text.startsWith('/') ? " " + text : text;
}

bool HoldsLineBreak(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u'\r' || c == u'\n'; });
}

QStringList SplitAtLineBreaks(const QString& text) {
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    return text.split(lineBreak);
}

QStringList ChatLinesOf(const QString& text) {
    if (!HoldsLineBreak(text))
        return {text};
    const QStringList pieces = SplitAtLineBreaks(text);
    QStringList lines{pieces.first()};
    for (qsizetype i = 1; i < pieces.size(); ++i)
        if (!pieces[i].isEmpty())
            lines << ContinuationLine(pieces.first(), pieces[i]);
    return lines;
}

QueueState& Queue() {
    return state;
}
void ResetQueueState() {
    state = QueueState{};
    queueIndex = QueueIndex{};
}

void SetQueueSettings(const IQueueSettings* queueSettings) {
    settings = queueSettings;
}
void SetQueueLineSender(std::function<void(const QString&)> lineSender) {
    sender = std::move(lineSender);
}

void ClearQueue() {
    if (!SweepRequest.isEmpty() && SyncedIndex().Holds(SweepRequest, SameTextKey(SweepRequest)))
        DisarmSweep();
    state.OutgoingQueue.clear();
    queueIndex = QueueIndex{};
}

void ExpectQueuedLines(qsizetype count) {
    QueueIndex& queued = SyncedIndex();
    const qsizetype lines = state.OutgoingQueue.size() + count;
    state.OutgoingQueue.reserve(lines);
    queued.byLine.reserve(lines);
    queued.bySecondWord.reserve(lines);
}

bool QueuedLineFor(QStringView head, const QString& target) {
    const QueueIndex& queued = SyncedIndex();
    const auto lines = queued.bySecondWord.equal_range(qHash(SameTextKey(target)));
    return std::any_of(lines.first, lines.second, [&](const QString& line) {
        return line.startsWith(head, Qt::CaseInsensitive) &&
               SecondWord(line).compare(target, Qt::CaseInsensitive) == 0;
    });
}

void AddToQueue(const QString& original) {
    if (!settings)
        return;
    // The server would take a line break inside a chat line as part of the text.
    if (HoldsLineBreak(original)) {
        for (const QString& line : ChatLinesOf(original))
            AddToQueue(line);
        return;
    }
    QString key = SameTextKey(original); // of the text while it is the original
    if (settings->QRemDupe() && IsDuplicate(original, key))
        return;
    if (original.isEmpty())
        return;
    if (original.size() <= 3) {
        Append(original, key);
        return;
    }

    QString text = original;
    const bool whisperBack = settings->WhisperBack();
    if (text.startsWith(u"/w ")) {
        if (text.startsWith(u"/w  ")) {
            // A reply to the console; an empty one has nothing to show and no one to go to.
            if (text.size() > 4)
                AppendChatLine(ColorInfo, text.mid(4));
            return;
        }
        const Whisper whisper = ParseWhisper(text);
        if (!whisperBack && whisper.valid) {
            // Said in the channel instead; a reply that would now read as a command stays the
            // whisper it was.
            if (whisper.text.startsWith('/'))
                return AppendSplit(text);
            text = whisper.text;
            key.clear();
        }
    }

    if (text.size() > MaxChatLineLength)
        return AppendSplit(text);
    if (text.startsWith(u"//"))
        return Append(text.mid(1));
    Append(text, key);
}

void RemoveFromQueue(const QString& text) {
    QueueIndex& queued = SyncedIndex();
    if (!queued.Holds(text, SameTextKey(text)))
        return;
    for (qsizetype i = 0; i < state.OutgoingQueue.size(); ++i) {
        if (SameText(state.OutgoingQueue[i], text)) {
            queued.Remove(state.OutgoingQueue.takeAt(i));
            return;
        }
    }
}

void PumpQueue() {
    if (state.OutgoingQueue.isEmpty()) {
        state.ConstantSends = 0;
        return;
    }
    if (!settings)
        return;
    qint64 delay = DelayAfterLastLine();
    const bool runComplete = state.ConstantSends >= settings->ConstantCount();
    if (runComplete)
        delay += settings->ConstantDelay();
    const qint64 now = GetTickCount();
    if (state.LastSendTick != 0 && now - state.LastSendTick <= delay)
        return;

    const QString line = state.OutgoingQueue.first();
    if (runComplete)
        state.ConstantSends = 0;
    ++state.ConstantSends;
    if (sender)
        sender(line);
    state.LastSendLength = int(line.size());
    state.LastSendTick = now;
    state.LastSentLine = line;
    if (SameText(line, SweepRequest))
        SweepRequest.clear();
    RemoveFromQueue(line);
}
