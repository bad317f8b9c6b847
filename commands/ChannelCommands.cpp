/*
 * Turns channel commands into server lines: most go on the outgoing queue with AddToQueue, the
 * quick ones go out at once through SendAtOnce, and the rest reply to the speaker or speak in the
 * channel. Rejoin goes through a callback that the window installs with SetRejoinChannel. Unban
 * and unipban scan the banned list when the argument holds a "*". A sweep arms the listing reader
 * only after its own "/who" is actually in the queue. The "last" commands act on LastBannedUser or
 * LastSquelchedUser.
 */
#include "commands/ChannelCommands.h"

#include "channel/BanList.h"
#include "channel/Moderation.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/Wildcard.h"
#include "commands/CommandReplies.h"

namespace {

// Empty until SetRejoinChannel installs it, so RejoinCommand checks it before calling.
std::function<void()> rejoinChannel;

enum class Unignore { No, Also };

void QueueUnban(const QString& name, Unignore unignore) {
    // The unban is queued before the unignore.
    AddToQueue("/unban " + name);
    if (unignore == Unignore::Also)
        AddToQueue("/unignore " + name);
}

// Each banned-list entry a "*" pattern fits is unbanned by the name the bot's product writes;
// a plain name, or a pattern that fits no entry, is unbanned as typed.
void UnbanByPattern(const QString& argument, Unignore unignore) {
    // Stays false for a plain name and for a pattern that fits no entry. For example, with "abc"
    // and "xyz" banned, "ab*" unbans only "abc", and "q*" unbans "q*" as typed.
    bool found = false;
    if (argument.contains('*')) {
        for (const BannedUser& entry : BanList()) {
            if (!MatchesPattern(entry.Username, argument))
                continue;
            QueueUnban(FormatNameForProduct(entry.Username, "STAR"), unignore);
            found = true;
        }
    }
    if (!found)
        QueueUnban(argument, unignore);
}

// The listing reader acts on the next listing only when this sweep's "/who" is on its way:
// one the queue drops as a duplicate brings no listing, and the flags would wait for any.
void StartSweep(const QString& channel, bool ignoreToo) {
    // The queue's size before the add: if it has not grown, the "/who" was dropped. Otherwise the
    // line at that old size is the one handed to ArmSweep.
    const qsizetype queued = Queue().OutgoingQueue.size();
    AddToQueue("/who " + channel);
    if (Queue().OutgoingQueue.size() == queued)
        return;
    ArmSweep(Queue().OutgoingQueue[queued], ignoreToo);
}

} // namespace

void SetRejoinChannel(std::function<void()> rejoin) {
    rejoinChannel = std::move(rejoin);
}

void SayCommand(const CommandSpeaker&, const QString& argument) {
    // A text starting with "/" is not said; the refusal is said in the channel in its place.
    SayInChannel(argument.startsWith('/') ? QStringLiteral("Cannot send text starting with /.")
                                          : argument);
}

void SayPromptCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "What do you want the bot to repeat?");
}

void JoinCommand(const CommandSpeaker&, const QString& argument) {
    AddToQueue("/join " + argument);
}

void DesignateCommand(const CommandSpeaker&, const QString& argument) {
    AddToQueue("/designate " + argument);
}

void DesignatePromptCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "Who do you want to designate as your heir?");
}

void GiveOpsCommand(const CommandSpeaker&, const QString& argument) {
    // The heir is named before the bot resigns, in that order on the same queue.
    AddToQueue("/designate " + argument);
    AddToQueue("/resign");
}

void GiveOpsPromptCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "Who do you want to give ops to?");
}

// The heir's name comes from the server's text; it never leads the line as a command.
void DesignatedCommand(const CommandSpeaker& speaker, const QString&) {
    if (DesignatedHeir.isEmpty())
        Reply(speaker, "No user is currently designated.");
    else
        SayInChannel(NeverACommand(DesignatedHeir) + " is currently designated.");
}

// Does nothing until the window has installed its Rejoin Channel.
void RejoinCommand(const CommandSpeaker&, const QString&) {
    if (rejoinChannel)
        rejoinChannel();
}

void RejoinWithChannelCommand(const CommandSpeaker& speaker, const QString&) {
    Reply(speaker, "The rejoin command does not require a channel name, use join instead.");
}

void SweepCommand(const CommandSpeaker&, const QString& argument) {
    StartSweep(argument, false);
}

void IPSweepCommand(const CommandSpeaker&, const QString& argument) {
    StartSweep(argument, true);
}

void UnbanCommand(const CommandSpeaker&, const QString& argument) {
    UnbanByPattern(argument, Unignore::No);
}

void UnIPBanCommand(const CommandSpeaker&, const QString& argument) {
    UnbanByPattern(argument, Unignore::Also);
}

void UnignoreCommand(const CommandSpeaker&, const QString& argument) {
    AddToQueue("/unignore " + argument);
}

void UnbanLastCommand(const CommandSpeaker&, const QString&) {
    // Unlike the two commands below, a successful unban here says nothing in the channel.
    if (LastBannedUser.isEmpty())
        SayInChannel("This bot has not seen any users banned yet.");
    else
        AddToQueue("/unban " + LastBannedUser);
}

// Reads LastSquelchedUser, the same name that unignorelast uses. It queues the unignore first,
// then the unban, then announces the result.
void UnIPBanLastCommand(const CommandSpeaker&, const QString&) {
    if (LastSquelchedUser.isEmpty()) {
        SayInChannel("This bot has not ipbanned any users yet.");
        return;
    }
    AddToQueue("/unignore " + LastSquelchedUser);
    AddToQueue("/unban " + LastSquelchedUser);
    SayInChannel("Unipbanned " + LastSquelchedUser + ".");
}

void UnignoreLastCommand(const CommandSpeaker&, const QString&) {
    if (LastSquelchedUser.isEmpty()) {
        SayInChannel("This bot has not ignored any users yet.");
        return;
    }
    AddToQueue("/unignore " + LastSquelchedUser);
    SayInChannel("Unignored " + LastSquelchedUser + ".");
}

// The quick commands skip the outgoing queue and its moderation tests, and go to the server at
// once.
void QuickBanCommand(const CommandSpeaker&, const QString& argument) {
    SendAtOnce("/ban " + argument);
}

void QuickKickCommand(const CommandSpeaker&, const QString& argument) {
    SendAtOnce("/kick " + argument);
}

void QuickIgnoreCommand(const CommandSpeaker&, const QString& argument) {
    SendAtOnce("/ignore " + argument);
}

void QuickUnignoreCommand(const CommandSpeaker&, const QString& argument) {
    SendAtOnce("/unignore " + argument);
}

void QuickUnbanCommand(const CommandSpeaker&, const QString& argument) {
    SendAtOnce("/unban " + argument);
}

// Empties the outgoing queue; lines already sent are not affected.
void ClearQueueCommand(const CommandSpeaker&, const QString&) {
    ClearQueue();
}
