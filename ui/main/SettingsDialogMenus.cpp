// The menu items that open the settings dialogs: the configuration profile editor (modeless,
// one at a time), the queue profile editor and the moderation settings dialog on the page of
// the moderation item chosen (both modal).
#include "channel/ProfileLoading.h"
#include "core/MenuItems.h"
#include "ui/dialogs/frmEditConfig.h"
#include "ui/dialogs/frmEditModeration.h"
#include "ui/dialogs/frmEditQueueProfiles.h"
#include "ui/main/frmMain.h"

#include <QAction>

namespace {

// Each moderation item with the page it opens the moderation dialog on.
const struct {
    const char* item;
    const char* page;
} ModerationPages[] = {
    {"mnuEditModeration", ""},
    {"mnuBanRotation", "Ban Rotation"},
    {"mnuProtectEnabled", "Channel Lockdown"},
    {"mnuClanBanning", "Clan Banning"},
    {"mnuClanSecurity", "Clan Security"},
    {"mnuClientBanning", "Client Banning"},
    {"mnuFloodBanning", "Flood Banning"},
    {"mnuIdleKicking", "Idle Kicking"},
    {"mnuMassloadBanning", "Massload Banning"},
    {"mnuPhraseBanz", "Phrase Banning"},
    {"mnuPingBanning", "Ping Banning"},
    {"mnuBypassSafelist", "Safelist Checking"},
    {"mnuStatsBanning", "Stats Banning"},
};

// The editor owns the window's steps of the loads it starts, for as long as it is open.
class ConfigEditorWindow : public frmEditConfig {
public:
    ConfigEditorWindow(std::unique_ptr<IProfileWindow> steps, QWidget* parent)
        : frmEditConfig(*steps, parent), steps_(std::move(steps)) {}

private:
    std::unique_ptr<IProfileWindow> steps_;
};

void OpenConfigurationEditor(frmMain& window) {
    if (auto* open = window.findChild<frmEditConfig*>("frmEditConfig")) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* editor = new ConfigEditorWindow(window.ProfileWindow(), &window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->Form_Load();
    editor->show();
}

void OpenQueueEditor(frmMain& window) {
    frmEditQueueProfiles editor(&window);
    editor.Form_Load();
    editor.exec();
}

void OpenModerationSettings(frmMain& window, const QString& page) {
    window.ModMode = page;
    frmEditModeration dialog(window.ModMode, &window);
    dialog.exec();
}

} // namespace

void frmMain::ConnectSettingsDialogMenus() {
    connect(MenuItem("mnuConfiguration"), &QAction::triggered, this,
            [this] { OpenConfigurationEditor(*this); });
    connect(MenuItem("mnuEditQueueIntervals"), &QAction::triggered, this,
            [this] { OpenQueueEditor(*this); });
    for (const auto& entry : ModerationPages) {
        const QString page = QString::fromUtf8(entry.page);
        connect(MenuItem(entry.item), &QAction::triggered, this,
                [this, page] { OpenModerationSettings(*this, page); });
    }
}
