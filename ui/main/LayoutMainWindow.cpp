// Lays the main window out: reads where the controls stand, computes the new places in twips
// and applies them.
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "ui/main/Controls.h"
#include "ui/main/frmMain.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>

void frmMain::LayoutMainWindow() {
    if (isMinimized() || layingOut_ || !cmbSend)
        return;
    KeepMinimumSize(); // a window made larger is laid out again by its resize
    layingOut_ = true;

    MainWindowState window;
    window.captionHeight = PixelsToTwips(style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // The window's own size, menu bar included, with the standard frame around it.
    window.width = PixelsToTwips(width() + 2 * StandardBorderPixels);
    window.height = PixelsToTwips(height() + 2 * StandardBorderPixels) + window.captionHeight;
    window.listVisible = !Settings || Settings->ListVisible();
    window.searchShown = !lvSearch->isHidden();
    window.picSearchShown = !picSearch->isHidden();
    window.clanShown = !lvClan->isHidden();
    // The result pane's header is as high as the channel pane's (the same columns in the same
    // font), and the channel pane's is measured without the bold face.
    window.listHeaderHeight =
        PixelsToTwips(lvUsers->header()->sizeHint().height() + lvSearch->frameWidth());

    MainControls current;
    current.rtbMain = PlaceOf(rtbMain);
    current.lblSearch = PlaceOf(lblSearch);
    current.txtSearch = PlaceOf(txtSearch);
    current.lvUsers = PlaceOf(lvUsers);
    current.lvSearch = PlaceOf(lvSearch);
    current.picSearch = PlaceOf(picSearch);
    current.picFail = PlaceOf(picFail);
    current.lvClan = PlaceOf(lvClan);
    current.cmbSend = PlaceOf(cmbSend);

    const MainLayoutResult result = ComputeMainLayout(window, current);

    const MainControls& c = result.controls;
    lvUsers->setVisible(c.usersShown);
    lblSearch->setVisible(c.searchBoxShown);
    txtSearch->setVisible(c.searchBoxShown);
    Place(rtbMain, c.rtbMain);
    Place(lblSearch, c.lblSearch);
    Place(txtSearch, c.txtSearch);
    Place(lvUsers, c.lvUsers);
    Place(lvSearch, c.lvSearch);
    Place(picSearch, c.picSearch);
    Place(picFail, c.picFail);
    Place(lvClan, c.lvClan);
    Place(cmbSend, c.cmbSend);

    // Start, then end: the newest line comes into view. A profile load lays the window out at
    // its end; its lines are painted with the new layout, after the load's turn.
    rtbMain->ShowWrittenLinesAtNextPaint();
    QTextCursor cursor = rtbMain->textCursor();
    cursor.movePosition(QTextCursor::Start);
    rtbMain->setTextCursor(cursor);
    cursor.movePosition(QTextCursor::End);
    rtbMain->setTextCursor(cursor);
    layingOut_ = false;
}

// The smallest window is measured by its outer size, frame included where it is known.
void frmMain::KeepMinimumSize() {
    const QSize outer = OuterSize();
    const int width = PixelsToTwips(outer.width());
    const int height = PixelsToTwips(outer.height());
    if (width < MinimumWindowWidth || height < MinimumWindowHeight)
        SetOuterSizeTwips(std::max(width, MinimumWindowWidth),
                          std::max(height, MinimumWindowHeight));
}
