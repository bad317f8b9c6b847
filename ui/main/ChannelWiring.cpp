// Connects the channel side to the main window and the connection: the panes the presence
// events and the clan member list keep, the queue's settings, the chat-event and clan-message
// handlers and the sweeps the settings start.
#include "channel/ClanList.h"
#include "channel/MessageEvents.h"
#include "channel/PresenceEvents.h"
#include "channel/PresencePane.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/SettingSweeps.h"
#include "connection/ChatEvent.h"
#include "connection/ClanEvents.h"
#include "ui/main/ClanPaneView.h"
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

// The clan pane on lvClan, and the clan messages that keep the member list. The clan windows
// install the creator and invitation hooks themselves.
void InstallClan(QTreeWidget* lvClan, const ImageList& clanIcons) {
    SetClanPane(new ClanPaneView(lvClan, clanIcons));
    ClanEventHandlers& hooks = ClanEventHooks();
    hooks.MemberList = ReplaceClanMembers;
    hooks.MemberRemoved = RemoveClanMember;
    hooks.MemberStatus = UpdateClanMemberStatus;
    hooks.RemovedFromClan = ClearClanList;
}

} // namespace

void frmMain::InstallChannel() {
    static const ProfileQueueSettings queueSettings;
    SetQueueSettings(&queueSettings);
    SetPresencePane(this);
    InstallSettingSweeps();
    InstallChatEventHandlers();
    InstallClan(lvClan, ClanIcons());
}
