// What a user waits for at start: the program's start-up (the main window built, its Load handler
// run) up to its first event-loop turn, the window shown, and up to "ready", the last start-up
// line printed with the profile loaded. Four profiles: an empty one, a large one of 10,000 users
// (1,000 of them patterns), a huge one of 40,000 users (4,000 patterns) and a giant one of
// 100,000 users (10,000 patterns), each beside 1,000 phrase bans and 1,000 clan bans. The floor is
// bare_window, a separate bare Qt Widgets program (a text pane, a list and a combo box, nothing of
// this program linked) that quits at its first turn. BM_ColdStart runs each start as the whole of a
// process of its own, as a user starts the program: the floor and the starts in turn, round
// after round. A start is startup_child, the program's own main built with a report
// (StartupReport.cpp), in a settings folder whose update server is a closed port on this machine.
// It reports each start's first turn and ready, from the process's start and from its main, the
// main thread's processor time from its main (what a shared machine disturbs least) and the peak
// memory, each over the floor's first turn of the same round (the median over the rounds), and the
// longest event-loop turn between the first turn and ready, in processor time and in wall time (a
// turn that waits for another thread freezes the window as long as one that works). BM_WarmStart
// repeats the starts to their first turn in this process, where the floor is nearly free, so its
// times show the start-up's own work.
#include "bench/BareWindow.h"
#include "channel/ProfileLoading.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <utility>

