// The longest turn of the event loop from the moment it is made, in processor time and in wall
// time. The dispatcher signals before it may wait and once it has dispatched, so each stretch
// between two signals is a turn of the loop or less, and its processor time is the turn's own
// work. In wall time a turn runs from the first sign of work after the loop was about to wait
// (the dispatcher awake, or the first event delivered) to the next time it is about to wait, so
// the loop's idle waits are not counted while a turn that waits on something else is.
#pragma once

#include "bench/ThreadCpu.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <algorithm>

class LongestTurn : public QObject {
public:
    LongestTurn() {
        last_ = ThreadCpuMs();
        clock_.start();
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            Mark();
            EndWallTurn();
        });
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
            Mark();
            BeginWallTurn();
        });
        QCoreApplication::instance()->installEventFilter(this);
    }
    double CpuMs() {
        Mark();
        return longest_;
    }
    double WallMs() {
        EndWallTurn();
        return longestWall_;
    }

protected:
    bool eventFilter(QObject*, QEvent*) override {
        BeginWallTurn();
        return false;
    }

private:
    void Mark() {
        const double now = ThreadCpuMs();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    void BeginWallTurn() {
        if (turnStartNs_ < 0)
            turnStartNs_ = clock_.nsecsElapsed();
    }
    void EndWallTurn() {
        if (turnStartNs_ >= 0)
            longestWall_ = std::max(longestWall_, (clock_.nsecsElapsed() - turnStartNs_) / 1e6);
        turnStartNs_ = -1;
    }
    double last_ = 0;
    double longest_ = 0;
    QElapsedTimer clock_;
    qint64 turnStartNs_ = -1; // made as the loop is about to wait
    double longestWall_ = 0;
};
