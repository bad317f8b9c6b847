#include "ui/main/Wiring.h"

#include "channel/ChannelPane.h"
#include "channel/ChatEvents.h"
#include "channel/ClanList.h"
#include "channel/ClanPane.h"
#include "channel/MessageEvents.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresenceEvents.h"
#include "channel/PresencePane.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/SettingSweeps.h"
#include "commands/CommandDispatcher.h"
#include "connection/ClanEvents.h"
#include "connection/ConnectionDriver.h"
#include "connection/ConnectionGlobals.h"
#include "core/ChatLine.h"
#include "core/SettingsActions.h"
#include "platform/Http.h"
#include "platform/Prompts.h"
#include "ui/main/SendBoxRoutes.h"

// Hooks that wait for the code that fills them, each to be installed here when it comes:
//   SetBannedListChanged                 the banned-list window
//   InstalledWindowHooks() (WindowHooks.h), what the main window's items hand on:
//     .requestProfile                    the user-data handling's 0x26 for another user
//     .clan                              the clan requests and member list (IClanSide)
//     .openDatabaseEditor, .openClanBanEditor, .openPhraseBanEditor,
//     .openBannedUsersViewer, .openRankViewer, .openBotProfileEditor, .openClanCreator
//                                        the later dialogs

namespace {

// The clan messages that keep the member list. The clan windows' hooks are the creator's and
// the invitation windows' own.
void InstallClanMemberList() {
    ClanEventHandlers& hooks = ClanEventHooks();
    hooks.MemberList = ReplaceClanMembers;
    hooks.MemberRemoved = RemoveClanMember;
    hooks.MemberStatus = UpdateClanMemberStatus;
    hooks.RemovedFromClan = ClearClanList;
}

void SendToChatServer(const QString& line) {
    if (Connection)
        Connection->Send0x0E(line);
}

} // namespace

void WireLayers(const IQueueSettings& queueSettings) {
    SetQueueSettings(&queueSettings);
    SetQueueLineSender(SendToChatServer);
    InstallSettingSweeps();
    clsConnection::ChatEventHandler = DispatchChatEvent;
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
    clsConnection::ChatEventHandler = nullptr;
    ClanEventHooks() = ClanEventHandlers{};
    SetCommandProcessor(nullptr);
}

void WireWindow(const WindowParts& parts) {
    WireLayers();
    SetChatWriter(&parts.chatWriter);
    SetPresencePane(&parts.presencePane);
    SetClanPane(&parts.clanPane);
    SetChannelPane(&parts.channelPane);
    // The send box's "/" lines run as the console.
    parts.sendRoutes.processCommand = ProcessConsoleLine;
    parts.connector.ClearQueue = ClearQueue;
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
    if (InstalledChannelPane() == &parts.channelPane)
        SetChannelPane(nullptr);
    SetQueueLineSender(SendToChatServer);
}

void WirePlatform(IPrompts& prompts, IHttp& http) {
    SetPrompts(&prompts);
    SetHttp(&http);
}
