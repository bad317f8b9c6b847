// The floor that start-up is set against: a bare Qt Widgets program, a window with a text pane,
// a list and a combo box, none of the program's own code linked. At its first event-loop turn
// it prints the milliseconds from its main, its peak memory in kB and its main thread's
// processor time from its main, then quits.
#include "bench/BareWindow.h"
#include "bench/PeakMemory.h"
#include "bench/ThreadCpu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = ThreadCpuMs();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    BuildBareWindow(window);
    window.show();
    QTimer::singleShot(0, &app, [&] {
        std::printf("%.3f %lld %.3f\n", clock.nsecsElapsed() / 1e6, StatusKb("VmHWM"),
                    ThreadCpuMs() - cpuAtStart);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
