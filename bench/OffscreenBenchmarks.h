// The main of a benchmark that builds widgets: an application on the offscreen platform, so the
// widgets are shown and painted without a display, then every registered benchmark.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunOffscreenBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
