#include "ui/main/Wiring.h"

#include "channel/ChannelPane.h"
#include "channel/ChatEvents.h"
#include "channel/ClanList.h"
#include "channel/ClanPane.h"
#include "channel/MessageEvents.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresenceEvents.h"
#include "channel/PresencePane.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/SettingSweeps.h"
#include "commands/ChannelCommands.h"
#include "commands/CommandDispatcher.h"
#include "commands/WindowControl.h"
#include "connection/ClanEvents.h"
#include "connection/ConnectionDriver.h"
#include "connection/ConnectionGlobals.h"
#include "core/ChatLine.h"
#include "core/ClanMember.h"
#include "core/SettingsActions.h"
#include "platform/Http.h"
#include "platform/Prompts.h"
#include "ui/main/SendBoxRoutes.h"
#include "ui/main/WindowDialogs.h"
#include "ui/main/WindowHooks.h"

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

// The main window's clan requests go to the current chat-server connection, which checks
// the bot's rank and prints its own lines; without a connection nothing is sent.
class ConnectionClanSide : public IClanSide {
public:
    void ChangeRank(const QString& member, int rank) override {
        if (Connection)
            Connection->Send0x7A(member, quint8(rank));
    }
    void RemoveMember(const QString& member) override {
        if (Connection)
            Connection->Send0x78(member);
    }
    void ChangeChieftain(const QString& member) override {
        if (Connection)
            Connection->Send0x74(member);
    }
    void Disband() override {
        if (Connection)
            Connection->Send0x73();
    }
    void SetMotd(const QString& motd) override {
        if (Connection)
            Connection->Send0x7B(motd);
    }
    void Invite(const QString& account) override {
        if (Connection)
            Connection->Send0x77(account);
    }
    void Leave() override {
        if (Connection)
            Connection->Send0x78_Leave();
    }
    QList<ClanRosterEntry> Members() const override {
        QList<ClanRosterEntry> members;
        for (int i = 1; i <= ClanList().Count(); ++i)
            members.append({ClanList()[i].Name, ClanList()[i].Rank});
        return members;
    }
    QString RankName(int rank) const override { return GetClanRankName(rank); }
};

// What the window's items hand on that needs no window: the profile request and the clan.
void InstallWindowRequests() {
    static ConnectionClanSide clan;
    WindowHooks& hooks = InstalledWindowHooks();
    hooks.clan = &clan;
    hooks.requestProfile = [](const QString& account) {
        if (Connection)
            Connection->Send0x26(false, account);
    };
}
// The window whose Rejoin Channel "rejoin" runs, known by its sockets.
const ConnectionDriver* rejoinOwner = nullptr;

// The window whose dialogs are installed; its hooks go with it.
IWindowDialogs* wiredDialogs = nullptr;

// The clan creator, the invitation windows and the bot profile editor: their openers, and the
// clan replies and invitations that they show.
void InstallDialogs(IWindowDialogs& dialogs) {
    wiredDialogs = &dialogs;
    WindowHooks& hooks = InstalledWindowHooks();
    hooks.openClanCreator = [&dialogs] { dialogs.OpenClanCreator(); };
    hooks.openBotProfileEditor = [&dialogs] {
        // From the editor's first opening on, the bot's own profile goes to the editor and is
        // not printed.
        clsConnection::FillBotProfileEditor =
            [&dialogs](const QString& sex, const QString& location, const QString& description) {
                dialogs.ShowBotProfile(sex, location, description);
            };
        dialogs.OpenBotProfileEditor();
    };
    ClanEventHandlers& clan = ClanEventHooks();
    clan.AvailabilityChecked = [&dialogs](const ClanCreatorReply& reply) {
        dialogs.ShowClanAvailability(reply);
    };
    clan.InvitationsAnswered = [&dialogs](const ClanCreatorReply& reply) {
        dialogs.ShowClanInvitations(reply);
    };
    clan.Invited = [&dialogs](const ClanInvitation& invitation) {
        dialogs.ShowClanInvitation(invitation);
    };
}

