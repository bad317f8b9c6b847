/*
 * Answers informational commands by building one reply text from the bot's globals, the user
 * database or the rank table, and handing it to Reply. Uptime reads the tick once and uses that
 * reading for both the bot and online figures. WhoAmI and WhoIs share one entry formatter and
 * differ only in the rank text they pass. The two rank commands share one lookup that sends the
 * refusal itself, so they only test for null.
 */
#include "commands/InformationCommands.h"

#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "commands/CommandReplies.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/Version.h"
#include "platform/Clock.h"
#include "platform/SystemUptime.h"

namespace {

// Each unit is built from the one below, so FormatUptime can peel days, hours, minutes and seconds
// off with division and remainder.
constexpr qint64 MsPerSecond = 1000;
constexpr qint64 MsPerMinute = 60 * MsPerSecond;
constexpr qint64 MsPerHour = 60 * MsPerMinute;
constexpr qint64 MsPerDay = 24 * MsPerHour;

// Pads to at least two digits and never truncates: 5 gives "05" and 123 gives "123".
QString TwoDigits(qint64 value) {
    return QString::number(value).rightJustified(2, '0');
}

QString YesNo(bool on) {
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// WhoAmI passes the speaker's rank as the dispatcher found it; WhoIs passes the rank stored in the
// entry.
QString EntryText(const DatabaseUser& entry, const QString& rankText) {
    return "User [ " + entry.Username + " ] was added on " + entry.AddedTime + " by " +
           entry.AddedBy + " with a rank of " + rankText + ".";
}

// The rank of that name or alias, after the refusal that names the command to list ranks.
const RankDefinition* RankOrRefusal(const CommandSpeaker& speaker, const QString& name) {
    const RankDefinition* rank = DefinedRank(name);
    if (!rank)
        Reply(speaker,
              "That rank does not exist, please type .availableranks for a list of ranks.");
    return rank;
}

// Time online counts only while the bot is logged on; until then it is none.
qint64 TimeOnline(qint64 now) {
    // Example: logged on at tick 10000 and now at 70000 gives 60000 ms, shown as 00|00:01:00.
    return LoggedOnTick > 0 ? now - LoggedOnTick : 0;
}

} // namespace

QString FormatUptime(qint64 milliseconds) {
    // Example: 90061000 ms gives 90061000 / 86400000 = 1 day, then 3661000 / 3600000 = 1 hour,
    // then 61000 / 60000 = 1 minute and 1000 / 1000 = 1 second, so the text is 01|01:01:01.
    const qint64 ms = qMax<qint64>(0, milliseconds);
    return TwoDigits(ms / MsPerDay) + "|" + TwoDigits(ms % MsPerDay / MsPerHour) + ":" +
           TwoDigits(ms % MsPerHour / MsPerMinute) + ":" +
           TwoDigits(ms % MsPerMinute / MsPerSecond);
}

void VersionCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "Quorvanel v" + GetVersionString(true) + " by Ostrevan.");
}

void UptimeCommand(const CommandSpeaker& speaker, const QString&) {
    // A single tick reading serves both the bot and the online figures, so they are measured to
    // the same instant.
    const qint64 now = GetTickCount();
    Reply(speaker, "System: " + FormatUptime(SystemUptime().Milliseconds()) +
                       ", Bot: " + FormatUptime(now - StartTick) +
                       ", Online: " + FormatUptime(TimeOnline(now)) + ".");
}

void BotPingCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "This bots ping at login was " + QString::number(BotPing) + "ms.");
}

void WhoAmICommand(const CommandSpeaker& speaker, const QString&) {
    if (speaker.IsConsole())
        return;
    const int entry = FindChannelUserEntry(speaker.Name());
    // Only an index above 0 counts as found; any other index gives no reply at all, whereas WhoIs
    // says that the user was not found.
    if (entry > 0)
        Reply(speaker, EntryText(DatabaseUsers()[entry], speaker.RankText()));
}

void WhoIsCommand(const CommandSpeaker& speaker, const QString& argument) {
    const int entry = FindDatabaseUser(argument);
    if (entry > 0)
        Reply(speaker, EntryText(DatabaseUsers()[entry], DatabaseUsers()[entry].Rank));
    else
        Reply(speaker, "That user was not found.");
}

void RankInfoCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (const RankDefinition* rank = RankOrRefusal(speaker, argument))
        Reply(speaker, "Rank: " + rank->Rank + " or " + rank->Alias +
                           ", Description: " + rank->Description +
                           ". Friend: " + YesNo(rank->Friend) + ", Banned: " + YesNo(rank->Banned) +
                           ", Ignored: " + YesNo(rank->Ignored) + ".");
}

void RankInfoPromptCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "You must specify a rank to get info for.");
}

void RankCommandsCommand(const CommandSpeaker& speaker, const QString& argument) {
    // The comma list gets a blank after each comma. The blanks go into a copy, so the rank's
    // stored text is unchanged.
    if (const RankDefinition* rank = RankOrRefusal(speaker, argument))
        Reply(speaker, "Rank: " + rank->Rank +
                           ", Commands: " + QString(rank->Commands).replace(",", ", ") + ".");
}

void RankCommandsPromptCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "You must specify a rank to get commands for.");
}

void AvailableRanksCommand(const CommandSpeaker& speaker, const QString&) {
    QStringList names;
    // Rank names go out in table order; aliases are left out.
    for (const RankDefinition& rank : Ranks())
        names << rank.Rank;
    if (names.isEmpty())
        Reply(speaker, "There are no available ranks!");
    else
        Reply(speaker, "Available Ranks: " + names.join(", ") + ".");
}

void HelpCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "Help command has been temporarily disabled.");
}
