// Shows the main window with a small channel for a person (or scripts/look-at-window.sh) to
// look at under a real X server: ranked and unranked users, a search, the menus. Not a test
// that runs by itself; ctest does not run it.
#include "channel/PresenceEvents.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"
#include "ui/main/ChannelPopupMenu.h"
#include "ui/main/WidgetPrompts.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    testsupport::FreshHome home;
    WidgetPrompts prompts;
    SetPrompts(&prompts);
    CreateGlobalInstances();
    Config->SetProfile("Look");
    LoadDatabaseConfig(QCoreApplication::applicationDirPath());
    Settings->SetListVisible(true);
    frmMain window;
    prompts.SetParent(&window);
    window.lvUsers->PopupMenu().SetAddAsCaptions(AddAsMenuCaptions());
    window.setWindowTitle("Quorvanel - look");
    window.resize(700, 450);
    window.show();
    AddDatabaseUser({"Alice", "", "look", "Owner"});
    AddDatabaseUser({"*Bob", "", "look", "Operator"});
    BotFlags = 0x02;
    EventShowUser("Quorvanel", 32, 0x02, "3RAW 1R3W 0 QV");
    EventShowUser("Alice", 120, 0, "PXES 0 0 0 0 0 0 0 0 PXES");
    EventShowUser("Hero*Bob", 350, 0, "PX2D");
    EventShowUser("Carl", -1, 0x10, "RATS 0 0 0");
    EventShowUser("Dave", 600, 0, "NB2W 0 0 0");
    window.AppendChatLine(ColorHighlight, "Joined Channel: Op Quorvanel");
    return app.exec();
}
