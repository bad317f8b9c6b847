// The "added" and "banned" time stamps of list entries: the date and the time in the user's
// formats, joined by ", ".
#pragma once

#include <QDateTime>
#include <QString>

QString DateTimeText(const QDateTime& when);
// DateTimeText of the installed clock's present time.
QString CurrentDateTimeText();
