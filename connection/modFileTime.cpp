#include "connection/modFileTime.h"

#include <QDate>
#include <QStringList>

namespace {

constexpr quint64 TicksPerSecond = 10000000;
constexpr quint64 SecondsPerDay = 86400;

std::optional<quint32> UnsignedHalf(const QString& text) {
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return quint32(value);
}

} // namespace

std::optional<quint64> ParseFileTimeText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    const std::optional<quint32> high = UnsignedHalf(parts.value(0));
    const std::optional<quint32> low =
        parts.size() > 1 ? UnsignedHalf(parts[1]) : std::optional<quint32>(0);
    if (!high || !low)
        return std::nullopt;
    return (quint64(*high) << 32) | *low;
}

std::optional<SystemTime> FileTimeToSystemTime(quint64 fileTime) {
    if (fileTime > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    const quint64 seconds = fileTime / TicksPerSecond;
    const QDate date = QDate(1601, 1, 1).addDays(qint64(seconds / SecondsPerDay));
    if (!date.isValid())
        return std::nullopt;
    const int inDay = int(seconds % SecondsPerDay);
    return SystemTime{date.year(),  date.month(),    date.day(), date.dayOfWeek(),
                      inDay / 3600, inDay / 60 % 60, inDay % 60};
}

QString FormatSystemTimeText(const SystemTime& time, const QLocale& locale) {
    // Midnight is 12 AM and noon 12 PM.
    const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
    const QString half = time.hour < 12 ? "AM" : "PM";
    return locale.dayName(time.dayOfWeek, QLocale::ShortFormat) + ", " +
           locale.monthName(time.month, QLocale::ShortFormat) + " " + QString::number(time.day) +
           ", " + QString::number(time.year) + "  " + QString::number(hour) + ":" +
           QString::number(time.minute).rightJustified(2, '0') + " " + half;
}

QString FormatDurationSeconds(qint32 seconds) {
    if (seconds == 0)
        return "Unavailable";
    const qint32 days = seconds / 86400;
    const qint32 hours = seconds % 86400 / 3600;
    const qint32 minutes = seconds % 3600 / 60;
    return QString::number(days) + " days, " + QString::number(hours) + " hours, " +
           QString::number(minutes) + " minutes.";
}

std::optional<QString> FormatAccountTime(const QString& text) {
    const std::optional<quint64> fileTime = ParseFileTimeText(text);
    if (!fileTime)
        return std::nullopt;
    const std::optional<SystemTime> time = FileTimeToSystemTime(*fileTime);
    if (!time)
        return std::nullopt;
    return FormatSystemTimeText(*time);
}
