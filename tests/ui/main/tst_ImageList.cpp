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
    void everyIconDraws();
};

// An icon added as a function is drawn only when first asked for. Indexes start at 1, so "Fixed"
// is 1 and "Drawn" is 2, and 0 and 3 give null icons.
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
    // The copy is made before anything is drawn, so it draws its own icon later, which brings the
    // count to 2.
    const ImageList copy = list;
    QVERIFY(!list.Icon("Drawn").isNull());
    QVERIFY(!list.Icon(2).isNull());
    // Asking by key and then by index draws once, so the drawn icon is cached.
    QCOMPARE(drawn, 1);
    QVERIFY(!copy.Icon(2).isNull());
    QCOMPARE(drawn, 2);
    QVERIFY(list.Icon(3).isNull());
    QVERIFY(list.Icon(0).isNull());
    QVERIFY(!list.Icon(1).isNull());
}

void tst_ImageList::everyIconDraws() {
    const ImageList client = MakeClientIcons();
    const ImageList clan = MakeClanIcons();
    QVERIFY(client.Count() > 20);
    QCOMPARE(clan.Count(), 4);
    // Walks indexes 1 to Count inclusive. The failing icon's key names it in the failure message.
    for (const ImageList* icons : {&client, &clan})
        for (int i = 1; i <= icons->Count(); ++i)
            QVERIFY2(!icons->Icon(i).pixmap(16, 16).isNull(), qPrintable(icons->Key(i)));
}

QTEST_MAIN(tst_ImageList)
#include "tst_ImageList.moc"
