// Where the main window's controls go for a given window size, computed in twips.
#pragma once

#include "ui/dialogs/Twips.h"

constexpr int MinimumWindowWidth = 5000;
constexpr int MinimumWindowHeight = 3505;

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect&) const = default;
};

// The controls that the layout places; anything it does not set keeps its value.
struct MainControls {
    TwipRect rtbMain, lblSearch, txtSearch, lvUsers, lvSearch, picSearch, picFail, lvClan, cmbSend;
    bool usersShown = true;
    // The search label and box go with the panes they filter.
    bool searchBoxShown = true;
    bool operator==(const MainControls&) const = default;
};

// The window's place and sizes as they stand when laid out: outer size including border, caption
// and menu bar (the window's own area with the standard frame below around it); the caption
// height in twips; which of the right-hand panes are shown; the height of the result pane's
// column header.
struct MainWindowState {
    int width = 0, height = 0;
    int captionHeight = 0;
    bool listVisible = true;
    bool searchShown = false;
    bool picSearchShown = false;
    bool clanShown = false;
    int listHeaderHeight = 0;
};

// The frame the layout counts around the window's own area, in pixels: the caption and a border
// of this width on every side. Window managers draw frames of their own, and one is not known
// while the window is unmapped, so the layout never reads the real one.
constexpr int StandardBorderPixels = 4;

// The controls before the first layout, as the window is designed.
MainControls DesignedMainControls();

struct MainLayoutResult {
    int width = 0, height = 0; // the window's size after the minimum was applied
    MainControls controls;
};

MainLayoutResult ComputeMainLayout(const MainWindowState& window, MainControls controls);
