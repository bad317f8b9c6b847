// Cost of the settings store: one read, one write, and listing a key with 10,000 subkeys.
// The outgoing queue reads its timings from the store while lines wait, so the read matters.
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString QueueKey = QueueProfileKey("Default");

void BM_ReadDWORD(benchmark::State& state) {
    // Each benchmark makes its own clsRegistryAccess and writes the value once before the loop, so
    // every timed read finds it.
    clsRegistryAccess reg;
    reg.WriteDWORD(QueueKey, "BaseDelay1", 1600);
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.ReadDWORD(QueueKey, "BaseDelay1", 0));
}
BENCHMARK(BM_ReadDWORD);

void BM_ReadString(benchmark::State& state) {
    clsRegistryAccess reg;
    const QString key = ProfileSubkey("Default", ConfigurationKey);
    reg.WriteString(key, "Channel", "Clan Vy");
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.ReadString(key, "Channel", QString()));
}
BENCHMARK(BM_ReadString);

void BM_WriteDWORD(benchmark::State& state) {
    clsRegistryAccess reg;
    const QString key = ProfileSubkey("Default", DisplayKey);
    qint32 value = 0;
    // The expression ++value & 1 alternates 1, 0, 1, and so on, so each write changes the stored
    // value.
    for (auto _ : state)
        reg.WriteDWORD(key, "WhisperBack", ++value & 1);
}
BENCHMARK(BM_WriteDWORD);

void BM_EnumKeys10000(benchmark::State& state) {
    clsRegistryAccess reg;
    const QString key = ProfileSubkey("Big", DatabaseKey);
    QStringList names;
    // The subkeys are created only when listing does not already find 10,000, so a store that
    // already holds them is reused.
    if (reg.EnumKeys(key, names) != 10000)
        for (int i = 0; i < 10000; ++i)
            reg.CreateKey(key + "\\user" + QString::number(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(reg.EnumKeys(key, names));
    // The counter reports the count from the last listing and should be 10,000.
    state.counters["subkeys"] = double(names.size());
}
BENCHMARK(BM_EnumKeys10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The temporary folder lasts for the whole of main, and QUORVANEL_HOME is set before any
    // benchmark opens the store.
    QTemporaryDir home;
    qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
