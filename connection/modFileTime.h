// Account times of the user data as text: the two halves of a Windows file time (100 ns since
// 1 January 1601, UTC), their calendar fields, and counts of seconds.
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

struct SystemTime {
    int year = 1601;
    int month = 1;     // 1 to 12
    int day = 1;       // 1 to 31
    int dayOfWeek = 1; // 1 Monday to 7 Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const SystemTime&) const = default;
};

// "high low", each half an unsigned 32-bit decimal number; a missing low half is 0. Nothing
// when a half is not such a number.
std::optional<quint64> ParseFileTimeText(const QString& text);
// The calendar fields of a file time, as given (no time zone); nothing for a value above
// 2^63 - 1, which the system cannot convert either.
std::optional<SystemTime> FileTimeToSystemTime(quint64 fileTime);
// "Sat, Jan 3, 2009  1:05 PM": the locale's short weekday and month names, a 12-hour clock.
QString FormatSystemTimeText(const SystemTime& time, const QLocale& locale = QLocale());
// "1 days, 2 hours, 3 minutes."; "Unavailable" for 0.
QString FormatDurationSeconds(qint32 seconds);

// An account time as the server sends it, parsed, converted and formatted; nothing when any
// step fails.
std::optional<QString> FormatAccountTime(const QString& text);
