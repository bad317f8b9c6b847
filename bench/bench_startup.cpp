// What a user waits for at start: the program's start-up in process (the main window built,
// its Load handler run, up to the first event-loop turn) with an empty profile and with a
// 10,000-user profile (1,000 patterns, 1,000 phrase bans, 1,000 clan bans), beside the floor:
// a bare window with a text pane, a list and a combo box that quits at its first turn.
// BM_ColdStart runs each as the whole of a process of its own, as a user starts the program, the
// three in turn round after round, and reports each start's time from the process's start (and
// from its application object) to its first turn, the main thread's processor time from the
// application object (what a shared machine disturbs least) and the peak memory, each over the
// floor's of the same round (the median over the rounds); a child reports at its first turn,
// so that tearing its window down is not counted. BM_WarmStart repeats each in this process,
// where the floor is nearly free, so its times show the start-up's own work.
#include "bench/ThreadCpu.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace {

enum class Start { Bare, EmptyProfile, LargeProfile };

const char* const Names[] = {"bare", "empty", "large"};

// What a cold start reports at its first turn, before its window is torn down.
using AtFirstTurn = std::function<void()>;

void RunToFirstTurn(const AtFirstTurn& atFirstTurn) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    if (atFirstTurn)
        atFirstTurn();
}

void BareWindow(const AtFirstTurn& atFirstTurn = {}) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QTextEdit);
    layout->addWidget(new QListWidget);
    layout->addWidget(new QComboBox);
    window.show();
    RunToFirstTurn(atFirstTurn);
}

void Put(const QString& list, const QString& name, const QString& value, const QString& text) {
    RegistryAccess->WriteString(ProfileSubkey("Bench", list) + "\\" + name, value, text);
}

// A settings folder holding the large profile as the last one used.
void MakeLargeProfile(const QString& folder) {
    qputenv("QUORVANEL_HOME", folder.toLocal8Bit());
    CreateGlobalInstances();
    clsRegistryAccess::Batch batch(*RegistryAccess);
    RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, "Bench");
    for (int i = 0; i < 10000; ++i) {
        const QString name =
            i < 1000 ? "Clan" + QString::number(i) + "*" : "User" + QString::number(i);
        Put(DatabaseKey, name, EntryValueRank, "Friend");
        Put(DatabaseKey, name, EntryValueAddedBy, "Bench");
        Put(DatabaseKey, name, EntryValueAddedTime, "1/1/26, 12:00:00");
    }
    for (int i = 0; i < 1000; ++i) {
        const QString phrase = "*phrase" + QString::number(i) + "*";
        Put(PhrasebansKey, phrase, EntryValuePhrase, phrase);
        Put(PhrasebansKey, phrase, EntryValueAddedBy, "Bench");
        Put(PhrasebansKey, phrase, EntryValueAddedTime, "1/1/26, 12:00:00");
        Put(ClanBansKey, "C" + QString::number(i), EntryValueAddedBy, "Bench");
        Put(ClanBansKey, "C" + QString::number(i), EntryValueAddedTime, "1/1/26, 12:00:00");
    }
}

QString Folder(Start start) {
    static QTemporaryDir empty, large;
    static const bool made = (MakeLargeProfile(large.path()), true);
    (void)made;
    return start == Start::LargeProfile ? large.path() : empty.path();
}

// The program's start in the settings folder QUORVANEL_HOME names.
void StartProgram(const AtFirstTurn& atFirstTurn = {}) {
    frmMain window;
    if (!window.Form_Load(frmMain::Rest::AfterFirstTurn)) // as the program starts
        std::fprintf(stderr, "start-up failed\n");
    RunToFirstTurn(atFirstTurn);
}

void StartOnce(Start start) {
    if (start == Start::Bare)
        return BareWindow();
    qputenv("QUORVANEL_HOME", Folder(start).toLocal8Bit());
    StartProgram();
}

