#include "channel/OutgoingQueue.h"

#include "channel/UserFacts.h"
#include "core/ChatLine.h"
#include "platform/Clock.h"

namespace {

QueueState state;
const IQueueSettings* settings = nullptr;
std::function<void(const QString&)> sender;

bool IsDuplicate(const QString& text) {
    if (SameText(text, state.LastSentLine))
        return true;
    for (const QString& line : state.OutgoingQueue)
        if (SameText(text, line))
            return true;
    return false;
}

// A whisper line "/w " + name + " " + text; empty name when the line is no such whisper.
struct Whisper {
    QString name;
    QString text;
    bool valid = false;
};

Whisper ParseWhisper(const QString& line) {
    if (!line.startsWith("/w "))
        return {};
    const qsizetype blank = line.indexOf(' ', 3);
    if (blank < 0)
        return {};
    return {line.mid(3, blank - 3), line.mid(blank + 1), true};
}

void Append(const QString& line) {
    // Nothing empty is ever sent: it could only come from a reply whose text was empty.
    if (!line.isEmpty())
        state.OutgoingQueue.append(line);
}

// Appends the text in pieces that each fit the server's limit. Whispered replies keep being
// whispered to the same user when whisper-back is on.
void AppendSplit(const QString& text, bool whisperBack) {
    const Whisper whisper = ParseWhisper(text);
    const QString prefix = "/w " + whisper.name + " ";
    const bool rewhisper = whisper.valid && whisperBack && prefix.size() < MaxChatLineLength;

    Append(text.left(MaxChatLineLength));
    QString rest = text.mid(MaxChatLineLength);
    while (!rest.isEmpty()) {
        const QString piece = rewhisper ? prefix + rest : NeverACommand(rest);
        Append(piece.left(MaxChatLineLength));
        rest = piece.mid(MaxChatLineLength);
    }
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

QueueState& Queue() {
    return state;
}
void ResetQueueState() {
    state = QueueState{};
}

void SetQueueSettings(const IQueueSettings* queueSettings) {
    settings = queueSettings;
}
void SetQueueLineSender(std::function<void(const QString&)> lineSender) {
    sender = std::move(lineSender);
}

void ClearQueue() {
    state.OutgoingQueue.clear();
}

void AddToQueue(const QString& original) {
    if (!settings)
        return;
    if (settings->QRemDupe() && IsDuplicate(original))
        return;
    if (original.isEmpty())
        return;
    if (original.size() <= 3) {
        Append(original);
        return;
    }

    QString text = original;
    const bool whisperBack = settings->WhisperBack();
    if (text.startsWith("/w ")) {
        if (text.startsWith("/w  ")) {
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
                return AppendSplit(text, true);
            text = whisper.text;
        }
    }

    if (text.size() > MaxChatLineLength)
        return AppendSplit(text, whisperBack);
    if (text.startsWith("//"))
        return Append(text.mid(1));
    Append(text);
}

void RemoveFromQueue(const QString& text) {
    for (qsizetype i = 0; i < state.OutgoingQueue.size(); ++i) {
        if (SameText(state.OutgoingQueue[i], text)) {
            state.OutgoingQueue.removeAt(i);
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
    RemoveFromQueue(line);
}