void UninstallDialogs(const IWindowDialogs& dialogs) {
    if (wiredDialogs != &dialogs)
        return;
    wiredDialogs = nullptr;
    WindowHooks& hooks = InstalledWindowHooks();
    hooks.openClanCreator = nullptr;
    hooks.openBotProfileEditor = nullptr;
    clsConnection::FillBotProfileEditor = nullptr;
    ClanEventHandlers& clan = ClanEventHooks();
    clan.AvailabilityChecked = nullptr;
    clan.InvitationsAnswered = nullptr;
    clan.Invited = nullptr;
}

// The list dialogs of the window whose openers are installed, so that a window going away
// takes out only its own.
IListDialogs* installedListDialogs = nullptr;

// The menu items' openers of the list editors and viewers, and the ban events' refill of the
// banned-users viewer.
void InstallListDialogs(IListDialogs& dialogs) {
    installedListDialogs = &dialogs;
    WindowHooks& hooks = InstalledWindowHooks();
    hooks.openDatabaseEditor = [&dialogs] { dialogs.OpenDatabaseEditor(); };
    hooks.openClanBanEditor = [&dialogs] { dialogs.OpenClanBanEditor(); };
    hooks.openPhraseBanEditor = [&dialogs] { dialogs.OpenPhraseBanEditor(); };
    hooks.openBannedUsersViewer = [&dialogs] { dialogs.OpenBannedUsersViewer(); };
    hooks.openRankViewer = [&dialogs] { dialogs.OpenRankViewer(); };
    SetBannedListChanged([&dialogs] { dialogs.BannedListChanged(); });
}

void UninstallListDialogs(IListDialogs& dialogs) {
    if (installedListDialogs != &dialogs)
        return;
    installedListDialogs = nullptr;
    WindowHooks& hooks = InstalledWindowHooks();
    for (auto opener : {&WindowHooks::openDatabaseEditor, &WindowHooks::openClanBanEditor,
                        &WindowHooks::openPhraseBanEditor, &WindowHooks::openBannedUsersViewer,
                        &WindowHooks::openRankViewer})
        hooks.*opener = nullptr;
    SetBannedListChanged(nullptr);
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
    InstallWindowRequests();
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
    InstalledWindowHooks() = WindowHooks{};
    clsConnection::FillBotProfileEditor = nullptr;
    wiredDialogs = nullptr;
    installedListDialogs = nullptr;
    SetBannedListChanged(nullptr);
}

void WireWindow(const WindowParts& parts) {
    WireLayers();
    SetChatWriter(&parts.chatWriter);
    SetPresencePane(&parts.presencePane);
    SetClanPane(&parts.clanPane);
    SetChannelPane(&parts.channelPane);
    // The send box's "/" lines run as the console.
    parts.sendRoutes.processCommand = ProcessConsoleLine;
    // A listing asked for over the old connection, or pumped out while there was none, never
    // comes on the new one.
    parts.connector.ClearQueue = [] {
        ClearQueue();
        DisarmSweep();
    };
    SetMainWindowControl(&parts.mainWindow);
    SetTrayControl(&parts.tray);
    SetRejoinChannel(parts.rejoinChannel);
    rejoinOwner = &parts.connector;
    SetQueueLineSender(
        [&connector = parts.connector](const QString& line) { connector.SendChatLine(line); });
    InstallDialogs(parts.dialogs);
    InstallListDialogs(parts.listDialogs);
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
    if (InstalledMainWindowControl() == &parts.mainWindow)
        SetMainWindowControl(nullptr);
    if (InstalledTrayControl() == &parts.tray)
        SetTrayControl(nullptr);
    if (rejoinOwner == &parts.connector) {
        SetRejoinChannel(nullptr);
        rejoinOwner = nullptr;
    }
    UninstallDialogs(parts.dialogs);
    UninstallListDialogs(parts.listDialogs);
    SetQueueLineSender(SendToChatServer);
}

void WirePlatform(IPrompts& prompts, IHttp& http) {
    SetPrompts(&prompts);
    SetHttp(&http);
}