void BM_WarmStart(benchmark::State& state) {
    const auto start = Start(state.range(0));
    Folder(start);    // made before the clock runs
    StartOnce(start); // the first start creates the empty profile's keys
    for (auto _ : state)
        StartOnce(start);
}
BENCHMARK(BM_WarmStart)
    ->Arg(int(Start::Bare))
    ->Arg(int(Start::EmptyProfile))
    ->Arg(int(Start::LargeProfile))
    ->ArgNames({"bare0_empty1_large2"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

struct ColdStart {
    double ms = 0;        // from the process's start to its first turn
    double fromAppMs = 0; // from the application object to the first turn
    double peakKb = 0;
    double fromAppCpuMs = 0; // the main thread's processor time in that span
};

// One start in a process of its own.
ColdStart RunCold(Start start) {
    static bool startedBefore[3] = {};
    if (!std::exchange(startedBefore[int(start)], true))
        StartOnce(start); // a start before: the profile's keys exist, as at any later start
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVANEL_HOME", Folder(start));
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString("--cold=") + Names[int(start)]});
    child.waitForReadyRead(120000); // the child speaks at its first turn
    const double ms = clock.nsecsElapsed() / 1e6;
    child.waitForFinished(120000);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return {};
    return {ms, fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble()};
}

double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

QList<double> Field(const QList<ColdStart>& runs, double ColdStart::*field) {
    QList<double> values;
    for (const ColdStart& run : runs)
        values << run.*field;
    return values;
}

// The median over the rounds of each start's figure over the floor's of its own round, which
// ran beside it: load that comes and goes on a shared machine meets both alike.
double MedianRatio(const QList<ColdStart>& runs, const QList<ColdStart>& floor,
                   double ColdStart::*field) {
    QList<double> ratios;
    for (qsizetype i = 0; i < runs.size() && i < floor.size(); ++i)
        if (floor[i].*field > 0)
            ratios << runs[i].*field / floor[i].*field;
    return Median(ratios);
}

// Each iteration is one round: the floor and both starts, each in a process of its own, in an
// order that turns from round to round.
void BM_ColdStart(benchmark::State& state) {
    QList<ColdStart> runs[3];
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const auto start = Start((round + i) % 3);
            runs[int(start)] << RunCold(start);
        }
        ++round;
    }
    const QList<ColdStart>& floor = runs[int(Start::Bare)];
    state.counters["bare_start_ms"] = Median(Field(floor, &ColdStart::ms));
    state.counters["bare_from_app_ms"] = Median(Field(floor, &ColdStart::fromAppMs));
    state.counters["bare_cpu_ms"] = Median(Field(floor, &ColdStart::fromAppCpuMs));
    state.counters["bare_peak_kb"] = Median(Field(floor, &ColdStart::peakKb));
    for (const Start start : {Start::EmptyProfile, Start::LargeProfile}) {
        const QList<ColdStart>& own = runs[int(start)];
        const std::string name = Names[int(start)];
        state.counters[name + "_from_app_ms"] = Median(Field(own, &ColdStart::fromAppMs));
        state.counters[name + "_start_x"] = MedianRatio(own, floor, &ColdStart::ms);
        state.counters[name + "_from_app_x"] = MedianRatio(own, floor, &ColdStart::fromAppMs);
        state.counters[name + "_cpu_x"] = MedianRatio(own, floor, &ColdStart::fromAppCpuMs);
        state.counters[name + "_memory_x"] = MedianRatio(own, floor, &ColdStart::peakKb);
    }
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(11);

qint64 StatusKb(const QByteArray& field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ":"))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool cold = argc == 2 && std::strncmp(argv[1], "--cold=", 7) == 0;
    const Start start = cold && std::strcmp(argv[1] + 7, "large") == 0   ? Start::LargeProfile
                        : cold && std::strcmp(argv[1] + 7, "empty") == 0 ? Start::EmptyProfile
                                                                         : Start::Bare;
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = ThreadCpuMs();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (cold) {
        const AtFirstTurn report = [&clock, cpuAtStart] {
            std::printf("%.3f %lld %.3f\n", clock.nsecsElapsed() / 1e6, StatusKb("VmHWM"),
                        ThreadCpuMs() - cpuAtStart);
            std::fflush(stdout);
        };
        if (start == Start::Bare)
            BareWindow(report);
        else
            StartProgram(report);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
