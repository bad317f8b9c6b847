/*
 * Opens the list editors and viewers over the main window, each through ShowSingleWindow except
 * the rank viewer. Open editors and viewers are found among the window's children so they can be
 * reloaded or notified. The rank viewer is built on the stack and run modally, a new one for each
 * click.
 */
#include "ui/main/ListDialogWindows.h"

#include "core/Globals.h"
#include "core/clsConfig.h"
#include "ui/dialogs/SingleWindow.h"
#include "ui/dialogs/frmEditClanbans.h"
#include "ui/dialogs/frmEditDatabase.h"
#include "ui/dialogs/frmEditPhrasebans.h"
#include "ui/dialogs/frmViewBanned.h"
#include "ui/dialogs/frmViewRanks.h"

void ListDialogWindows::OpenDatabaseEditor() {
    ShowSingleWindow<frmEditDatabase>(&window_);
}

void ListDialogWindows::OpenClanBanEditor() {
    ShowSingleWindow<frmEditClanbans>(&window_);
}

void ListDialogWindows::OpenPhraseBanEditor() {
    ShowSingleWindow<frmEditPhrasebans>(&window_);
}

void ListDialogWindows::OpenBannedUsersViewer() {
    ShowSingleWindow<frmViewBanned>(&window_);
}

void ListDialogWindows::OpenRankViewer() {
    frmViewRanks viewer(&window_);
    viewer.Form_Load();
    viewer.exec();
}

namespace {

// An editor closed earlier may still wait for its deletion, hidden.
template <class Editor> void ShowLoadedProfile(QWidget& window) {
    for (Editor* editor : window.findChildren<Editor*>()) {
        if (!editor->isVisible())
            continue;
        // An empty profile name closes the editor; otherwise Form_Load refills it from the profile
        // that is now loaded.
        if (Config->Profile().isEmpty())
            editor->close();
        else
            editor->Form_Load();
    }
}

} // namespace

void ListDialogWindows::ProfileLoaded() {
    ShowLoadedProfile<frmEditDatabase>(window_);
    // Only database editors and BanListEditor children are refreshed here; the viewers are left as
    // they are.
    ShowLoadedProfile<BanListEditor>(window_);
}

void ListDialogWindows::BannedListChanged() {
    // Every frmViewBanned child is notified, whether it is visible or not.
    for (frmViewBanned* viewer : window_.findChildren<frmViewBanned*>())
        viewer->BannedListChanged();
}
