// Built into startup_child, the program as bench_startup starts it: the program's own main,
// unchanged, with this report beside it. At the program's first event-loop turn the child prints
// the milliseconds from its main, its peak memory in kB and its main thread's processor time
// from its main; after the turn in which start-up finished it prints the same with its longest
// turn in between, in processor time and in wall time, and ends.
#include "bench/LongestTurn.h"
#include "bench/PeakMemory.h"
#include "bench/ThreadCpu.h"
#include "ui/main/frmMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace {

// Taken as the program's objects are made, just before its main runs.
struct StartMarks {
    StartMarks() : cpuMs(ThreadCpuMs()) { clock.start(); }
    QElapsedTimer clock;
    double cpuMs;
};
const StartMarks marks;

void Print(double longestTurnCpuMs, double longestTurnWallMs) {
    std::printf("%.3f %lld %.3f %.3f %.3f\n", marks.clock.nsecsElapsed() / 1e6, StatusKb("VmHWM"),
                ThreadCpuMs() - marks.cpuMs, longestTurnCpuMs, longestTurnWallMs);
    std::fflush(stdout);
}

frmMain* ProgramWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<frmMain*>(window))
            return main;
    return nullptr;
}

// Speaks at the end of the first turn, as the loop is about to wait for the next, and at the end
// of the turn in which start-up finished; then ends the program.
class Report : public QObject {
public:
    explicit Report(frmMain& window) : QObject(&window) {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Report::AtTurnEnd);
        connect(&window, &frmMain::StartupFinished, this, [this] { finished_ = true; });
    }

private:
    void AtTurnEnd() {
        if (!longest_) {
            Print(0, 0);
            longest_ = std::make_unique<LongestTurn>();
        }
        if (!finished_)
            return;
        Print(longest_->CpuMs(), longest_->WallMs());
        QCoreApplication::exit(0);
    }
    std::unique_ptr<LongestTurn> longest_;
    bool finished_ = false;
};

// In the first turn the window exists, its Load handler run.
void ReportFromFirstTurn() {
    frmMain* window = ProgramWindow();
    if (!window)
        return QCoreApplication::exit(1);
    new Report(*window);
}

// Runs as the application object is made; the call it queues runs in the first turn.
void InstallReport() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &ReportFromFirstTurn,
                              Qt::QueuedConnection);
}
Q_COREAPP_STARTUP_FUNCTION(InstallReport)

} // namespace
