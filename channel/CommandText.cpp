/*
 * Splits command texts on ", ", finds each command's word and argument, and masks the argument of
 * the secret commands, leaving every separator and other command as typed.
 */
#include "channel/CommandText.h"

namespace {

const QString CommandSeparator = QStringLiteral(", ");
// The same mask for every secret, so that not even its length shows.
const QString SecretMask = QStringLiteral("********");

const char* const SecretCommandWords[] = {"setpassword", "setcdkey", "setcdkeyex"};

} // namespace

QStringList SplitCommands(const QString& text) {
    return text.split(CommandSeparator);
}

CommandParts ReadCommand(const QString& command) {
    const qsizetype blank = command.indexOf(' ');
    if (blank < 0)
        return {command.toLower(), false, QString()};
    return {command.left(blank).toLower(), true, command.mid(blank + 1)};
}

bool IsSecretCommandWord(const QString& word) {
    for (const char* secret : SecretCommandWords)
        if (word == QLatin1String(secret))
            return true;
    return false;
}

QString MaskSecretArguments(const QString& text) {
    QStringList commands = SplitCommands(text);
    for (QString& command : commands) {
        const CommandParts parts = ReadCommand(command);
        // An empty argument is left unmasked. The word keeps its case, so "SetPassword abc, say
        // hi" gives "SetPassword ********, say hi".
        if (parts.hasArgument && !parts.argument.isEmpty() && IsSecretCommandWord(parts.word))
            command = command.left(command.indexOf(' ') + 1) + SecretMask;
    }
    return commands.join(CommandSeparator);
}

QString MaskTriggeredSecrets(const QString& text, const QString& trigger) {
    // The trigger matches regardless of case and must be followed by at least one character; it is
    // kept as typed.
    if (trigger.isEmpty() || text.size() <= trigger.size() ||
        text.left(trigger.size()).compare(trigger, Qt::CaseInsensitive) != 0)
        return text;
    return text.left(trigger.size()) + MaskSecretArguments(text.mid(trigger.size()));
}
