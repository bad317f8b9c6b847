/*
 * Handles the server's presence events for the channel. Each user event first forgets a designated
 * heir it names. Listing, joining and flag events then run the user through moderation, unless the
 * user is the bot itself, whose ping, flags and statstring are stored instead. They update the
 * channel user list and the channel pane, and print a line when join and leave display is on.
 * UserRank reads the rank shown and marks its colour as known only while the user database
 * generation is unchanged. Leaving, or losing operator flags, drops the bans that user placed;
 * entering a channel resets users, bans, heir and bot flags.
 */
#include "channel/PresenceEvents.h"

#include "channel/BanList.h"
#include "channel/ChannelUsers.h"
#include "channel/ClientIcons.h"
#include "channel/Moderation.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresencePane.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "core/BotState.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"

namespace {

void ForgetHeirIfNamed(const QString& user) {
    // Compared with SameText, so a heir named in other letter case is forgotten too.
    if (SameText(DesignatedHeir, user))
        DesignatedHeir.clear();
}

ChatLine WithRankPrefix(const QString& rankText, ChatLine line) {
    // An empty rank leaves the line bare; rank "Op" puts "[Op] " in front of the text.
    if (!rankText.isEmpty())
        line.prepend({ColorUserPrefix, "[" + rankText + "] "});
    return line;
}

ChannelUser NewChannelUser(const QString& user, qint32 ping, quint32 flags,
                           const QString& statstring) {
    // Both tick fields start at the same moment; EventLeave measures the stay from JoinTick.
    const qint64 now = GetTickCount();
    return {AccountPartOfName(user), ping, flags, now, now, statstring, user};
}

PaneUser PaneItemFor(const QString& user, qint32 ping, const UserIcons& icons,
                     std::optional<ChatColor> color) {
    return {user, AccountPartOfName(user), icons.client, icons.lag, ping, color};
}

// The user's rank and its colour, which the pane may know as the user's rank colour only while
// the database it was read from is unchanged: the moderation between reading and showing it may
// change the database.
struct UserRank {
    // Entry, rank text, colour and database generation are read together, so Colouring can tell
    // later whether the database changed in between.
    explicit UserRank(const QString& user)
        : entry(FindChannelUserEntry(user)), text(DatabaseUsers()[entry].Rank),
          color(RankColor(text)), database(DatabaseUsers().Generation()) {}
    PaneUser ItemFor(const QString& user, qint32 ping, const UserIcons& icons) const {
        PaneUser item = PaneItemFor(user, ping, icons, color);
        item.rankColouring = Colouring();
        return item;
    }
    // A flags update recolours a rank drawn in colour 0 as a user without a rank, which is not
    // the colour a recolouring gives.
    PaneUser FlagsItemFor(const QString& user, qint32 ping, const UserIcons& icons) const {
        PaneUser item = PaneItemFor(user, ping, icons, color == 0 ? ColorNoRank : color);
        item.rankColouring = color == 0 ? RankColouring::Unknown : Colouring();
        return item;
    }
    RankColouring Colouring() const {
        // A changed generation means the colour may no longer be what a recolouring would give.
        if (DatabaseUsers().Generation() != database)
            return RankColouring::Unknown;
        // Entry index 0 stands for a user without a database entry.
        return entry > 0 ? RankColouring::Entry : RankColouring::NoEntry;
    }
    int entry;
    QString text;
    ChatColor color;
    quint64 database;
};

void AddPaneItem(const PaneUser& item) {
    // Moderators and Blizzard icons go to the top; with no pane installed, only the user list is
    // kept.
    if (IPresencePane* pane = PresencePane())
        pane->AddUser(item, item.clientIcon == IconModerator || item.clientIcon == IconBlizzard);
}

void RemovePaneItem(const QString& fullName) {
    if (IPresencePane* pane = PresencePane())
        pane->RemoveUser(fullName);
}

void StoreBotState(qint32 ping, quint32 flags, const QString& statstring) {
    BotPing = ping;
    BotFlags = qint32(flags);
    BotStatstring = statstring;
}

QString Number(qint64 value) {
    return QString::number(value);
}

} // namespace

void EventShowUser(const QString& user, qint32 ping, quint32 flags, const QString& statstring) {
    // Read before moderation; if moderation changes the database, the item's colouring becomes
    // Unknown.
    const UserRank rank(user);
    const UserIcons icons = GetClientAndLagIcons(ping, flags, statstring);
    ForgetHeirIfNamed(user);
    if (IsBotName(user))
        StoreBotState(ping, flags, statstring);
    else
        ModerateUserEvent(EventIdListed, user, ping, flags, statstring, QString());
    AddChannelUser(NewChannelUser(user, ping, flags, statstring));
    // Removing first keeps the pane from holding two items for a user listed again.
    RemovePaneItem(user);
    AddPaneItem(rank.ItemFor(user, ping, icons));
    if (Settings && Settings->JoinLeave())
        AppendChatLine(WithRankPrefix(
            rank.text, {{ColorSuccess, user + " is here with ping of " + Number(ping) +
                                           " and flags of " + Number(flags) + "."}}));
}

