#include "channel/AddedTime.h"

#include "platform/Clock.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
// The long time format with seconds, but without the time zone that Qt adds to it.
QString TimeFormat(const QLocale& locale) {
    static const QRegularExpression zone("\\s*t+\\s*");
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}
} // namespace

QString DateTimeText(const QDateTime& when) {
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + ", " +
           locale.toString(when.time(), TimeFormat(locale));
}

QString CurrentDateTimeText() {
    return DateTimeText(Clock().Now());
}
