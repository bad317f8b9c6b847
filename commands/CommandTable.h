// The command table: for each of the two forms of a command (with an argument after a blank,
// or without one), the lower-case words, each with the permission name a rank must grant and
// the action that runs it.
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>
#include <span>

// Runs one command for the speaker; the argument is the text after the word's first blank
// (empty in the form without an argument).
using CommandAction = void (*)(const CommandSpeaker& speaker, const QString& argument);

struct CommandWord {
    const char* word;
    const char* permission;
    CommandAction action;
};

enum class CommandForm { WithArgument, WithoutArgument };

std::span<const CommandWord> CommandWords(CommandForm form);

// The row of a lower-case word in that form; null when the form has no such word.
const CommandWord* FindCommandWord(CommandForm form, const QString& word);
