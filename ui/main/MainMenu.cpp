/*
 * Builds the main window's menu bar from static tables of menus and items. Each item is a shared
 * action fetched by name through MenuItem and reparented to the window, then given its caption and
 * shortcut and hidden or disabled by its flags. A menu is itself such an action carrying a QMenu.
 * The mnuExport entry in a table is replaced by the ExportMenu submenu, which is built the same
 * way. Each call to BuildMainMenu appends every menu to the bar again.
 */
#include "ui/main/MainMenu.h"

#include "core/MenuItems.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The flags are bits that combine with |, as Tick | HiddenForGood does on the spam filter item.
enum ItemFlag : unsigned {
    Plain = 0,
    Tick = 1,          // the tick follows a setting
    UntilProfile = 2,  // hidden until a profile load shows it
    HiddenForGood = 4, // hidden and disabled, never shown
};

struct Item {
    // The defaults let a table entry give only a name and a caption; Separator sets nothing but a
    // null name.
    const char* name; // nullptr: a separator
    const char* caption = "";
    const char* shortcut = "";
    unsigned flags = Plain;
};

struct Menu {
    const char* name;
    const char* caption;
    std::initializer_list<Item> items;
};

const Item Separator{nullptr};

// What a click on an item does arrives with the menu-bar handlers and the connection; until
// then a click changes nothing, not even a tick.
const Menu MenuBar[] = {
    {"mnuConnection",
     "&Bot",
     {
         {"mnuConnect", "Connect", "F2"},
         {"mnuReconnect", "Reconnect", "F3"},
         {"mnuDisconnect", "Disconnect"},
         Separator,
         {"mnuEditClanbans", "Edit Clanbans", "Ctrl+A", UntilProfile},
         {"mnuConfiguration", "Edit Configuration", "Ctrl+O"},
         {"mnuDatabase", "Edit Database", "Ctrl+D", UntilProfile},
         {"mnuOpenDBCfg", "Edit Database Config.ini"},
         {"mnuEditModeration", "Edit Moderation Settings", "Ctrl+M", UntilProfile},
         {"mnuEditPhraseBans", "Edit Phrasebans", "Ctrl+P", UntilProfile},
         {"mnuEditQueueIntervals", "Edit Queue Profiles", "Ctrl+Q", UntilProfile},
         {"mnuEditUserProfile", "Write Your Profile", "", UntilProfile},
         Separator,
         {"mnuExport", "Export"},
         Separator,
         {"mnuLoadAnotherBot", "Load Another Instance"},
         {"mnuUseLocalHashing", "Use Local Hashing (D2/W3 only)", "", Tick},
     }},
    {"mnuDisplay",
     "&Display",
     {
         {"mnuLockWindow", "Lock Window", "Ctrl+L", Tick},
         Separator,
         {"mnuViewRanks", "View Ranks", "Ctrl+R"},
         Separator,
         {"mnuBotFilterFlood", "Filter Flooding Activity", "", Tick},
         {"mnuBotFilterSpam", "Filter Spamming Activity", "", Tick | HiddenForGood},
         Separator,
         {"mnuDisplayAccount", "Show Account Information", "", Tick},
         {"mnuDisplayNews", "Show Battle.net news", "", Tick},
         {"mnuDisplayNonSafe", "Show Database Users' Events Only", "", Tick},
         {"mnuDisplayJoinLeave", "Show &Join/Leave/Here User Events", "Ctrl+J", Tick},
         {"mnuPlainText", "Show Plain Text", "", Tick},
         {"mnuWhisperBackResponse", "Whisper Back Responses", "", Tick},
         Separator,
         {"mnuDispUserList", "Show User List Pane", "", Tick},
     }},
    {"mnuClan",
     "&Clan",
     {
         {"mnuCreateNewClan", "Create a New Clan"},
         Separator,
         {"mnuShowClanMembers", "Show/Hide Cla&n Members Pane", "Ctrl+N"},
         {"mnuAutoClanManage", "Automatic Clan Management", "", HiddenForGood},
         Separator,
         {"mnuChangeChieftain", "Change Chieftain"},
         {"mnuClanDisband", "Disband the Clan"},
         {"mnuClanEditMotd", "Edit Message of the Day"},
         {"mnuInviteUser", "Invite User to the Clan"},
         {"mnuClanQuit", "Quit the Clan"},
     }},
    {"mnuModeration",
     "&Moderation",
     {
         {"mnuModerationStatus", "Moderation Status", "Ctrl+S"},
         {"mnuRejoinChannel", "Rejoin Channel", "F4"},
         {"mnuViewBanned", "View Banned Users", "Ctrl+B", UntilProfile},
         Separator,
         {"mnuBanRotation", "Ban Rotation", "", Tick},
         {"mnuProtectEnabled", "Channel Lockdown", "", Tick},
         {"mnuClanBanning", "Clan Banning", "", Tick},
         {"mnuClanSecurity", "Clan Security"},
         {"mnuClientBanning", "Client Banning", "", Tick},
         {"mnuFloodBanning", "Flood Banning", "", Tick},
         {"mnuIdleKicking", "Idle Kicking", "", Tick},
         {"mnuMassloadBanning", "Massload Banning", "", Tick},
         {"mnuPhraseBanz", "Phrase Banning", "", Tick},
         {"mnuPingBanning", "Ping Banning", "", Tick},
         {"mnuBypassSafelist", "Safelist Checking", "", Tick},
         {"mnuStatsBanning", "Stats Banning", "", Tick},
     }},
    {"mnuWindow",
     "&Window",
     {
         {"mnuClearWindow", "Clear Window", "Ctrl+W"},
         Separator,
         {"mnuMaxRestore", "Maximize/Restore", "F11"},
         {"mnuMinimize", "Minimize to Tray", "Ctrl+F11"},
         {"mnuOptimizeMemory", "Optimize Memory Usage"},
     }},
    {"mnuHelp",
     "&Help",
     {
         {"mnuAbout", "About", "F1"},
         {"mnuReadMe", "ReadMe"},
     }},
};

