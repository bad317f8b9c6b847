// The longest stretch of processor time between two signals of the event dispatcher, from the
// moment it is made: the dispatcher signals before it may wait and once it has dispatched, so
// each stretch is a turn of the loop or less.
#pragma once

#include "bench/ThreadCpu.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <algorithm>

class LongestTurn : public QObject {
public:
    LongestTurn() {
        last_ = ThreadCpuMs();
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &LongestTurn::Mark);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &LongestTurn::Mark);
    }
    double CpuMs() {
        Mark();
        return longest_;
    }

private:
    void Mark() {
        const double now = ThreadCpuMs();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    double last_ = 0;
    double longest_ = 0;
};
