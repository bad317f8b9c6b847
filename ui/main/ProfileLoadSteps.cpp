// The main window's part in loading a configuration profile: its caption, the menu items
// that need a profile, and its layout. The load itself lives with the lists it fills.
#include "channel/ProfileLoading.h"
#include "core/MenuItems.h"
#include "ui/main/frmMain.h"

#include <QAction>

namespace {

// Shown by every profile load. All but "Edit Configuration", which loads a profile, are hidden
// again while none is loaded.
const char* const ProfileMenuItems[] = {
    "mnuEditClanbans", "mnuEditPhraseBans",  "mnuConfiguration",  "mnuDatabase",
    "mnuViewBanned",   "mnuEditUserProfile", "mnuEditModeration", "mnuEditQueueIntervals"};
const char* const AlwaysShownItem = "mnuConfiguration";

class MainWindowProfileSteps : public IProfileWindow {
public:
    explicit MainWindowProfileSteps(frmMain& window) : window_(window) {}
    void SetCaption(const QString& caption) override { window_.setWindowTitle(caption); }
    void ShowProfileMenuItems() override {
        for (const char* name : ProfileMenuItems)
            MenuItem(name)->setVisible(true);
    }
    void ShowNoProfile() override {
        window_.setWindowTitle(NoProfileCaption());
        for (const char* name : ProfileMenuItems)
            if (qstrcmp(name, AlwaysShownItem) != 0)
                MenuItem(name)->setVisible(false);
    }
    void LayoutMainWindow() override { window_.LayoutMainWindow(); }

private:
    frmMain& window_;
};

} // namespace

std::unique_ptr<IProfileWindow> frmMain::ProfileWindow() {
    return std::make_unique<MainWindowProfileSteps>(*this);
}

// The database a load reads recolours the channel pane once, at the end.
void frmMain::LoadConfigurationProfile(bool Reconnect) {
    MainWindowProfileSteps steps(*this);
    ::LoadConfigurationProfile(Reconnect, steps);
}
