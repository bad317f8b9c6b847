#include "connection/modLocaleInfo.h"

#include <QLocale>

QString GetUserLocaleString(int type) {
    const QLocale locale = QLocale::system();
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    switch (type) {
    case LOCALE_SABBREVCTRYNAME:
        return QLocale::territoryToCode(locale.territory());
    case LOCALE_SNATIVECTRYNAME:
        return locale.nativeTerritoryName();
    default:
        return {};
    }
}
