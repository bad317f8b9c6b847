#include "ui/main/Wiring.h"

#include "channel/ClanList.h"
#include "channel/ClanPane.h"
#include "channel/MessageEvents.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresenceEvents.h"
#include "channel/PresencePane.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/SettingSweeps.h"
#include "commands/ChannelCommands.h"
#include "commands/CommandDispatcher.h"
#include "connection/ChatEvent.h"
#include "connection/ClanEvents.h"
#include "connection/ConnectionDriver.h"
#include "connection/ConnectionGlobals.h"
#include "core/ChatLine.h"
#include "core/SettingsActions.h"
#include "platform/Prompts.h"
#include "ui/main/SendBoxRoutes.h"

// Hooks that wait for the code that fills them, each to be installed here when it comes:
//   SetChannelPane                       the channel pane's recolouring by rank (WireWindow)
//   SetBannedListChanged                 the banned-list window
//   clsConnection::RequestOwnAccountData the account-data request of the user-data handling

namespace {

void InstallChatEventHandlers() {
    ChatEventHandlers& hooks = ChatEventHooks();
    auto presence = [](void (*handler)(const QString&, qint32, quint32, const QString&)) {
        return [handler](const QString& user, qint32 ping, qint32 flags, const QString& stats) {
            handler(user, ping, quint32(flags), stats);
        };
    };
    auto message = [](void (*handler)(const QString&, const QString&, qint32, quint32)) {
        return [handler](const QString& user, const QString& text, qint32 ping, qint32 flags) {
            handler(user, text, ping, quint32(flags));
        };
    };
    hooks.EventShowUser = presence(EventShowUser);
    hooks.EventJoin = presence(EventJoin);
    hooks.EventUserFlags = presence(EventUserFlags);
    hooks.EventLeave = EventLeave;
    hooks.EventChannel = EventChannel;
    hooks.EventWhisper = message(EventWhisper);
    hooks.EventTalk = message(EventTalk);
    hooks.EventWhisperSent = message(EventWhisperSent);
    hooks.EventEmote = message(EventEmote);
    hooks.EventInfo = EventInfo;
    hooks.EventError = EventError;
}

// The clan messages that keep the member list. The clan windows' hooks are the creator's and
// the invitation windows' own.
void InstallClanMemberList() {
    ClanEventHandlers& hooks = ClanEventHooks();
    hooks.MemberList = ReplaceClanMembers;
    hooks.MemberRemoved = RemoveClanMember;
    hooks.MemberStatus = UpdateClanMemberStatus;
    hooks.RemovedFromClan = ClearClanList;
}

// The window whose Rejoin Channel "rejoin" runs, known by its sockets.
const ConnectionDriver* rejoinOwner = nullptr;

void SendToChatServer(const QString& line) {
    if (Connection)
        Connection->Send0x0E(line);
}

} // namespace

void WireLayers(const IQueueSettings& queueSettings) {
    SetQueueSettings(&queueSettings);
    SetQueueLineSender(SendToChatServer);
    InstallSettingSweeps();
    InstallChatEventHandlers();
    InstallClanMemberList();
    // Triggered talk and whispers run as their user.
    SetCommandProcessor(ProcessChatCommand);
}

void WireLayers() {
    static const ProfileQueueSettings profileQueue;
    WireLayers(profileQueue);
}

void UnwireLayers() {
    SetQueueSettings(nullptr);
    SetQueueLineSender(nullptr);
    InstalledSettingsActions() = SettingsActions{};
    ChatEventHooks() = ChatEventHandlers{};
    ClanEventHooks() = ClanEventHandlers{};
    SetCommandProcessor(nullptr);
}

void WireWindow(const WindowParts& parts) {
    WireLayers();
    SetChatWriter(&parts.chatWriter);
    SetPresencePane(&parts.presencePane);
    SetClanPane(&parts.clanPane);
    // The send box's "/" lines run as the console.
    parts.sendRoutes.processCommand = ProcessConsoleLine;
    parts.connector.ClearQueue = ClearQueue;
    SetRejoinChannel(parts.rejoinChannel);
    rejoinOwner = &parts.connector;
    SetQueueLineSender(
        [&connector = parts.connector](const QString& line) { connector.SendChatLine(line); });
}

void UnwireWindow(const WindowParts& parts) {
    if (ChatWriter() == &parts.chatWriter)
        SetChatWriter(nullptr);
    if (PresencePane() == &parts.presencePane)
        SetPresencePane(nullptr);
    if (ClanPane() == &parts.clanPane)
        SetClanPane(nullptr);
    if (rejoinOwner == &parts.connector) {
        SetRejoinChannel(nullptr);
        rejoinOwner = nullptr;
    }
    SetQueueLineSender(SendToChatServer);
}

void WirePrompts(IPrompts& prompts) {
    SetPrompts(&prompts);
}