void EventJoin(const QString& user, qint32 ping, quint32 flags, const QString& statstring) {
    const UserRank rank(user);
    const UserIcons icons = GetClientAndLagIcons(ping, flags, statstring);
    ForgetHeirIfNamed(user);
    ModerateUserEvent(EventIdJoined, user, ping, flags, statstring, QString());
    // Only a rank with a greet message whispers it, through the paced queue, which may say it in
    // the channel when whisper-back is off.
    if (const RankDefinition* definition = DefinedRank(rank.text);
        definition && !definition->GreetMessage.isEmpty())
        AddToQueue("/w " + user + " " + definition->GreetMessage);
    AddChannelUser(NewChannelUser(user, ping, flags, statstring));
    // Only this user's own item goes: another character of the same account keeps its item.
    RemovePaneItem(user);
    if (Settings && Settings->JoinLeave())
        AppendChatLine(WithRankPrefix(
            rank.text, {{ColorSuccess, user + " has joined with ping of " + Number(ping) +
                                           " and flags of " + Number(flags) + "."}}));
    AddPaneItem(rank.ItemFor(user, ping, icons));
}

void EventLeave(const QString& user) {
    const int index = FindChannelUserByFullName(user);
    // Copied before RemoveChannelUser, so its flags and join tick stay readable afterwards.
    const ChannelUser leaving = ChannelUsers()[index];
    // Only a user found in the list (index above 0) who held operator flags has their bans
    // dropped.
    if (index > 0 && (quint32(leaving.Flags) & FlagOperator))
        RemoveBansByOperator(leaving.Name);
    ForgetHeirIfNamed(user);
    RemoveChannelUser(user);
    RemovePaneItem(user);
    if (index == 0 || leaving.JoinTick <= 0 || !Settings)
        return;

    const qint64 stayed = GetTickCount() - leaving.JoinTick;
    // A stay that ends in a flood ban prints no leave line.
    if (EndsInFloodBan(user, leaving.Flags, stayed))
        return;
    // With flood filtering, a user who joined at tick 5000 and left at 5600 stayed 600 and is not
    // reported.
    if ((Settings->FilterFlood() && stayed < 1000) || !Settings->JoinLeave())
        return;
    AppendChatLine(WithRankPrefix(RankText(user), {{ColorLeave, user + " has left the channel."}}));
}

void EventUserFlags(const QString& user, qint32 ping, quint32 flags, const QString& statstring) {
    ForgetHeirIfNamed(user);
    if (IsBotName(user))
        StoreBotState(ping, flags, statstring);
    else
        ModerateUserEvent(EventIdFlags, user, ping, flags, statstring, QString());

    // Read after moderation, so the colour shows any change moderation made to the database.
    const UserRank rank(user);
    const UserIcons icons = GetClientAndLagIcons(ping, flags, statstring);
    if (IPresencePane* pane = PresencePane()) {
        // The item is found by its own key, so a second character of the account is left be.
        if (!pane->HasUser(user)) {
            // A user without an item gets one with the pane's default colour.
            AddPaneItem(PaneItemFor(user, ping, icons, std::nullopt));
        } else if (!(flags & FlagOperator)) {
            // A non-operator is updated in place; an operator is removed and added again so it
            // lands at the top.
            pane->UpdateUser(rank.FlagsItemFor(user, ping, icons));
        } else {
            pane->RemoveUser(user);
            pane->AddUser(rank.FlagsItemFor(user, ping, icons), true);
        }
    }

    // Only an entry of exactly that name, case included, takes the new flags.
    const int present = FindChannelUserByFullName(user);
    if (present > 0 && ChannelUsers()[present].FullName == user) {
        ChannelUser& entry = ChannelUsers().At(present);
        const quint32 oldFlags = quint32(entry.Flags);
        // A line is printed only when an operator's flags change; losing the operator bit drops
        // that account's bans.
        if ((oldFlags & FlagOperator) && oldFlags != flags) {
            AppendChatLine(ColorSuccess, user + "'s flags changed from " + Number(oldFlags) +
                                             " to " + Number(flags) + ".");
            if (!(flags & FlagOperator))
                RemoveBansByOperator(AccountPartOfName(user));
        }
        // Stored for any user found, whether the flags changed or not.
        entry.Flags = flags;
        entry.Statstring = statstring;
    }
}

void EventChannel(const QString& channel) {
    // Everything cleared here belongs to the channel being left.
    if (IPresencePane* pane = PresencePane())
        pane->ClearUsers();
    BotFlags = 0;
    CurrentChannel = channel;
    AppendChatLine(ColorHighlight, "Joined Channel: " + channel);
    ClearChannelUsers();
    ClearBannedList();
    DesignatedHeir.clear();
}