// ExportMenu is kept out of MenuBar. FillMenu builds it wherever an item named mnuExport appears,
// so the caption and flags of that item in the Bot table go unused.
const Menu ExportMenu{"mnuExport",
                      "Export",
                      {
                          {"mnuExpChannelList", "Channel List"},
                          {"mnuExpClanMembersList", "Clan Members List"},
                          {"mnuCurrentConfig", "Current Configuration"},
                      }};

QAction* PlaceItem(QMainWindow& window, const Item& item) {
    const QString name = QLatin1String(item.name);
    // MenuItem returns the action shared under this name, and setParent makes the window the
    // action's parent.
    QAction* action = MenuItem(name);
    action->setParent(&window);
    action->setText(QString::fromUtf8(item.caption));
    // An empty shortcut string gives an empty key sequence, which means no shortcut.
    action->setShortcut(QKeySequence(QLatin1String(item.shortcut)));
    if (item.flags & Tick)
        SetMenuTick(name, MenuTick(name)); // checkable from the start, tick kept
    // UntilProfile and HiddenForGood both hide the action, and only HiddenForGood also disables
    // it.
    if (item.flags & (UntilProfile | HiddenForGood))
        action->setVisible(false);
    if (item.flags & HiddenForGood)
        action->setEnabled(false);
    return action;
}

// A menu hangs on the shared action of its name, so the core can enable and disable it.
QAction* PlaceMenu(QMainWindow& window, QWidget* parent, const Menu& menu);

void FillMenu(QMainWindow& window, QMenu* qmenu, const Menu& menu) {
    for (const Item& item : menu.items) {
        // A null name is a separator, and the name is compared with ExportMenu's by content
        // through qstrcmp, not by pointer.
        if (!item.name)
            qmenu->addSeparator();
        else if (qstrcmp(item.name, ExportMenu.name) == 0)
            qmenu->addAction(PlaceMenu(window, qmenu, ExportMenu));
        else
            qmenu->addAction(PlaceItem(window, item));
    }
}

QAction* PlaceMenu(QMainWindow& window, QWidget* parent, const Menu& menu) {
    // The QMenu is parented to the bar or to the enclosing menu, and its object name is the menu's
    // name.
    auto* qmenu = new QMenu(QString::fromUtf8(menu.caption), parent);
    qmenu->setObjectName(QLatin1String(menu.name));
    // The menu's own action goes through PlaceItem with Plain flags and an empty shortcut, so it
    // is never hidden or given a tick here.
    QAction* action = PlaceItem(window, {menu.name, menu.caption});
    action->setMenu(qmenu);
    // Recursion goes only one level deep, through ExportMenu, whose items contain no mnuExport.
    FillMenu(window, qmenu, menu);
    return action;
}

} // namespace

void BuildMainMenu(QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    bar->setObjectName("menuBar");
    // Menus are added to the bar in table order.
    for (const Menu& menu : MenuBar)
        bar->addAction(PlaceMenu(window, bar, menu));
}
