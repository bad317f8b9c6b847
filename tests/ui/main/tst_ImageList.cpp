// The icon lists draw each icon when it is first asked for, once, and a list copied before
// that draws its own.
#include "ui/main/ImageList.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QTest>

class tst_ImageList : public QObject {
    Q_OBJECT
private slots:
    void drawsEachIconOnceWhenFirstAsked();
    void clientIconsAllDraw();
};

void tst_ImageList::drawsEachIconOnceWhenFirstAsked() {
    int drawn = 0;
    ImageList list;
    list.Add("Fixed", QIcon(QPixmap(16, 16)));
    list.Add("Drawn", [&drawn] {
        ++drawn;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    });
    QCOMPARE(drawn, 0);
    QCOMPARE(list.IndexOf("Drawn"), 2);
    const ImageList copy = list;
    QVERIFY(!list.Icon("Drawn").isNull());
    QVERIFY(!list.Icon(2).isNull());
    QCOMPARE(drawn, 1);
    QVERIFY(!copy.Icon(2).isNull());
    QCOMPARE(drawn, 2);
    QVERIFY(list.Icon(3).isNull());
    QVERIFY(list.Icon(0).isNull());
    QVERIFY(!list.Icon(1).isNull());
}

void tst_ImageList::clientIconsAllDraw() {
    const ImageList icons = MakeClientIcons();
    QVERIFY(icons.Count() > 20);
    for (int i = 1; i <= icons.Count(); ++i)
        QVERIFY2(!icons.Icon(i).pixmap(16, 16).isNull(), qPrintable(icons.Key(i)));
}

QTEST_MAIN(tst_ImageList)
#include "tst_ImageList.moc"
