#include "platform/Clock.h"

#include <QElapsedTimer>

namespace {

class SystemClock : public IClock {
public:
    SystemClock() { timer_.start(); }
    // Offset so that a tick of 0 never occurs; 0 means "never" to the callers.
    qint64 TickCount() const override { return timer_.elapsed() + 1000; }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer timer_;
};

IClock* installed = nullptr;

} // namespace

IClock& Clock() {
    static SystemClock system;
    return installed ? *installed : system;
}

void SetClock(IClock* clock) {
    installed = clock;
}
