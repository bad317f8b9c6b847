// Connects the channel side to the main window and the connection: the pane the presence
// events keep, the queue's settings, the chat-event handlers, the sweeps the settings start
// and the command processor.
#include "channel/MessageEvents.h"
#include "channel/PresenceEvents.h"
#include "channel/PresencePane.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/SettingSweeps.h"
#include "commands/CommandDispatcher.h"
#include "connection/ChatEvent.h"
#include "ui/main/frmMain.h"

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

// Triggered talk and whispers run as their user; the send box's "/" lines as the console.
void InstallCommandProcessor(SendBoxRoutes& routes) {
    SetCommandProcessor(ProcessChatCommand);
    routes.processCommand = ProcessConsoleLine;
}

} // namespace

void frmMain::InstallChannel() {
    static const ProfileQueueSettings queueSettings;
    SetQueueSettings(&queueSettings);
    SetPresencePane(this);
    InstallSettingSweeps();
    InstallChatEventHandlers();
    InstallCommandProcessor(sendRoutes_);
}
