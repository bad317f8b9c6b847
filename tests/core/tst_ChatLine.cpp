#include "core/ChatLine.h"
#include "core/Version.h"

#include <QTest>

class tst_ChatLine : public QObject {
    Q_OBJECT
private slots:
    void removesColorCodes_data();
    void removesColorCodes();
    void convertsPaletteToRgb();
    void versionText();
};

static QString A() {
    return QString(QChar(0x00C1));
}
static QString Y() {
    return QString(QChar(0x00FF));
}

void tst_ChatLine::removesColorCodes_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "hello"
                           << "hello";
    QTest::newRow("two-char code") << A() + "Whi"
                                   << "hi";
    QTest::newRow("every two-char code")
        << A() + "P" + A() + "W" + A() + "Q" + A() + "R" + A() + "S" + A() + "T" + A() + "U" + A() +
               "V" + A() + "Y" + A() + "[x"
        << "x";
    QTest::newRow("name with yc1") << Y() + "c1Diablo"
                                   << "Diablo";
    QTest::newRow("yc colon and letters") << Y() + "c:a" + Y() + "cBb" + Y() + "cIc" + Y() + "cUd"
                                          << "abcd";
    QTest::newRow("yc not a code") << Y() + "cZ" << Y() + "cZ";
    QTest::newRow("lone A-acute kept") << A() + "x" << A() + "x";
    QTest::newRow("NUL removed") << QString("a") + QChar(0) + "b"
                                 << "ab";
    // One pass per code: removing the inner code leaves a code that is not removed again.
    QTest::newRow("formed after removal") << A() + A() + "PP" << A() + "P";
    QTest::newRow("later code forms earlier one") << A() + Y() + "c1P" << A() + "P";
    QTest::newRow("NUL joins a code") << Y() + "c" + QChar(0) + "1x" << Y() + "c1x";
}

void tst_ChatLine::removesColorCodes() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(RemoveColorCodes(input), expected);
}

void tst_ChatLine::convertsPaletteToRgb() {
    const Rgb red = ToRgb(ColorError);
    QCOMPARE(red.red, 255);
    QCOMPARE(red.blue, 0);
    const Rgb cyan = ToRgb(ColorHighlight); // 0xFFFF00: blue and green
    QCOMPARE(cyan.red, 0);
    QCOMPARE(cyan.green, 255);
    QCOMPARE(cyan.blue, 255);
    const Rgb magenta = ToRgb(ColorUserPrefix);
    QCOMPARE(magenta.green, 0);
    QCOMPARE(magenta.red, 255);
}

void tst_ChatLine::versionText() {
    QCOMPARE(GetVersionString(true), QString("0.08.0543"));
    QCOMPARE(GetVersionString(false), QString("0.08"));
}

QTEST_GUILESS_MAIN(tst_ChatLine)
#include "tst_ChatLine.moc"
