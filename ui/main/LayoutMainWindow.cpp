// Lays the main window out: reads where the controls stand, computes the new places in twips
// and applies them.
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "ui/main/Controls.h"
#include "ui/main/frmMain.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>

void frmMain::LayoutMainWindow() {
    if (isMinimized() || layingOut_ || !cmbSend)
        return;
    layingOut_ = true;

    MainWindowState window;
    const QSize outer = OuterSize();
    window.width = PixelsToTwips(outer.width());
    window.height = PixelsToTwips(outer.height());
    window.captionHeight = PixelsToTwips(style()->pixelMetric(QStyle::PM_TitleBarHeight));
    window.listVisible = !Settings || Settings->ListVisible();
    window.searchShown = !lvSearch->isHidden();
    window.picSearchShown = !picSearch->isHidden();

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
    if (result.width != window.width || result.height != window.height)
        SetOuterSizeTwips(result.width, result.height);

    const MainControls& c = result.controls;
    lvUsers->setVisible(c.usersShown);
    Place(rtbMain, c.rtbMain);
    Place(lblSearch, c.lblSearch);
    Place(txtSearch, c.txtSearch);
    Place(lvUsers, c.lvUsers);
    Place(lvSearch, c.lvSearch);
    Place(picSearch, c.picSearch);
    Place(picFail, c.picFail);
    Place(lvClan, c.lvClan);
    Place(cmbSend, c.cmbSend);

    // Start, then end: the newest line comes into view.
    rtbMain->ShowWrittenLines();
    QTextCursor cursor = rtbMain->textCursor();
    cursor.movePosition(QTextCursor::Start);
    rtbMain->setTextCursor(cursor);
    cursor.movePosition(QTextCursor::End);
    rtbMain->setTextCursor(cursor);
    layingOut_ = false;
}
