#include "commands/CommandReplies.h"

#include "channel/OutgoingQueue.h"
#include "connection/ConnectionGlobals.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/ProfileRequired.h"
#include "core/SettingsChange.h"
#include "core/StoreMessages.h"

// The queue shows a whisper to an empty name in the chat window, and keeps a reply that would
// read as a server command a whisper when whisper-back is off.
void Reply(const CommandSpeaker& speaker, const QString& text) {
    AddToQueue("/w " + speaker.Name() + " " + text);
}

void SayInChannel(const QString& text) {
    AddToQueue(text);
}

void RefuseForNoProfile(const CommandSpeaker& speaker, const QString& notDone) {
    if (speaker.IsConsole())
        AppendChatLine(ColorError, NoProfileRefusal(notDone));
    else
        Reply(speaker, NoProfileReason(notDone));
}

bool ProfileLoadedOrRefused(const CommandSpeaker& speaker, const QString& notDone) {
    if (ProfileLoaded())
        return true;
    RefuseForNoProfile(speaker, notDone);
    return false;
}

void ReplyToChange(const CommandSpeaker& speaker, const std::function<void()>& change,
                   const QString& done, const std::function<QString()>& notDone) {
    if (!ProfileLoadedOrRefused(speaker, notDone()))
        return;
    bool tooLong = false;
    if (StoreSettingsChange(change, &tooLong))
        Reply(speaker, done);
    else
        Reply(speaker, tooLong ? TooLongToSave(notDone()) : NotSaved(notDone()));
}

QString StateOf(const StatedSwitch& stated, const char* between, bool on) {
    return QLatin1String(stated.subject) + QLatin1String(between) +
           QLatin1String(on ? stated.onState : stated.offState) + QLatin1String(stated.end);
}

void SetAndReply(const CommandSpeaker& speaker, const StatedSwitch& stated, bool on) {
    ReplyToChange(
        speaker, [&] { (Settings.get()->*stated.set)(on); },
        StateOf(stated, stated.between, on) + ".",
        [&] { return StateOf(stated, " still ", (Settings.get()->*stated.get)()); });
}

// Past the queue, nothing else keeps the line within what the server takes; a command's tail
// (the reason) is what gets cut. Only the first line skips the queue: the lines after a line
// break wait their turn, so that a text of many lines cannot flood the bot off the server.
void SendAtOnce(const QString& line) {
    if (!Connection)
        return;
    const QStringList lines = ChatLinesOf(line);
    Connection->Send0x0E(lines.first().left(MaxChatLineLength));
    for (qsizetype i = 1; i < lines.size(); ++i)
        AddToQueue(lines[i]);
}
