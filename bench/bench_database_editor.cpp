// The user database editor's opening, Add, Remove, Clear and Copy on a loaded profile of 10,000
// entries, with 200 users in a channel pane that is recoloured by rank at every database change.
// Every window is shown, and each figure runs until the window has painted the result. Opening,
// Clear and Copy are timed once warm and once as the first of a fresh process (BM_First*). The
// counters give the recolours per operation, which must stay at one. Also the collection of
// the rows a Clear leaves for the idle turns, and the phrase-ban editor's Clear of 10,000
// phrase bans.
#include "bench/OffscreenBenchmarks.h"
#include "bench/ThreadCpu.h"
#include "bench/WindowPaint.h"
#include "channel/ChannelPane.h"
#include "channel/ListPersistence.h"
#include "channel/ProfileLists.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"
#include "tests/channel/ChannelSetup.h"
#include "ui/dialogs/SingleWindow.h"
#include "ui/dialogs/frmCopyDatabase.h"
#include "ui/dialogs/frmEditDatabase.h"
#include "ui/dialogs/frmEditPhrasebans.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>

namespace {

constexpr int DatabaseEntries = 10000;
constexpr int ChannelUsers = 200;

// Recolours as the main window's pane does: each user's colour by the entry that applies.
struct ChannelOf200 : IChannelPane {
    ChannelOf200() {
        for (int i = 0; i < ChannelUsers; ++i)
            users << "User" + QString::number(i * 37);
        SetChannelPane(this);
    }
    ~ChannelOf200() override { SetChannelPane(nullptr); }
    void ReColorChannelList() override {
        ++recolors;
        for (const QString& user : users)
            benchmark::DoNotOptimize(RankColorOfUser(user));
    }
    QStringList users;
    int recolors = 0;
};

// Every box answers Yes; a box with only OK is a refusal, which no timed operation may meet.
struct YesPrompts : IPrompts {
    PromptAnswer MessageBox(const QString&, PromptButtons buttons, PromptIcon,
                            const QString&) override {
        if (buttons == PromptButtons::Ok)
            ++refusals;
        return PromptAnswer::Yes;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFileName(const QString&, const QString&, const QString&,
                                        const QString&) override {
        return std::nullopt;
    }
    int refusals = 0;
};

YesPrompts prompts;

// The ranks the entries name, each of its own colour.
bool LoadRanks(const QString& folder) {
    return LoadRankFile(folder, "{\nRank=Friend\nFriend=Y\nColor=GREEN\n}\n"
                                "{\nRank=Plain\nColor=BLUE\n}\n");
}

void FillDatabase(const QString& profile) {
    const QString key = ProfileSubkey(profile, DatabaseKey);
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (int i = 0; i < DatabaseEntries; ++i) {
        const QString entry = key + "\\User" + QString::number(i);
        RegistryAccess->WriteString(entry, "Rank", "Friend");
        RegistryAccess->WriteString(entry, "AddedBy", "Bench");
        RegistryAccess->WriteString(entry, "AddedTime", "1/1/26, 12:00:00");
    }
}

void EnsureStore() {
    static const bool made = [] {
        static QTemporaryDir home;
        qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
        CreateGlobalInstances();
        SetPrompts(&prompts);
        LoadRanks(home.path());
        Config->SetProfile("Bench");
        FillDatabase("Bench");
        FillDatabase("Source");
        return true;
    }();
    (void)made;
}

// The loaded profile holds its 10,000 entries, in the store and in memory. What a Clear
// detached is collected first, as the idle turns after it collect it in the program.
void EnsureFullDatabase() {
    while (RegistryAccess->CollectDetached()) {
    }
    QStringList names;
    if (RegistryAccess->EnumKeys(ProfileSubkey("Bench", DatabaseKey), names) != DatabaseEntries)
        FillDatabase("Bench");
    if (DatabaseUsers().Count() != DatabaseEntries)
        ReadDatabaseValues(false);
}

void Report(benchmark::State& state, const ChannelOf200& pane) {
    if (prompts.refusals > 0)
        state.SkipWithError("an operation was refused");
    state.counters["recolours_per_op"] =
        double(pane.recolors) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["entries"] = DatabaseEntries;
}

// The editor as the menu opens it: made, shown, the ranks listed, the 10,000 entries read, and
// its list painted.
frmEditDatabase& OpenEditor(QWidget& mainWindow) {
    ShowSingleWindow<frmEditDatabase>(&mainWindow);
    frmEditDatabase& editor = *mainWindow.findChild<frmEditDatabase*>();
    StepUntilPainted(*editor.lvDatabase->viewport(), [] {});
    return editor;
}

void CloseEditor(frmEditDatabase& editor) {
    delete &editor;
    QApplication::processEvents();
}

// The copy window as the editor's button opens it, shown and painted.
frmCopyDatabase& OpenCopyWindow(frmEditDatabase& editor, QWidget& mainWindow) {
    editor.cmdClone_Click();
    frmCopyDatabase& copy = *mainWindow.findChild<frmCopyDatabase*>();
    StepUntilPainted(*copy.Combo1, [] {});
    return copy;
}

// "Source" (10,000 entries) over the loaded profile (10,000 entries), until the window shows
// the new counts.
void CopyOverLoadedProfile(frmCopyDatabase& copy) {
    copy.Combo1->setCurrentIndex(copy.Combo1->findText("Source", Qt::MatchStartsWith));
    copy.Combo2->setCurrentIndex(copy.Combo2->findText("Bench", Qt::MatchStartsWith));
    StepUntilPainted(*copy.Combo1, [&] { copy.cmdCloneReset_Click(); });
}

// One editor is opened and closed first: in the program the main window has already paid what
// the first window of the process pays once. The first time in a process is BM_FirstOpen.
void BM_EditorOpen(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    QWidget mainWindow;
    CloseEditor(OpenEditor(mainWindow));
    for (auto _ : state) {
        frmEditDatabase& editor = OpenEditor(mainWindow);
        benchmark::DoNotOptimize(editor.lvDatabase->topLevelItemCount());
        state.PauseTiming();
        CloseEditor(editor); // closing the window is not what the operator waits for
        state.ResumeTiming();
    }
    state.counters["entries"] = DatabaseEntries;
}
BENCHMARK(BM_EditorOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Any write to the store since the profile load makes the editor read its list afresh.
void WriteToTheStore() {
    const QString key = ProfileSubkey("Bench", "Bench");
    RegistryAccess->WriteDWORD(key, "Writes", RegistryAccess->ReadDWORD(key, "Writes", 0) + 1);
}

// As BM_EditorOpen, the store written to before each opening.
void BM_EditorOpenAfterWrite(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    QWidget mainWindow;
    CloseEditor(OpenEditor(mainWindow));
    for (auto _ : state) {
        state.PauseTiming();
        WriteToTheStore();
        state.ResumeTiming();
        frmEditDatabase& editor = OpenEditor(mainWindow);
        state.PauseTiming();
        CloseEditor(editor);
        state.ResumeTiming();
    }
    state.counters["entries"] = DatabaseEntries;
}
BENCHMARK(BM_EditorOpenAfterWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorAdd(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    QWidget mainWindow;
    frmEditDatabase& editor = OpenEditor(mainWindow);
    ChannelOf200 pane;
    for (auto _ : state) {
        editor.txtUsername->setText("Newcomer");
        StepUntilPainted(*editor.lvDatabase->viewport(), [&] { editor.Command1_Click(); });
        state.PauseTiming();
        const int recolors = pane.recolors;
        RemoveDatabaseUser("Newcomer");
        StepUntilPainted(*editor.lvDatabase->viewport(), [&] { editor.LoadDatabase(); });
        pane.recolors = recolors;
        state.ResumeTiming();
    }
    Report(state, pane);
}
BENCHMARK(BM_EditorAdd)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EditorRemove(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    QWidget mainWindow;
    frmEditDatabase& editor = OpenEditor(mainWindow);
    ChannelOf200 pane;
    for (auto _ : state) {
        state.PauseTiming();
        const int recolors = pane.recolors;
        AddDatabaseUser({"Leaving", "", "", "Friend"});
        StepUntilPainted(*editor.lvDatabase->viewport(), [&] {
            editor.LoadDatabase();
            editor.lvDatabase->setCurrentItem(
                editor.lvDatabase->findItems("Leaving", Qt::MatchExactly).value(0));
        });
        pane.recolors = recolors;
        state.ResumeTiming();
        StepUntilPainted(*editor.lvDatabase->viewport(), [&] { editor.Command2_Click(); });
    }
    Report(state, pane);
}
BENCHMARK(BM_EditorRemove)->Unit(benchmark::kMillisecond)->Iterations(5);

// A Clear done first, as BM_EditorOpen; the first time in a process is BM_FirstClear.
void BM_EditorClear(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    QWidget mainWindow;
    frmEditDatabase& editor = OpenEditor(mainWindow);
    editor.cmdClearDB_Click();
    ChannelOf200 pane;
    for (auto _ : state) {
        state.PauseTiming();
        EnsureFullDatabase();
        StepUntilPainted(*editor.lvDatabase->viewport(), [&] { editor.Form_Load(); });
        pane.recolors = 0;
        state.ResumeTiming();
        StepUntilPainted(*editor.lvDatabase->viewport(), [&] { editor.cmdClearDB_Click(); });
        state.PauseTiming();
        state.counters["recolours_per_op"] = pane.recolors;
        state.ResumeTiming();
    }
    state.counters["entries"] = DatabaseEntries;
}
BENCHMARK(BM_EditorClear)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a Clear of the 10,000 entries detached, collected as the idle turns after it collect
// it: the time is that of every collection together; the counters give the longest one (in
// wall and processor time), which is what a turn of the program takes at most, and how many
// there were.
void BM_CollectAfterClear(benchmark::State& state) {
    EnsureStore();
    double longestMs = 0;
    double longestCpuMs = 0;
    int collections = 0;
    for (auto _ : state) {
        EnsureFullDatabase();
        QStringList names;
        RegistryAccess->EnumKeys(ProfileListKey(DatabaseKey), names);
        if (RemoveDatabaseUsers(names) != DatabaseEntries) {
            state.SkipWithError("the Clear did not remove every entry");
            break;
        }
        double totalMs = 0;
        for (bool more = true; more; ++collections) {
            QElapsedTimer collection;
            collection.start();
            const double cpuAtStart = ThreadCpuMs();
            more = RegistryAccess->CollectDetached();
            const double ms = collection.nsecsElapsed() / 1e6;
            totalMs += ms;
            longestMs = std::max(longestMs, ms);
            longestCpuMs = std::max(longestCpuMs, ThreadCpuMs() - cpuAtStart);
        }
        state.SetIterationTime(totalMs / 1000);
    }
    state.counters["longest_ms"] = longestMs;
    state.counters["longest_cpu_ms"] = longestCpuMs;
    state.counters["collections_per_clear"] =
        double(collections) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["entries"] = DatabaseEntries;
}
BENCHMARK(BM_CollectAfterClear)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// A Copy done first, as BM_EditorOpen; the first time in a process is BM_FirstCopy.
void BM_CopyOverLoadedProfile(benchmark::State& state) {
    EnsureStore();
    EnsureFullDatabase();
    QWidget mainWindow;
    frmCopyDatabase& copy = OpenCopyWindow(OpenEditor(mainWindow), mainWindow);
    CopyOverLoadedProfile(copy);
    ChannelOf200 pane;
    for (auto _ : state)
        CopyOverLoadedProfile(copy);
    Report(state, pane);
}
BENCHMARK(BM_CopyOverLoadedProfile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first operation of a process, each in a process of its own started from this program
// with the store that EnsureStore made: the profile's database is read as the profile load
// reads it, then only the operation is timed, from the click until the window has painted the
// result.
enum class First { Open, OpenAfterWrite, Clear, Copy };
const char* const FirstCaseOption = "--first-case=";

// The wall and processor time of the operation, in milliseconds.
struct FirstFigures {
    double wallMs = 0;
    double cpuMs = 0;
};

class FirstTimer {
public:
    void Start() {
        wall_.start();
        cpu_ = ThreadCpuMs();
    }
    FirstFigures Figures() const { return {wall_.nsecsElapsed() / 1e6, ThreadCpuMs() - cpu_}; }

private:
    QElapsedTimer wall_;
    double cpu_ = 0;
};

FirstFigures TimeFirst(First kind) {
    QWidget mainWindow;
    FirstTimer timer;
    switch (kind) {
    case First::Open: {
        timer.Start();
        OpenEditor(mainWindow);
        break;
    }
    case First::OpenAfterWrite: {
        WriteToTheStore();
        timer.Start();
        OpenEditor(mainWindow);
        break;
    }
    case First::Clear: {
        frmEditDatabase& editor = OpenEditor(mainWindow);
        timer.Start();
        StepUntilPainted(*editor.lvDatabase->viewport(), [&] { editor.cmdClearDB_Click(); });
        break;
    }
    case First::Copy: {
        frmCopyDatabase& copy = OpenCopyWindow(OpenEditor(mainWindow), mainWindow);
        timer.Start();
        CopyOverLoadedProfile(copy);
        break;
    }
    }
    return timer.Figures();
}

int RunFirstCase(const QString& kind) {
    CreateGlobalInstances();
    SetPrompts(&prompts);
    LoadDatabaseConfig(qEnvironmentVariable("QUORVANEL_HOME"));
    Config->SetProfile("Bench");
    ReadDatabaseValues(false);
    ChannelOf200 pane;
    const FirstFigures figures = TimeFirst(First(kind.toInt()));
    if (Ranks().Count() == 0 || prompts.refusals > 0)
        return 1;
    std::printf("%.3f %.3f\n", figures.wallMs, figures.cpuMs);
    return 0;
}

std::optional<FirstFigures> RunChild(First kind) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {FirstCaseOption + QString::number(int(kind))});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
    bool wall = false;
    bool cpu = false;
    const FirstFigures figures{numbers.value(0).toDouble(&wall), numbers.value(1).toDouble(&cpu)};
    if (!wall || !cpu)
        return std::nullopt;
    return figures;
}

// Each iteration's time is the child's wall time; the child reads the store of this process.
// The counters give the longest of them, and the child's processor time, which other programs
// on the machine change less.
void RunFirstInChildren(benchmark::State& state, First kind) {
    EnsureStore();
    double longestMs = 0;
    double cpuMs = 0;
    double longestCpuMs = 0;
    for (auto _ : state) {
        EnsureFullDatabase();
        const std::optional<FirstFigures> figures = RunChild(kind);
        if (!figures) {
            state.SkipWithError("the child process gave no figure");
            break;
        }
        state.SetIterationTime(figures->wallMs / 1000);
        longestMs = std::max(longestMs, figures->wallMs);
        cpuMs += figures->cpuMs;
        longestCpuMs = std::max(longestCpuMs, figures->cpuMs);
    }
    state.counters["cpu_ms"] =
        cpuMs / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["longest_cpu_ms"] = longestCpuMs;
    state.counters["longest_ms"] = longestMs;
    state.counters["entries"] = DatabaseEntries;
}

void BM_FirstOpen(benchmark::State& state) {
    RunFirstInChildren(state, First::Open);
}
void BM_FirstOpenAfterWrite(benchmark::State& state) {
    RunFirstInChildren(state, First::OpenAfterWrite);
}
void BM_FirstClear(benchmark::State& state) {
    RunFirstInChildren(state, First::Clear);
}
void BM_FirstCopy(benchmark::State& state) {
    RunFirstInChildren(state, First::Copy);
}
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FirstOpenAfterWrite)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FirstClear)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_FirstCopy)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void FillPhraseBans() {
    clsRegistryAccess::Batch batch(*RegistryAccess);
    for (int i = 0; i < DatabaseEntries; ++i) {
        const QString phrase = "phrase " + QString::number(i);
        const QString entry = ProfileSubkey("Bench", PhrasebansKey) + "\\" + phrase;
        RegistryAccess->WriteString(entry, "Phrase", phrase);
        RegistryAccess->WriteString(entry, "AddedBy", "Bench");
        RegistryAccess->WriteString(entry, "AddedTime", "1/1/26, 12:00:00");
    }
}

void BM_PhraseBanClear(benchmark::State& state) {
    EnsureStore();
    frmEditPhrasebans editor;
    editor.show();
    for (auto _ : state) {
        state.PauseTiming();
        FillPhraseBans();
        ReadPhraseValues(false);
        StepUntilPainted(*editor.lvPhrases->viewport(), [&] { editor.Form_Load(); });
        state.ResumeTiming();
        StepUntilPainted(*editor.lvPhrases->viewport(), [&] { editor.cmdClear_Click(); });
    }
    state.counters["entries"] = DatabaseEntries;
}
BENCHMARK(BM_PhraseBanClear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]).startsWith(FirstCaseOption)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(argc, argv);
            return RunFirstCase(QString(argv[i]).mid(qstrlen(FirstCaseOption)));
        }
    }
    return RunOffscreenBenchmarks(argc, argv);
}
