// How a command text reads: commands separated by ", ", each a word and, after the word's
// first blank, an argument. The command processor runs texts by these rules, and the chat
// window and the send box's history mask secrets by the same rules, so that what is masked is
// exactly what a command would store.
#pragma once

#include <QString>
#include <QStringList>

struct CommandParts {
    QString word; // lower-case
    bool hasArgument = false;
    QString argument; // the text after the word's first blank
};

QStringList SplitCommands(const QString& text);
CommandParts ReadCommand(const QString& command);

// The words whose argument is a secret: the password and the two CD keys.
bool IsSecretCommandWord(const QString& word);

// The text with the argument of every secret command replaced by a mask; the rest of the text,
// its separators and every other command, stays as it was.
QString MaskSecretArguments(const QString& text);

// What the chat window shows of a user's talk or whisper: when the text begins with the
// trigger, the commands after it with their secrets masked; else the text unchanged.
QString MaskTriggeredSecrets(const QString& text, const QString& trigger);
