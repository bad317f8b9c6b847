// The cost of loading a large profile (10,000 database entries of which 1,000 are patterns,
// 1,000 phrase bans, 1,000 clan bans) and of finding a user's entry in such a database.
#include "channel/ChannelPane.h"
#include "channel/ListPersistence.h"
#include "channel/ProfileLoading.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The 10,000 entries include the 1,000 patterns: indices 0 to 999 become patterns such as "Clan0*"
// and indices 1,000 to 9,999 become plain names such as "User1000".
constexpr int DatabaseEntries = 10000;
constexpr int PatternEntries = 1000;
constexpr int PhraseBans = 1000;
constexpr int ClanBans = 1000;

// One object serves as both the profile window and the channel pane; it does nothing except count
// ReColorChannelList calls, which BM_LoadLargeProfile divides by the iteration count.
struct NullWindow : IProfileWindow, IChannelPane {
    void SetCaption(const QString&) override {}
    void ShowProfileMenuItems() override {}
    void ShowNoProfile() override {}
    void LayoutMainWindow() override {}
    void ReColorChannelList() override { ++recolors; }
    int recolors = 0;
};

QString PlainName(int i) {
    return "User" + QString::number(i);
}
QString PatternName(int i) {
    return "Clan" + QString::number(i) + "*";
}

// Each entry name becomes a subkey of the list in profile "Bench", and value and text are written
// under it; RegistryAccess must already exist, so this runs only after CreateGlobalInstances.
void Put(const QString& list, const QString& name, const QString& value, const QString& text) {
    RegistryAccess->WriteString(ProfileSubkey("Bench", list) + "\\" + name, value, text);
}

// A store holding the large profile, made once for the whole run.
void MakeLargeProfile() {
    // The folder is static so it lasts until the process ends, and QUORVANEL_HOME is set before
    // the global instances are created.
    static QTemporaryDir home;
    qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
    CreateGlobalInstances();
    Config->SetProfile("Bench");
    for (int i = 0; i < DatabaseEntries; ++i) {
        const QString name = i < PatternEntries ? PatternName(i) : PlainName(i);
        Put(DatabaseKey, name, "Rank", "Friend");
        Put(DatabaseKey, name, "AddedBy", "Bench");
        Put(DatabaseKey, name, "AddedTime", "1/1/26, 12:00:00");
    }
    for (int i = 0; i < PhraseBans; ++i)
        Put(PhrasebansKey, "*phrase" + QString::number(i) + "*", "Phrase",
            "*phrase" + QString::number(i) + "*");
    for (int i = 0; i < ClanBans; ++i)
        Put(ClanBansKey, "C" + QString::number(i), "AddedBy", "Bench");
}

void EnsureLargeProfile() {
    // The static initialiser calls MakeLargeProfile only on the first call, whichever benchmark
    // comes first; the comma expression then yields true.
    static const bool made = (MakeLargeProfile(), true);
    (void)made;
}

void BM_LoadLargeProfile(benchmark::State& state) {
    EnsureLargeProfile();
    NullWindow window;
    // The pane is set only around the timed loop and cleared afterwards, so no pointer to the
    // stack object outlives it.
    SetChannelPane(&window);
    for (auto _ : state)
        LoadConfigurationProfile(true, window);
    SetChannelPane(nullptr);
    // With the 3 fixed iterations and one recolour per load, this gives 1.
    state.counters["recolours_per_load"] = double(window.recolors) / double(state.iterations());
    state.counters["entries"] = DatabaseUsers().Count();
}
BENCHMARK(BM_LoadLargeProfile)->Unit(benchmark::kMillisecond)->Iterations(3);

// arg 0: names with an exact entry; 1: names only a pattern fits; 2: names nothing fits.
void BM_FindDatabaseUser(benchmark::State& state) {
    EnsureLargeProfile();
    // The database is read again only when the loaded count differs from the 10,000 written, for
    // example when this benchmark runs without a load before it.
    if (DatabaseUsers().Count() != DatabaseEntries)
        ReadDatabaseValues(false);
    QStringList names;
    // The step 7919 spreads the picks: with arg 0 and i = 1, 1000 + 7919 % 9000 gives "User8919";
    // with arg 1 and i = 1, 7919 % 1000 gives "clan919member", aimed at "Clan919*".
    for (int i = 0; i < 1000; ++i) {
        if (state.range(0) == 0)
            names << PlainName(PatternEntries + (i * 7919) % (DatabaseEntries - PatternEntries));
        else if (state.range(0) == 1)
            names << "clan" + QString::number((i * 7919) % PatternEntries) + "member";
        else
            names << "Nobody" + QString::number(i);
    }
    // Cycling through the 1,000 names makes successive iterations look up different names.
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindDatabaseUser(names[next]));
        next = (next + 1) % names.size();
    }
}
BENCHMARK(BM_FindDatabaseUser)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"exact0_pattern1_miss2"});

} // namespace

// The settings step ticks menu items, which need a GUI application (offscreen is enough).
int main(int argc, char** argv) {
    // The platform must be set before QGuiApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
