#include "commands/CommandDispatcher.h"

#include "commands/CommandTable.h"
#include "core/Globals.h"

#include <QStringList>

namespace {

enum class Kind { Empty, NoCommandWord, CommandWord };

Kind RunOne(const CommandSpeaker& speaker, const QString& command) {
    if (command.isEmpty())
        return Kind::Empty;
    const qsizetype blank = command.indexOf(' ');
    const CommandForm form = blank < 0 ? CommandForm::WithoutArgument : CommandForm::WithArgument;
    const QString word = (blank < 0 ? command : command.left(blank)).toLower();
    const CommandWord* row = FindCommandWord(form, word);
    if (!row || row->action == NoActionYet)
        return Kind::NoCommandWord;
    if (speaker.MayUse(QLatin1String(row->permission)))
        row->action(speaker, blank < 0 ? QString() : command.mid(blank + 1));
    return Kind::CommandWord;
}

} // namespace

CommandOutcome ProcessCommand(const CommandSpeaker& speaker, const QString& text) {
    CommandOutcome outcome;
    if (!Config || !Settings || !RegistryAccess)
        return outcome;
    if (!speaker.IsConsole() && speaker.RankText().isEmpty())
        return outcome;
    for (const QString& command : text.split(", ")) {
        const Kind kind = RunOne(speaker, command);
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
