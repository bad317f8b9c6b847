// How commands answer: a reply whispered to the speaker (shown in the chat window for the
// console, said in the channel while whisper-back is off), or a line the bot says in the
// channel. Both wait their turn in the outgoing queue. A line sent at once skips the queue.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

void Reply(const CommandSpeaker& speaker, const QString& text);
void SayInChannel(const QString& text);
// The chat line goes to the chat server now, ahead of everything queued, cut to the longest line
// the server takes; without a connection it goes nowhere. A text with line breaks is cut into
// lines as the queue cuts it: the first goes now, the others are queued.
void SendAtOnce(const QString& line);
