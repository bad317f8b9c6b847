// The locale values the logon tells the server: the country's three-letter abbreviation and
// its name in its own language.
#include "connection/modLocaleInfo.h"

#include <QLocale>
#include <QTest>

class tst_modLocaleInfo : public QObject {
    Q_OBJECT
private slots:
    void countryValues_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("native");
        QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << "USA"
                                       << "United States";
        QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << "DEU"
                                 << "Deutschland";
        QTest::newRow("Brazil") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "BRA"
                                << "Brasil";
        QTest::newRow("no country") << QLocale::c() << ""
                                    << "";
    }
    void countryValues() {
        QFETCH(QLocale, locale);
        QFETCH(QString, abbreviation);
        QFETCH(QString, native);
        QCOMPARE(LocaleString(locale, LOCALE_SABBREVCTRYNAME), abbreviation);
        QCOMPARE(LocaleString(locale, LOCALE_SNATIVECTRYNAME), native);
        QCOMPARE(LocaleString(locale, 99), QString());
    }
};

QTEST_GUILESS_MAIN(tst_modLocaleInfo)
#include "tst_modLocaleInfo.moc"
