#include "commands/CommandReplies.h"

#include "channel/OutgoingQueue.h"
#include "connection/ConnectionGlobals.h"

// The queue shows a whisper to an empty name in the chat window, and keeps a reply that would
// read as a server command a whisper when whisper-back is off.
void Reply(const CommandSpeaker& speaker, const QString& text) {
    AddToQueue("/w " + speaker.Name() + " " + text);
}

void SayInChannel(const QString& text) {
    AddToQueue(text);
}

// Past the queue, nothing else keeps the line within what the server takes; a command's tail
// (the reason) is what gets cut. Only the first line skips the queue: the lines after a line
// break wait their turn, so that a text of many lines cannot flood the bot off the server.
void SendAtOnce(const QString& line) {
    const QStringList lines = ChatLinesOf(line);
    if (Connection)
        Connection->Send0x0E(lines.first().left(MaxChatLineLength));
    for (qsizetype i = 1; i < lines.size(); ++i)
        AddToQueue(lines[i]);
}
