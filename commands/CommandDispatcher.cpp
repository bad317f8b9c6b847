/*
 * ProcessCommand checks the globals and the speaker's rank, then runs each command of the split
 * text through RunOne in order and folds each result into the outcome. The chat and console entry
 * points read that outcome differently.
 */
#include "commands/CommandDispatcher.h"

#include "channel/CommandText.h"
#include "commands/CommandTable.h"
#include "core/Globals.h"

namespace {

enum class Kind { Empty, NoCommandWord, CommandWord };

Kind RunOne(const CommandSpeaker& speaker, const QString& command) {
    if (command.isEmpty())
        return Kind::Empty;
    const CommandParts parts = ReadCommand(command);
    const CommandForm form =
        parts.hasArgument ? CommandForm::WithArgument : CommandForm::WithoutArgument;
    const CommandWord* row = FindCommandWord(form, parts.word);
    if (!row)
        return Kind::NoCommandWord;
    // A command the rank does not grant is skipped without a reply, yet still counts as a command
    // word.
    if (speaker.MayUse(QLatin1String(row->permission)))
        row->action(speaker, parts.argument);
    return Kind::CommandWord;
}

} // namespace

CommandOutcome ProcessCommand(const CommandSpeaker& speaker, const QString& text) {
    CommandOutcome outcome;
    // Without these globals nothing runs and both flags stay false, so a console line is left to
    // the server.
    if (!Config || !Settings || !RegistryAccess)
        return outcome;
    if (!speaker.IsConsole() && speaker.RankText().isEmpty())
        return outcome;
    for (const QString& command : SplitCommands(text)) {
        const Kind kind = RunOne(speaker, command);
        // Overwritten by each command, so only the last one counts: for "ver, hello", lastKnown
        // ends false while anyKnown is true.
        outcome.lastKnown = kind != Kind::NoCommandWord;
        outcome.anyKnown = outcome.anyKnown || kind == Kind::CommandWord;
    }
    return outcome;
}

bool ProcessChatCommand(const QString& user, const QString& text) {
    if (user.isEmpty())
        return false;
    return ProcessCommand(CommandSpeaker::User(user), text).lastKnown;
}

bool ProcessConsoleLine(const QString& text) {
    const CommandOutcome outcome = ProcessCommand(CommandSpeaker::Console(), text);
    return outcome.anyKnown || outcome.lastKnown;
}
