// The main of a benchmark that builds widgets: an application on the offscreen platform, so the
// widgets are shown and painted without a display (unless QT_QPA_PLATFORM names another), then
// every registered benchmark, then `tearDown` while the application still lives, for widgets
// the benchmarks kept: none may outlive the application.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

inline int RunOffscreenBenchmarks(int argc, char** argv,
                                  const std::function<void()>& tearDown = {}) {
    // A platform named by the caller (xcb under Xvfb, say) is kept, so the real window system
    // can be measured too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (tearDown)
        tearDown();
    benchmark::Shutdown();
    return 0;
}
