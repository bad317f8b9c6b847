/*
 * Clan commands turn a chat command into clan requests sent straight over the connection, and into
 * replies and slash commands for the channel. Invite, remove and the three re-rank commands check
 * the configured product first and otherwise do nothing at all, not even reply. The channel-mode
 * commands instead say in the channel why they refused. Ddp reads the clan list for Shamans,
 * checks the bot's own rank against them, then demotes, designates, rejoins and promotes in that
 * order.
 */
#include "commands/ClanCommands.h"

#include "channel/ClanList.h"
#include "channel/OutgoingQueue.h"
#include "commands/CommandReplies.h"
#include "connection/ClanEvents.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/clsConfig.h"

#include <QStringList>

namespace {

// The rank values passed to the rank-change request; ShamanNames also compares each clan member's
// Rank against Shaman.
constexpr quint8 Peon = 1;
constexpr quint8 Grunt = 2;
constexpr quint8 Shaman = 3;

// Without a Config the product is empty, so this is false; the comparison is exact and
// case-sensitive.
bool OnWarcraftIII() {
    const QString product = Config ? Config->ProductID() : QString();
    return product == "WAR3" || product == "W3XP";
}

void ChangeRank(const QString& member, quint8 rank) {
    if (Connection)
        Connection->Send0x7A(member, rank);
}

void RequestRank(const CommandSpeaker& speaker, const QString& member, quint8 rank) {
    if (!OnWarcraftIII())
        return;
    Reply(speaker, "Sent request to change clan members rank.");
    ChangeRank(member, rank);
}

// Unlike the member commands, a wrong product is answered in the channel rather than ignored.
void SetClanChannelMode(const QString& mode) {
    if (!OnWarcraftIII()) {
        SayInChannel("You must be on WarCraft III to change the clan channel to " + mode + ".");
        return;
    }
    // The slash command is queued ahead of the announcement, so the channel hears of the change
    // only after the command goes out.
    AddToQueue("/clan " + mode);
    SayInChannel("Set clan channel to " + mode + ".");
}

QStringList ShamanNames() {
    QStringList names;
    // Members with an empty name are skipped, so no rank change is ever sent for an empty name.
    for (const ClanMember& member : ClanList())
        if (member.Rank == Shaman && !member.Name.isEmpty())
            names << member.Name;
    return names;
}

} // namespace

// No message gives the clan a name; the reply names it by its tag.
void InviteCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (!OnWarcraftIII())
        return;
    Reply(speaker, "Sent invite to " + argument + " to join clan " + BotClanTag + ".");
    if (Connection)
        Connection->Send0x77(argument);
}

void RemoveMemberCommand(const CommandSpeaker& speaker, const QString& argument) {
    if (!OnWarcraftIII())
        return;
    Reply(speaker, "Sent request to remove member: " + argument + ".");
    if (Connection)
        Connection->Send0x78(argument);
}

void SetPeonCommand(const CommandSpeaker& speaker, const QString& argument) {
    RequestRank(speaker, argument, Peon);
}

void SetGruntCommand(const CommandSpeaker& speaker, const QString& argument) {
    RequestRank(speaker, argument, Grunt);
}

void SetShamanCommand(const CommandSpeaker& speaker, const QString& argument) {
    RequestRank(speaker, argument, Shaman);
}

void ClanPublicCommand(const CommandSpeaker&, const QString&) {
    SetClanChannelMode("public");
}

void ClanPrivateCommand(const CommandSpeaker&, const QString&) {
    SetClanChannelMode("private");
}

void DdpCommand(const CommandSpeaker&, const QString& argument) {
    QStringList shamans = ShamanNames();
    // The rank check runs only when there are Shamans to move; with none, no refusal is printed
    // and ddp just designates and rejoins.
    if (!shamans.isEmpty()) {
        if (const QString refusal = ClanRankChangeRefusal(BotClanRank, Shaman);
            !refusal.isEmpty()) {
            AppendChatLine(ColorError, refusal);
            // Clearing the list stops both the demotions and the promotions, while the designate
            // and rejoin below still go out.
            shamans.clear();
        }
    }
    for (const QString& name : shamans)
        ChangeRank(name, Grunt);
    // Sent at once, so the designation reaches the server ahead of anything queued and before the
    // rejoin that follows.
    SendAtOnce("/designate " + argument);
    if (Connection)
        Connection->SendRejoin();
    for (const QString& name : shamans)
        ChangeRank(name, Shaman);
}
