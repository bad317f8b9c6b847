#include "platform/SystemUptime.h"

#include <QElapsedTimer>
#include <QFile>
#include <cmath>

namespace {

// /proc/uptime is one short line; anything longer is not what we expect.
constexpr qint64 ProcUptimeReadLimit = 128;

std::optional<qint64> ReadProcUptime() {
    QFile file(QStringLiteral("/proc/uptime"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseProcUptime(file.read(ProcUptimeReadLimit));
}

class MachineUptime : public ISystemUptime {
public:
    qint64 Milliseconds() const override {
        if (const std::optional<qint64> fromProc = ReadProcUptime())
            return *fromProc;
        // The monotonic clock counts from the system's start where there is no /proc.
        QElapsedTimer sinceReference;
        sinceReference.start();
        return qMax<qint64>(0, sinceReference.msecsSinceReference());
    }
};

ISystemUptime* installed = nullptr;

} // namespace

std::optional<qint64> ParseProcUptime(const QByteArray& text) {
    const QByteArray first = text.trimmed().split(' ').value(0);
    bool ok = false;
    const double seconds = first.toDouble(&ok);
    // Far beyond any machine's uptime, and still well inside a qint64 of milliseconds.
    constexpr double Limit = 1e15;
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > Limit)
        return std::nullopt;
    return qint64(seconds * 1000);
}

ISystemUptime& SystemUptime() {
    static MachineUptime machine;
    return installed ? *installed : machine;
}

void SetSystemUptime(ISystemUptime* uptime) {
    installed = uptime;
}
