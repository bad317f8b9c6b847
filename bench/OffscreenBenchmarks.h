// The main of a benchmark that builds widgets: an application on the offscreen platform, so the
// widgets are shown and painted without a display (unless QT_QPA_PLATFORM names another), then
// every registered benchmark.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunOffscreenBenchmarks(int argc, char** argv) {
    // A platform named by the caller (xcb under Xvfb, say) is kept, so the real window system
    // can be measured too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
