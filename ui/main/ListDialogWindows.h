// The list editors and viewers the main window's items open, made over the window: one
// window of each, brought forward when it is open already.
#pragma once

#include "ui/main/WindowHooks.h"

class QWidget;

class ListDialogWindows : public IListDialogs {
public:
    explicit ListDialogWindows(QWidget& window) : window_(window) {}

    void OpenDatabaseEditor() override;
    void OpenClanBanEditor() override;
    void OpenPhraseBanEditor() override;
    void OpenBannedUsersViewer() override;
    void OpenRankViewer() override;
    void BannedListChanged() override;
    // Another profile (or the same one again) was loaded: each open list editor shows the
    // loaded profile's list, or closes when none is loaded.
    void ProfileLoaded();

private:
    QWidget& window_;
};
