// How commands answer: a reply whispered to the speaker (shown in the chat window for the
// console, said in the channel while whisper-back is off), or a line the bot says in the
// channel. Both wait their turn in the outgoing queue. A line sent at once skips the queue.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

void Reply(const CommandSpeaker& speaker, const QString& text);
void SayInChannel(const QString& text);
// The chat line goes to the chat server now, ahead of everything queued, cut to the longest line
// the server takes and into one line per line break (as the queue does); without a connection
// it goes nowhere.
void SendAtOnce(const QString& line);
