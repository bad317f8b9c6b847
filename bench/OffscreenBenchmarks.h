// The main of a benchmark that builds widgets: an application on the offscreen platform, so the
// widgets are shown and painted without a display, then every registered benchmark, then
// `tearDown` while the application still lives, for widgets the benchmarks kept: none may
// outlive the application.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

inline int RunOffscreenBenchmarks(int argc, char** argv,
                                  const std::function<void()>& tearDown = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (tearDown)
        tearDown();
    benchmark::Shutdown();
    return 0;
}
