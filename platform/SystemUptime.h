// How long the machine has been running, as the system counts it. The program's own tick
// counts from the program's start, so it cannot tell this; tests install a fixed figure.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class ISystemUptime {
public:
    virtual ~ISystemUptime() = default;
    // Milliseconds since the system started.
    virtual qint64 Milliseconds() const = 0;
};

// The system's figure unless a test installed another.
ISystemUptime& SystemUptime();
// Installs a source (nullptr puts the system's back). The caller keeps ownership.
void SetSystemUptime(ISystemUptime* uptime);

// Reads the first figure of the text of /proc/uptime ("seconds.fraction idle..."); nothing
// when the text does not start with a finite, non-negative number of seconds.
std::optional<qint64> ParseProcUptime(const QByteArray& text);
