/*
 * Computes the main window's layout from the window's state and the controls' current places. The
 * window size is first raised to the minimum, then the visibility flags are set and widths,
 * heights and lefts are derived in twips. Fields that are not set pass through unchanged,
 * including every top except those of the send box, the search pane, the search picture and the
 * failure picture.
 */
#include "ui/main/MainLayout.h"

#include <algorithm>

MainControls DesignedMainControls() {
    MainControls c;
    c.rtbMain = {120, 120, 6615, 4095};
    c.lblSearch = {6840, 150, 555, 195};
    c.txtSearch = {7560, 120, 2055, 285};
    c.lvUsers = {6840, 480, 2775, 3735};
    c.lvSearch = {6840, 480, 2775, 2655};
    c.picSearch = {6840, 3480, 2775, 735};
    c.picFail = {6960, 600, 2535, 615};
    c.lvClan = {6840, 120, 2775, 4095};
    c.cmbSend = {120, 4320, 9495, 315};
    return c;
}

MainLayoutResult ComputeMainLayout(const MainWindowState& window, MainControls c) {
    const int w = std::max(window.width, MinimumWindowWidth);
    const int h = std::max(window.height, MinimumWindowHeight);

    // The user list shows only when no search is shown and the list is turned on; the search box
    // shows with either pane.
    c.usersShown = !window.searchShown && window.listVisible;
    c.searchBoxShown = window.searchShown || c.usersShown;
    // The clan pane stands over the others, and needs their column when they are hidden.
    const bool rightPaneShown = c.searchBoxShown || window.clanShown;

    // At the minimum width of 5000 with the right pane shown, the chat box gets 5000 - (2775 +
    // 360) - 100 = 1765 twips; with the pane hidden it gets 5000 - 240 - 100 = 4660.
    c.rtbMain.width = w - (rightPaneShown ? c.lvUsers.width + 360 : 240) - 100;
    c.cmbSend.width = w - 240 - 100;
    // At the minimum height of 3505, with a caption of 0 and a send box 315 high, the chat box
    // gets 3505 - 255 - 40 - 315 - 500 = 2395 twips.
    c.rtbMain.height = h - 255 - 40 - c.cmbSend.height - 500 - window.captionHeight;
    c.lvUsers.height = c.rtbMain.height - c.txtSearch.height - 80;
    c.cmbSend.top = c.rtbMain.top + c.rtbMain.height + 120;
    c.lvClan.height = c.rtbMain.height;

    c.lvUsers.left = c.rtbMain.left + c.rtbMain.width + 120;
    c.lblSearch.left = c.lvUsers.left;
    c.txtSearch.left = c.lblSearch.left + c.lblSearch.width + 165;
    c.lvSearch.left = c.lvUsers.left;
    c.lvClan.left = c.lvUsers.left;

    // The result pane shrinks by the picture's height plus an 80-twip gap only while picSearch is
    // shown.
    c.lvSearch.height = c.lvUsers.height - (window.picSearchShown ? c.picSearch.height + 80 : 0);
    c.lvSearch.top = c.lvUsers.top;
    c.picSearch.top = c.lvSearch.top + c.lvSearch.height + 80;
    c.picSearch.left = c.lvUsers.left;
    c.picFail.left = c.lvSearch.left + 80;
    // Below the result pane's column header, as far below it as the pane is below the search box.
    c.picFail.top = c.lvSearch.top + window.listHeaderHeight + 120;
    return {w, h, c};
}
