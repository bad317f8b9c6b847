// A figure of the process's memory from /proc/self/status, in kB (0 when it cannot be read).
#pragma once

#include <QByteArray>
#include <QFile>

inline qint64 StatusKb(const QByteArray& field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ":"))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}