namespace {

// The Other starts are the same four profiles started by another build's startup_child, named
// by the environment variable QV_OTHER_STARTUP_CHILD, run in the same rounds and settings
// folders so that two builds are compared side by side; without the variable they are left out.
enum class Start {
    Bare,
    EmptyProfile,
    LargeProfile,
    HugeProfile,
    GiantProfile,
    OtherEmpty,
    OtherLarge,
    OtherHuge,
    OtherGiant
};
constexpr int Starts = 9;

const char* const Names[] = {"bare",        "empty",       "large",      "huge",       "giant",
                             "other_empty", "other_large", "other_huge", "other_giant"};

QString OtherProgramChild() {
    return qEnvironmentVariable("QV_OTHER_STARTUP_CHILD");
}

bool ByOtherBuild(Start start) {
    return start >= Start::OtherEmpty;
}

// The start of this build whose settings folder an Other start shares.
Start OwnCounterpart(Start start) {
    return ByOtherBuild(start) ? Start(int(start) - int(Start::OtherEmpty) + 1) : start;
}

bool Runs(Start start) {
    return !ByOtherBuild(start) || !OtherProgramChild().isEmpty();
}

struct ProfileSize {
    int users;
    int patterns;
};

ProfileSize SizeOf(Start start) {
    switch (OwnCounterpart(start)) {
    case Start::HugeProfile:
        return {40000, 4000};
    case Start::GiantProfile:
        return {100000, 10000};
    default:
        return {10000, 1000};
    }
}

void RunToFirstTurn() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

void BareWindow() {
    QWidget window;
    BuildBareWindow(window);
    window.show();
    RunToFirstTurn();
}

void Put(const QString& list, const QString& name, const QString& value, const QString& text) {
    RegistryAccess->WriteString(ProfileSubkey("Bench", list) + "\\" + name, value, text);
}

// Update checks go to a port of this machine that takes no connection.
void MakeSettingsFolder(const QString& folder) {
    qputenv("QUORVANEL_HOME", folder.toLocal8Bit());
    CreateGlobalInstances();
    RegistryAccess->WriteString(SettingsRootKey, RootValueUpdateServer, "127.0.0.1:1");
}

// A settings folder holding a profile of that size as the last one used.
void MakeProfile(const QString& folder, ProfileSize size) {
    MakeSettingsFolder(folder);
    clsRegistryAccess::Batch batch(*RegistryAccess);
    RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, "Bench");
    for (int i = 0; i < size.users; ++i) {
        const QString name =
            i < size.patterns ? "Clan" + QString::number(i) + "*" : "User" + QString::number(i);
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
    start = OwnCounterpart(start);
    static QTemporaryDir folders[Starts];
    static bool made[Starts] = {};
    const QString path = folders[int(start)].path();
    if (start == Start::Bare || std::exchange(made[int(start)], true))
        return path;
    if (start == Start::EmptyProfile)
        MakeSettingsFolder(path);
    else
        MakeProfile(path, SizeOf(start));
    return path;
}

// The program's start in the settings folder QUORVANEL_HOME names, to its first turn.
void StartProgram() {
    frmMain window;
    if (!window.Form_Load(frmMain::Rest::AfterFirstTurn)) { // as the program starts
        std::fprintf(stderr, "start-up failed\n");
        return;
    }
    RunToFirstTurn();
}

void StartOnce(Start start) {
    if (start == Start::Bare)
        return BareWindow();
    qputenv("QUORVANEL_HOME", Folder(start).toLocal8Bit());
    ReadProfileListsAhead(); // as the program's main does first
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
    ->Arg(int(Start::HugeProfile))
    ->ArgNames({"bare0_empty1_large2_huge3"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// What a child prints at a point of its start: the milliseconds from its main, its peak memory
// in kB and its main thread's processor time from its main; at ready also its longest turn, in
// processor time and in wall time.
struct Point {
    double fromMainMs = 0;
    double peakKb = 0;
    double cpuMs = 0;
    double longestTurnCpuMs = 0;
    double longestTurnWallMs = 0;
};

Point ParsePoint(const QByteArray& line) {
    const QList<QByteArray> fields = line.trimmed().split(' ');
    if (fields.size() < 3)
        return {};
    return {fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble(),
            fields.size() > 3 ? fields[3].toDouble() : 0,
            fields.size() > 4 ? fields[4].toDouble() : 0};
}

struct ColdStart {
    double ms = 0;      // from the process's start to its first turn
    double readyMs = 0; // from the process's start to ready
    Point firstTurn;
    Point ready;
};

QString BareWindowProgram() {
    return QCoreApplication::applicationDirPath() + "/bare_window";
}

QString ProgramChild() {
    return QCoreApplication::applicationDirPath() + "/startup_child";
}

// One start in a process of its own: the child speaks at its first turn and, but for the floor,
// once more when it is ready.
ColdStart RunCold(Start start) {
    static bool startedBefore[Starts] = {};
    if (start != Start::Bare && !std::exchange(startedBefore[int(OwnCounterpart(start))], true))
        StartOnce(OwnCounterpart(
            start)); // a start before: the profile's keys exist, as at any later start
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVANEL_HOME", Folder(start));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(start == Start::Bare  ? BareWindowProgram()
                : ByOtherBuild(start) ? OtherProgramChild()
                                      : ProgramChild(),
                {});
    child.waitForReadyRead(120000);
    const double ms = clock.nsecsElapsed() / 1e6;
    child.waitForFinished(120000);
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    ColdStart run{ms, ms, ParsePoint(lines.value(0)), {}};
    run.ready = lines.size() > 1 ? ParsePoint(lines[1]) : run.firstTurn;
    run.readyMs = ms + run.ready.fromMainMs - run.firstTurn.fromMainMs;
    return run;
}

double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

using Figure = std::function<double(const ColdStart&)>;

QList<double> Field(const QList<ColdStart>& runs, const Figure& figure) {
    QList<double> values;
    for (const ColdStart& run : runs)
        values << figure(run);
    return values;
}

// The median over the rounds of each start's figure over the floor's of its own round, which
// ran beside it: load that comes and goes on a shared machine meets both alike.
double MedianRatio(const QList<ColdStart>& runs, const QList<ColdStart>& floor,
                   const Figure& figure, const Figure& floorFigure) {
    QList<double> ratios;
    for (qsizetype i = 0; i < runs.size() && i < floor.size(); ++i)
        if (floorFigure(floor[i]) > 0)
            ratios << figure(runs[i]) / floorFigure(floor[i]);
    return Median(ratios);
}

// Each iteration is one round: the floor and the starts, each in a process of its own, in
// an order that turns from round to round.
void BM_ColdStart(benchmark::State& state) {
    QList<ColdStart> runs[Starts];
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < Starts; ++i) {
            const auto start = Start((round + i) % Starts);
            if (Runs(start))
                runs[int(start)] << RunCold(start);
        }
        ++round;
    }
    const Figure startMs = [](const ColdStart& r) { return r.ms; };
    const Figure fromMainMs = [](const ColdStart& r) { return r.firstTurn.fromMainMs; };
    const Figure cpuMs = [](const ColdStart& r) { return r.firstTurn.cpuMs; };
    const Figure peakKb = [](const ColdStart& r) { return r.firstTurn.peakKb; };
    const Figure readyMs = [](const ColdStart& r) { return r.readyMs; };
    const Figure readyFromMainMs = [](const ColdStart& r) { return r.ready.fromMainMs; };
    const Figure readyCpuMs = [](const ColdStart& r) { return r.ready.cpuMs; };
    const Figure readyPeakKb = [](const ColdStart& r) { return r.ready.peakKb; };
    const Figure longestTurn = [](const ColdStart& r) { return r.ready.longestTurnCpuMs; };
    const Figure longestWallTurn = [](const ColdStart& r) { return r.ready.longestTurnWallMs; };
    const QList<ColdStart>& floor = runs[int(Start::Bare)];
    state.counters["bare_start_ms"] = Median(Field(floor, startMs));
    state.counters["bare_from_app_ms"] = Median(Field(floor, fromMainMs));
    state.counters["bare_cpu_ms"] = Median(Field(floor, cpuMs));
    state.counters["bare_peak_kb"] = Median(Field(floor, peakKb));
    for (int i = int(Start::EmptyProfile); i < Starts; ++i) {
        const auto start = Start(i);
        if (!Runs(start))
            continue;
        const QList<ColdStart>& own = runs[int(start)];
        const std::string name = Names[int(start)];
        const auto counter = [&](const char* figure, double value) {
            state.counters[name + figure] = value;
        };
        counter("_from_app_ms", Median(Field(own, fromMainMs)));
        counter("_start_x", MedianRatio(own, floor, startMs, startMs));
        counter("_from_app_x", MedianRatio(own, floor, fromMainMs, fromMainMs));
        counter("_cpu_x", MedianRatio(own, floor, cpuMs, cpuMs));
        counter("_memory_x", MedianRatio(own, floor, peakKb, peakKb));
        counter("_ready_ms", Median(Field(own, readyFromMainMs)));
        counter("_ready_x", MedianRatio(own, floor, readyMs, startMs));
        counter("_ready_from_app_x", MedianRatio(own, floor, readyFromMainMs, fromMainMs));
        counter("_ready_cpu_x", MedianRatio(own, floor, readyCpuMs, cpuMs));
        counter("_ready_memory_x", MedianRatio(own, floor, readyPeakKb, peakKb));
        const QList<double> turns = Field(own, longestTurn);
        counter("_longest_turn_cpu_ms", Median(turns));
        counter("_longest_turn_cpu_ms_max", *std::max_element(turns.begin(), turns.end()));
        const QList<double> wallTurns = Field(own, longestWallTurn);
        counter("_longest_turn_wall_ms", Median(wallTurns));
        counter("_longest_turn_wall_ms_max", *std::max_element(wallTurns.begin(), wallTurns.end()));
    }
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(11);

// One cold start by hand, in the settings folder QUORVANEL_HOME names, its update checks sent to
// this machine as in BM_ColdStart: the child's two lines.
int RunChild(const char* name) {
    if (std::strcmp(name, "empty") != 0 && std::strcmp(name, "large") != 0 &&
        std::strcmp(name, "huge") != 0 && std::strcmp(name, "giant") != 0)
        return 1;
    MakeSettingsFolder(qEnvironmentVariable("QUORVANEL_HOME"));
    ResetGlobalInstances();
    const QByteArray child = ProgramChild().toLocal8Bit();
    execl(child.constData(), child.constData(), nullptr);
    std::perror("startup_child");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (argc == 2 && std::strncmp(argv[1], "--cold=", 7) == 0)
        return RunChild(argv[1] + 7);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
