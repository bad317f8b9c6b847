// The list views' header measures its height in the font it paints in, not in Qt's bold: the
// views must lay out exactly as with Qt's own header, and keep the header's set-up and its
// section widths for fitting a column to its contents.
#include "ui/dialogs/DialogLook.h"
#include "ui/main/Controls.h"
#include "ui/main/ListHeader.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

class tst_ListHeader : public QObject {
    Q_OBJECT
private slots:
    void measuresAsQtsOwnHeader_data();
    void measuresAsQtsOwnHeader();
};

void tst_ListHeader::measuresAsQtsOwnHeader_data() {
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<bool>("sorting");
    QTest::newRow("the window's font") << "dialog" << false;
    QTest::newRow("the window's font, sorted") << "dialog" << true;
    QTest::newRow("the application's font") << "" << false;
    QTest::newRow("Arial") << "Arial" << false;
    QTest::newRow("a large face") << "DejaVu Serif:20" << true;
}

void tst_ListHeader::measuresAsQtsOwnHeader() {
    QFETCH(QString, fontName);
    QFETCH(bool, sorting);
    QWidget window;
    if (fontName == "dialog")
        SetDialogFont(window);
    else if (!fontName.isEmpty()) {
        QFont font(fontName.section(':', 0, 0));
        font.setPointSize(
            fontName.section(':', 1, 1).toInt() > 0 ? fontName.section(':', 1, 1).toInt() : 9);
        window.setFont(font);
    }
    auto* ours = new QTreeWidget(&window);
    SetUpListView(ours, "ours", {1900, 500}, {"Username", "Ping"});
    auto* qts = new QTreeWidget(&window);
    qts->setHeaderLabels({"Username", "Ping"});
    for (QTreeWidget* view : {ours, qts}) {
        view->setSortingEnabled(sorting);
        view->setGeometry(0, 0, 200, 150);
    }
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QHeaderView* header = ours->header();
    QVERIFY(qobject_cast<ListHeader*>(header));
    QCOMPARE(header->sizeHint().height(), qts->header()->sizeHint().height());
    QCOMPARE(header->height(), qts->header()->height());
    QCOMPARE(ours->viewport()->geometry().top(), qts->viewport()->geometry().top());
    for (int section = 0; section < 2; ++section)
        QCOMPARE(header->sectionSizeHint(section), qts->header()->sectionSizeHint(section));
    QCOMPARE(header->sectionsMovable(), qts->header()->sectionsMovable());
    QCOMPARE(header->isFirstSectionMovable(), qts->header()->isFirstSectionMovable());
    QCOMPARE(header->stretchLastSection(), qts->header()->stretchLastSection());
    QCOMPARE(header->defaultAlignment(), qts->header()->defaultAlignment());
    QCOMPARE(header->highlightSections(), qts->header()->highlightSections());
    QCOMPARE(header->sectionsClickable(), qts->header()->sectionsClickable());
    QCOMPARE(header->isSortIndicatorShown(), qts->header()->isSortIndicatorShown());
    QCOMPARE(header->parentWidget(), ours);
}

QTEST_MAIN(tst_ListHeader)
#include "tst_ListHeader.moc"
