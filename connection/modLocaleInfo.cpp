#include "connection/modLocaleInfo.h"

#include <QLocale>
#include <unicode/uloc.h>

namespace {

// Qt knows only the two-letter code; ICU maps it to the three-letter one ("US" to "USA").
QString ThreeLetterCountryCode(QLocale::Territory territory) {
    const QByteArray localeId = "und_" + QLocale::territoryToCode(territory).toLatin1();
    return QString::fromLatin1(uloc_getISO3Country(localeId.constData()));
}

} // namespace

QString LocaleString(const QLocale& locale, int type) {
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    switch (type) {
    case LOCALE_SABBREVCTRYNAME:
        return ThreeLetterCountryCode(locale.territory());
    case LOCALE_SNATIVECTRYNAME:
        return locale.nativeTerritoryName();
    default:
        return {};
    }
}

QString GetUserLocaleString(int type) {
    return LocaleString(QLocale::system(), type);
}
