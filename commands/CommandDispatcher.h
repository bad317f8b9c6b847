// The interpreter of bot commands: splits a text into commands at ", ", finds each command's
// word in the command table, checks the speaker's right to it and runs it. Refusals are
// silent. Nothing is kept from one call to the next.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

struct CommandOutcome {
    // The last command's word was a command word of its form, or the command was empty. A
    // command the speaker's rank does not allow still counts as a command word.
    bool lastKnown = false;
    // Some command of the text was a command word.
    bool anyKnown = false;
};

// A user without a ranked database entry is refused as a whole: nothing runs.
CommandOutcome ProcessCommand(const CommandSpeaker& speaker, const QString& text);

// Triggered talk and whispers: the user's name as the server sent it and the text after the
// trigger. A chat event without a name is refused, never taken for the console.
bool ProcessChatCommand(const QString& user, const QString& text);

// A line typed in the send box, without its "/". True when the bot took the line: some
// command of it was a command word (so no part of it, a password among them, may reach the
// server as chat), or it held only empty commands. False leaves the line to the server.
bool ProcessConsoleLine(const QString& text);
