// What the main window hands on to code that is built apart from it: the dialogs its menu
// items open, the profile request of the channel pane's pop-up menu, and the clan requests and
// member list. Each is empty until its code is installed through Wiring.cpp; an empty opener
// or request does nothing, and without a clan side the clan items send nothing and the clan
// export lists no member.
#pragma once

#include <QList>
#include <QString>
#include <functional>

struct ClanRosterEntry {
    QString name;
    int rank = 0; // 0 New Peon to 4 Chieftain
};

// The clan requests of the main window (clan pane pop-up menu and Clan menu) and the member
// list the clan export reads.
class IClanSide {
public:
    virtual ~IClanSide() = default;
    virtual void ChangeRank(const QString& member, int rank) = 0; // message 0x7A
    virtual void RemoveMember(const QString& member) = 0;         // message 0x78
    virtual void ChangeChieftain(const QString& member) = 0;      // message 0x74
    virtual void Disband() = 0;                                   // message 0x73
    virtual void SetMotd(const QString& motd) = 0;                // message 0x7B
    virtual void Invite(const QString& account) = 0;              // message 0x77
    virtual void Leave() = 0;                                     // message 0x78, the bot itself
    // The clan member list in its order.
    virtual QList<ClanRosterEntry> Members() const = 0;
    // "New Peon" ... "Chieftain"; empty for any other rank.
    virtual QString RankName(int rank) const = 0;
};

// The list editors and viewers, opened over the main window; one window of each. Made by the
// window, installed into the hooks below and into the ban events by Wiring.cpp.
class IListDialogs {
public:
    virtual ~IListDialogs() = default;
    virtual void OpenDatabaseEditor() = 0;
    virtual void OpenClanBanEditor() = 0;
    virtual void OpenPhraseBanEditor() = 0;
    virtual void OpenBannedUsersViewer() = 0;
    virtual void OpenRankViewer() = 0; // modal
    // A ban or unban was seen: the banned-users viewer refills when shown with its refresh
    // box ticked.
    virtual void BannedListChanged() = 0;
};

struct WindowHooks {
    // The dialogs; each is called after its item's guard passed.
    std::function<void()> openDatabaseEditor;    // "Edit Database", not modal
    std::function<void()> openClanBanEditor;     // "Edit Clanbans", not modal
    std::function<void()> openPhraseBanEditor;   // "Edit Phrasebans", not modal
    std::function<void()> openBannedUsersViewer; // "View Banned Users", not modal
    std::function<void()> openRankViewer;        // "View Ranks", modal over the main window
    std::function<void()> openBotProfileEditor;  // "Write Your Profile", not modal
    std::function<void()> openClanCreator;       // "Create a New Clan", not modal
    // Asks the server for another user's profile (message 0x26) by account name.
    std::function<void(const QString& account)> requestProfile;
    IClanSide* clan = nullptr; // outlives the main window
};

WindowHooks& InstalledWindowHooks();

// Runs the opener when one is installed.
inline void Open(const std::function<void()>& opener) {
    if (opener)
        opener();
}
