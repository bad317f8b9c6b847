// The program's sense of time: a monotonic millisecond tick and the wall-clock time of day.
// Everything that measures an interval asks the installed clock, so tests move time by hand.
#pragma once

#include <QDateTime>
#include <QtGlobal>

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary fixed start; never goes backwards and never wraps.
    virtual qint64 TickCount() const = 0;
    virtual QDateTime Now() const = 0;
};

// The clock the program runs on; the system clock unless a test installed another.
IClock& Clock();
// Installs a clock (nullptr puts the system clock back). The caller keeps ownership.
void SetClock(IClock* clock);

inline qint64 GetTickCount() {
    return Clock().TickCount();
}

// A clock that only moves when told to.
class ManualClock : public IClock {
public:
    explicit ManualClock(qint64 startTick = 1000000,
                         QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(12, 0, 0)))
        : tick_(startTick), now_(now) {}
    qint64 TickCount() const override { return tick_; }
    QDateTime Now() const override { return now_; }
    void Advance(qint64 ms) {
        tick_ += ms;
        now_ = now_.addMSecs(ms);
    }
    void SetNow(const QDateTime& now) { now_ = now; }

private:
    qint64 tick_;
    QDateTime now_;
};
