// The window's list views look and lay out exactly as Qt's own: the channel pane's header,
// which measures its height in the font it paints in rather than in bold, and a list view set
// up while hidden, which is not laid out again for each column width.
#include "ui/dialogs/DialogLook.h"
#include "ui/main/Controls.h"
#include "ui/main/ListHeader.h"

#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QTreeWidget>

// The test class: one data-driven slot builds a view with the project's helpers and a second view
// configured by hand through Qt's own calls, then requires the two to match.
class tst_ListHeader : public QObject {
    Q_OBJECT
private slots:
    void looksAndMeasuresAsQtsOwn_data();
    void looksAndMeasuresAsQtsOwn();
};

namespace {

// Both views get these captions, so any difference between them comes from the header or the
// set-up and not from the text.
const QStringList Headings{"Username", "Ping"};
// Column widths in twips. The hand-made view converts each one with TwipsToPixels, so the section
// sizes compared later should come out equal.
const QList<int> ColumnTwips{1900, 500};

// Both views get the same two rows. Each item is created with the view as its parent, so the view
// owns it and no delete is needed.
void Fill(QTreeWidget* view) {
    new QTreeWidgetItem(view, {"Alice", "120"});
    new QTreeWidgetItem(view, {"Bob", "-1"});
}

} // namespace

// Each row picks a font, whether sorting is on, whether our view gets the ListHeader, and whether
// both views stay hidden until after the window has been shown.
void tst_ListHeader::looksAndMeasuresAsQtsOwn_data() {
    QTest::addColumn<QString>("family"); // "dialog": the window's font; empty: the application's
    // Read only when a named family is given. The 0 in the "dialog" and empty-family rows is never
    // used.
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("sorting");
    QTest::addColumn<bool>("listHeader");
    QTest::addColumn<bool>("shownLater");
    QTest::newRow("the window's font") << "dialog" << 0 << false << true << false;
    QTest::newRow("the window's font, shown later") << "dialog" << 0 << false << true << true;
    QTest::newRow("the window's font, sorted") << "dialog" << 0 << true << true << false;
    QTest::newRow("Qt's header, shown later") << "dialog" << 0 << false << false << true;
    QTest::newRow("the application's font") << "" << 0 << false << true << false;
    QTest::newRow("Arial") << "Arial" << 9 << false << true << true;
    QTest::newRow("a large serif face, sorted") << "DejaVu Serif" << 20 << true << true << false;
}

void tst_ListHeader::looksAndMeasuresAsQtsOwn() {
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(bool, sorting);
    QFETCH(bool, listHeader);
    QFETCH(bool, shownLater);
    QWidget window;
    // The font goes on the parent window, so both child views inherit the same font. An empty
    // family leaves the application's font in place.
    if (family == "dialog")
        SetDialogFont(window);
    else if (!family.isEmpty())
        window.setFont(QFont(family, points));
    auto* ours = new QTreeWidget(&window);
    if (listHeader)
        UseListHeader(ours);
    SetUpListView(ours, "ours", ColumnTwips, Headings);
    // The hand-made view uses only Qt's own calls, so it stands for what SetUpListView is expected
    // to produce.
    auto* qts = new QTreeWidget(&window);
    qts->setRootIsDecorated(false);
    qts->setUniformRowHeights(true);
    qts->setIconSize(QSize(16, 16));
    qts->setHeaderLabels(Headings);
    for (int column = 0; column < ColumnTwips.size(); ++column)
        qts->setColumnWidth(column, TwipsToPixels(ColumnTwips[column]));
    SetColours(qts, Qt::black, Qt::white);
    for (QTreeWidget* view : {ours, qts}) {
        view->setFocusPolicy(Qt::NoFocus); // neither draws a focused current row
        view->setSortingEnabled(sorting);
        Fill(view);
        view->setGeometry(0, 0, 200, 150);
        // With shownLater, both views are hidden while the window is first shown, so each view
        // gets its first layout from the show() calls below.
        view->setVisible(!shownLater);
    }
    window.resize(400, 300);
    window.show();
    // Waiting for exposure makes the geometries and grabs below reflect a real layout rather than
    // the state before the window was first shown.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (shownLater) {
        ours->show();
        qts->show();
    }

    QHeaderView* header = ours->header();
    QHeaderView* own = qts->header();
    // Our view's header must be a ListHeader exactly when the row asked for one.
    QCOMPARE(bool(qobject_cast<ListHeader*>(header)), listHeader);
    // Both size hints must give the same height, in whichever font the row chose.
    QCOMPARE(header->sizeHint().height(), own->sizeHint().height());
    QCOMPARE(header->geometry(), own->geometry());
    QCOMPARE(ours->viewport()->geometry(), qts->viewport()->geometry());
    for (int section = 0; section < Headings.size(); ++section) {
        QCOMPARE(header->sectionSize(section), own->sectionSize(section));
        QCOMPARE(header->sectionSizeHint(section), own->sectionSizeHint(section));
    }
    QCOMPARE(header->sectionsMovable(), own->sectionsMovable());
    QCOMPARE(header->isFirstSectionMovable(), own->isFirstSectionMovable());
    QCOMPARE(header->stretchLastSection(), own->stretchLastSection());
    QCOMPARE(header->defaultAlignment(), own->defaultAlignment());
    QCOMPARE(header->highlightSections(), own->highlightSections());
    QCOMPARE(header->sectionsClickable(), own->sectionsClickable());
    QCOMPARE(header->isSortIndicatorShown(), own->isSortIndicatorShown());
    // The final check compares every pixel of the two views, headers included.
    QCOMPARE(ours->grab().toImage(), qts->grab().toImage());
}

QTEST_MAIN(tst_ListHeader)
#include "tst_ListHeader.moc"
