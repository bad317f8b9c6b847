#include "ui/main/ListDialogWindows.h"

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

// An editor closed earlier may still wait for its deletion, hidden.
void ListDialogWindows::ProfileLoaded() {
    for (frmEditDatabase* editor : window_.findChildren<frmEditDatabase*>())
        if (editor->isVisible())
            editor->ProfileLoaded();
    for (BanListEditor* editor : window_.findChildren<BanListEditor*>())
        if (editor->isVisible())
            editor->ProfileLoaded();
}

void ListDialogWindows::BannedListChanged() {
    for (frmViewBanned* viewer : window_.findChildren<frmViewBanned*>())
        viewer->BannedListChanged();
}
