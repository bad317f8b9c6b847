// The menu items that switch a setting: each click sets the opposite of the setting's value
// through its setter, which ticks the item and stores the value.
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/ProfileRequired.h"
#include "core/clsSettings.h"
#include "ui/main/MenuCommands.h"
#include "ui/main/SearchPane.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QLineEdit>

namespace {

struct SwitchItem {
    const char* item;
    bool (clsSettings::*get)() const;
    void (clsSettings::*set)(bool);
};

const SwitchItem SwitchItems[] = {
    {"mnuUseLocalHashing", &clsSettings::LocalHashing, &clsSettings::SetLocalHashing},
    {"mnuLockWindow", &clsSettings::LockWindow, &clsSettings::SetLockWindow},
    {"mnuBotFilterFlood", &clsSettings::FilterFlood, &clsSettings::SetFilterFlood},
    {"mnuDisplayAccount", &clsSettings::AccountData, &clsSettings::SetAccountData},
    {"mnuDisplayNews", &clsSettings::News, &clsSettings::SetNews},
    {"mnuDisplayNonSafe", &clsSettings::DisplayNonSafe, &clsSettings::SetDisplayNonSafe},
    {"mnuDisplayJoinLeave", &clsSettings::JoinLeave, &clsSettings::SetJoinLeave},
    {"mnuPlainText", &clsSettings::PlainText, &clsSettings::SetPlainText},
    {"mnuWhisperBackResponse", &clsSettings::WhisperBack, &clsSettings::SetWhisperBack},
    {"mnuDispUserList", &clsSettings::ListVisible, &clsSettings::SetListVisible},
};

// A switch belongs to the loaded profile: without one there is nowhere to keep it, and the
// item keeps its tick.
void Flip(const SwitchItem& item) {
    if (!ProfileLoaded()) {
        const QString caption = MenuItem(item.item)->text().remove('&');
        AppendChatLine(ColorError, NoProfileRefusal("\"" + caption + "\" was not switched"));
        return;
    }
    if (Settings)
        ((*Settings).*item.set)(!((*Settings).*item.get)());
}

// After the switch: a search in the box is shown again, or the search is put away with the
// channel pane.
void ShowUserListPane(frmMain& window) {
    SearchPane& search = window.Search();
    if (Settings && Settings->ListVisible()) {
        if (!search.txtSearch->text().isEmpty())
            search.RunChannelSearch();
    } else {
        search.HideResults();
    }
    window.LayoutMainWindow();
}

} // namespace

void WireDisplaySwitches(frmMain& window) {
    for (const SwitchItem& item : SwitchItems)
        OnClick(window, item.item, [item] { Flip(item); });
    OnClick(window, "mnuDispUserList", [&window] { ShowUserListPane(window); });
}
