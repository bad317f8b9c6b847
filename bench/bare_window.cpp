// The floor that start-up is set against: a bare Qt Widgets program, a window with a text pane,
// a list and a combo box, none of the program's own code linked. At the end of its first
// event-loop turn, as the loop is about to wait, its window painted (where the program's own
// start-up report speaks too), it prints the milliseconds from its main, its peak
// memory in kB and its main thread's processor time from its main, then quits.
#include "bench/BareWindow.h"
#include "bench/PeakMemory.h"
#include "bench/ThreadCpu.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>

namespace {

class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = ThreadCpuMs();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    BuildBareWindow(window);
    PaintWatch paint;
    window.installEventFilter(&paint);
    window.show();
    const auto report = [&] {
        if (!paint.painted)
            return;
        std::printf("%.3f %lld %.3f\n", clock.nsecsElapsed() / 1e6, StatusKb("VmHWM"),
                    ThreadCpuMs() - cpuAtStart);
        std::fflush(stdout);
        app.quit();
    };
    // As in the program's report: the watch starts in the first turn and speaks at its end.
    QMetaObject::invokeMethod(
        &app,
        [&] {
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, &app, report);
        },
        Qt::QueuedConnection);
    return app.exec();
}
