// The banned-users viewer open, shown (offscreen) and refreshing at every ban, while ban lines
// arrive in the batches of one event-loop turn: 640 bans of new names, and 640 lines of which
// every other one unbans a name spread over the list, with 5,000 and 20,000 users banned
// before. A turn is the batch and the loop's work after it; the longest turn is what the
// program stalls for at most.
#include "bench/EventTurns.h"
#include "bench/OffscreenBenchmarks.h"
#include "channel/BanList.h"
#include "channel/ChatEvents.h"
#include "channel/MessageEvents.h"
#include "core/ChatEvent.h"
#include "core/Globals.h"
#include "ui/dialogs/frmViewBanned.h"
#include "ui/main/ListDialogWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

ChatEvent InfoLine(const QString& text) {
    return {18, 0, 0, QString(), text};
}

QString Banned(int i) {
    return "banned" + QString::number(i);
}

void BM_BanViewerRefreshing(benchmark::State& state) {
    static QTemporaryDir home;
    qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
    CreateGlobalInstances();
    QWidget window;
    ListDialogWindows dialogs(window);
    SetBannedListChanged([&dialogs] { dialogs.BannedListChanged(); });
    const int present = int(state.range(0));
    const bool unbansToo = state.range(1) != 0;
    const int events = 640;
    Turns turns;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearBannedList();
        for (int i = 0; i < present; ++i)
            AddBannedUser({Banned(i), "Op", "1/1/26, 12:00:00", "flood"});
        dialogs.OpenBannedUsersViewer();
        auto* viewer = window.findChild<frmViewBanned*>();
        viewer->Check1->setChecked(true);
        QApplication::processEvents();
        state.ResumeTiming();
        turns = DispatchInTurns(events, [&](int j) {
            if (unbansToo && j % 2)
                DispatchChatEvent(
                    InfoLine(Banned(j * (present / events)) + " was unbanned by Op."));
            else
                DispatchChatEvent(
                    InfoLine("new" + QString::number(j) + " was banned by Op (spam)."));
        });
        rows = viewer->lvBan->topLevelItemCount();
        state.PauseTiming();
        delete viewer;
        state.ResumeTiming();
    }
    state.counters["total_ms"] = turns.totalMs;
    state.counters["longest_turn_ms"] = turns.longestMs;
    state.counters["longest_turn_cpu_ms"] = turns.longestCpuMs;
    state.counters["rows"] = rows;
    state.counters["banned"] = BanList().Count();
    SetBannedListChanged(nullptr);
    ResetGlobalInstances();
}
BENCHMARK(BM_BanViewerRefreshing)
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
