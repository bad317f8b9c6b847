#include "ui/main/Wiring.h"

#include "channel/ChannelPane.h"
#include "channel/MessageEvents.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresenceEvents.h"
#include "channel/PresencePane.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/SettingSweeps.h"
#include "connection/ChatEvent.h"
#include "connection/ConnectionDriver.h"
#include "connection/ConnectionGlobals.h"
#include "core/ChatLine.h"
#include "core/SettingsActions.h"
#include "platform/Prompts.h"

// Hooks that wait for the code that fills them, each to be installed here when it comes:
//   SetCommandProcessor and the send     the command processor (WindowParts then carries
//     box's SendRoutes().processCommand  the send box's routes)
//   SetBannedListChanged                 the banned-list window
//   clsConnection::RequestOwnAccountData the account-data request of the user-data handling
//   InstalledWindowHooks() (WindowHooks.h), what the main window's items hand on:
//     .requestProfile                    the user-data handling's 0x26 for another user
//     .clan                              the clan requests and member list (IClanSide)
//     .openDatabaseEditor, .openClanBanEditor, .openPhraseBanEditor,
//     .openBannedUsersViewer, .openRankViewer, .openBotProfileEditor, .openClanCreator
//                                        the later dialogs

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
    InstallChatEventHandlers();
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
}

void WireWindow(const WindowParts& parts) {
    WireLayers();
    SetChatWriter(&parts.chatWriter);
    SetPresencePane(&parts.presencePane);
    SetChannelPane(&parts.channelPane);
    parts.connector.ClearQueue = ClearQueue;
}

void UnwireWindow(const WindowParts& parts) {
    if (ChatWriter() == &parts.chatWriter)
        SetChatWriter(nullptr);
    if (PresencePane() == &parts.presencePane)
        SetPresencePane(nullptr);
    if (InstalledChannelPane() == &parts.channelPane)
        SetChannelPane(nullptr);
}

void WirePrompts(IPrompts& prompts) {
    SetPrompts(&prompts);
}
