#include "platform/Clock.h"

#include <QElapsedTimer>

namespace {

class SystemClock : public IClock {
public:
    SystemClock() { timer_.start(); }
    // Offset so that a tick of 0 never occurs; 0 means "never" to the callers.
    qint64 TickCount() const override { return timer_.elapsed() + 1000; }
    // The local time takes a look at the time-zone rules (a file) at every conversion; within
    // one millisecond the answer stays the same, and the chat window asks for every line.
    QDateTime Now() const override {
        thread_local qint64 lastMs = -1;
        thread_local QDateTime last;
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        if (ms != lastMs) {
            last = QDateTime::fromMSecsSinceEpoch(ms);
            lastMs = ms;
        }
        return last;
    }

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
