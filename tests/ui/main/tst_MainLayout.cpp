/*
 * Checks ComputeMainLayout as a pure function: each row gives a window size and three visibility
 * flags to ComputeMainLayout together with DesignedMainControls(), then compares selected geometry
 * against expected numbers. No widgets are created, which is why the test runs without a GUI.
 */
#include "ui/main/MainLayout.h"

#include <QTest>

class tst_MainLayout : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
};

void tst_MainLayout::layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("listVisible");
    QTest::addColumn<bool>("searchShown");
    QTest::addColumn<bool>("picSearchShown");
    // Each expected list follows the order of the comment below. The test builds its actual list
    // from the result in the same order.
    QTest::addColumn<QList<int>>("expected");
    // expected: laid-out width, height, users shown, rtbMain width, rtbMain height, cmbSend
    // width, cmbSend top, lvUsers left, txtSearch left, lvSearch height, picSearch top
    QTest::newRow("design size, channel pane")
        << 9000 << 5500 << true << false << false
        << QList<int>{9000, 5500, 1, 5765, 4105, 8660, 4345, 6005, 6725, 3740, 4300};
    // 9000 − 340 = 8660. With the channel pane off, the chat box takes this width too, matching
    // cmbSend. lvUsers moves to 8900, and txtSearch stays 720 to its right at 9620.
    QTest::newRow("channel pane off, no search: chat and send box take W-340")
        << 9000 << 5500 << false << false << false
        << QList<int>{9000, 5500, 0, 8660, 4105, 8660, 4345, 8900, 9620, 3740, 4300};
    QTest::newRow("search shown hides channel pane but keeps its width")
        << 9000 << 5500 << true << true << false
        << QList<int>{9000, 5500, 0, 5765, 4105, 8660, 4345, 6005, 6725, 3740, 4300};
    // The actions panel takes 815 from the search list: 3740 − 815 = 2925. picSearch moves up by
    // the same amount: 4300 − 815 = 3485.
    QTest::newRow("search with actions panel")
        << 9000 << 5500 << false << true << true
        << QList<int>{9000, 5500, 0, 5765, 4105, 8660, 4345, 6005, 6725, 2925, 3485};
    // 3000 x 2000 is grown to 5000 x 3505. Every height then drops by 5500 − 3505 = 1995 (for
    // example, 4105 becomes 2110), and widths drop by 4000 (5765 becomes 1765).
    QTest::newRow("below the minimum grows to 5000 x 3505")
        << 3000 << 2000 << true << false << false
        << QList<int>{5000, 3505, 1, 1765, 2110, 4660, 2350, 2005, 2725, 1745, 2305};
    QTest::newRow("exactly the minimum")
        << 5000 << 3505 << true << false << false
        << QList<int>{5000, 3505, 1, 1765, 2110, 4660, 2350, 2005, 2725, 1745, 2305};
}

void tst_MainLayout::layout() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, listVisible);
    QFETCH(bool, searchShown);
    QFETCH(bool, picSearchShown);
    QFETCH(QList<int>, expected);

    // The third value is passed as given. The last three values are the row's flags.
    MainWindowState window{width, height, 285, listVisible, searchShown, picSearchShown};
    const MainLayoutResult r = ComputeMainLayout(window, DesignedMainControls());
    const MainControls& c = r.controls;
    const QList<int> actual{r.width,           r.height,         c.usersShown ? 1 : 0,
                            c.rtbMain.width,   c.rtbMain.height, c.cmbSend.width,
                            c.cmbSend.top,     c.lvUsers.left,   c.txtSearch.left,
                            c.lvSearch.height, c.picSearch.top};
    QCOMPARE(actual, expected);
    // The clan pane takes the chat box's height and the channel pane's left edge in every row, so
    // it sits exactly over the channel pane.
    QCOMPARE(c.lvClan.height, c.rtbMain.height);
    QCOMPARE(c.lvClan.left, c.lvUsers.left);
    // The fail picture keeps an 80-twip offset from the search list's left edge.
    QCOMPARE(c.picFail.left, c.lvSearch.left + 80);
}

QTEST_GUILESS_MAIN(tst_MainLayout)
#include "tst_MainLayout.moc"
