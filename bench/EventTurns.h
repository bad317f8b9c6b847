// Events handed over in the batches that one turn of the connection hands over, with the event
// loop turned after every batch as the program does. A turn is the batch and the loop's work
// after it; the longest turn is what the program stalls for at most.
#pragma once

#include "bench/ThreadCpu.h"
#include "connection/ConnectionDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>

struct Turns {
    double totalMs = 0;
    double longestMs = 0;
    double cpuMs = 0;
    double longestCpuMs = 0;
    void Add(double ms, double cpu) {
        totalMs += ms;
        longestMs = std::max(longestMs, ms);
        cpuMs += cpu;
        longestCpuMs = std::max(longestCpuMs, cpu);
    }
};

inline void TimedTurn(Turns& turns, const std::function<void()>& work) {
    QElapsedTimer turn;
    turn.start();
    const double cpu = ThreadCpuMs();
    work();
    QApplication::processEvents();
    turns.Add(turn.nsecsElapsed() / 1e6, ThreadCpuMs() - cpu);
}

// One event after another, `FramesPerTurn` to a turn of the event loop.
inline Turns DispatchInTurns(int events, const std::function<void(int)>& dispatch) {
    Turns turns;
    for (int i = 0; i < events; i += ConnectionDriver::FramesPerTurn) {
        TimedTurn(turns, [&] {
            for (int j = i; j < std::min<int>(events, i + ConnectionDriver::FramesPerTurn); ++j)
                dispatch(j);
        });
    }
    return turns;
}

// The turns' figures as the benchmark's counters.
inline void ReportTurns(benchmark::State& state, const Turns& turns) {
    state.counters["total_ms"] = turns.totalMs;
    state.counters["longest_turn_ms"] = turns.longestMs;
    state.counters["cpu_ms"] = turns.cpuMs;
    state.counters["longest_turn_cpu_ms"] = turns.longestCpuMs;
}
