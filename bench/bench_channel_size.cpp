// A big channel through the real channel pane, shown (offscreen) and with the event loop turned
// after every batch of events that one turn of the connection hands over, as the program does:
// listing 5,000, 20,000 and 40,000 users; 5,000 users leaving a channel of 25,000; a database
// change recolouring 20,000 present users; a whole new database recolouring 40,000; 5,000 joins
// of users a pattern entry bans while the bot is an operator. A turn is the batch and the loop's
// layout and painting after it; the longest turn is what the program stalls for at most. The
// figures end when the pane paints its rows holding every user present after the last change:
// "total_ms" is the user's whole wait, the loop's idle waits for the pane's timers included.
#include "bench/EventTurns.h"
#include "bench/OffscreenBenchmarks.h"
#include "channel/ChannelPane.h"
#include "channel/ChannelUsers.h"
#include "channel/ChatEvents.h"
#include "channel/PresencePane.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/ChatEvent.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelSetup.h"
#include "ui/main/ChannelPaneView.h"
#include "ui/main/ImageList.h"
#include "ui/main/Wiring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// As the program runs by default: duplicate lines are dropped, so each queued line is checked.
struct DupeFilteringQueue : OpenQueueSettings {
    bool QRemDupe() const override { return true; }
};

// The database holds the pattern entry that bans, and nothing else.
void ResetDatabase() {
    ClearDatabase();
    AddDatabaseUser({"bad*", "", "bench", "Banned"});
}

// Counts the paints of the pane's rows that show every channel user since the last Reset: the
// view lays its rows out before it paints them, so such a paint is the user seeing the channel.
class PaneShows : public QObject {
public:
    explicit PaneShows(ChannelPaneView& pane) : pane_(pane) {
        pane.viewport()->installEventFilter(this);
    }
    void Reset() { shows_ = 0; }
    bool Shown() const { return shows_ > 0; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && pane_.topLevelItemCount() == ChannelUsers().Count())
            ++shows_;
        return false;
    }

private:
    ChannelPaneView& pane_;
    int shows_ = 0;
};

struct BigChannel {
    BigChannel() {
        qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
        CreateGlobalInstances();
        Config->SetProfile("Bench"); // the database is kept below a loaded profile's key
        LoadRankFile(home.path(), "{\nRank=Banned\nBanned=Y\nBanMessage=Bye\n}\n"
                                  "{\nRank=Admin\nColor=YELLOW\n}\n");
        WireLayers(queue);
        SetPresencePane(&pane);
        SetChannelPane(&pane);
        Settings->SetJoinLeave(false);
        ResetDatabase();
        pane.resize(185, 250); // the main window's channel pane
        pane.show();
        QApplication::processEvents();
    }
    ~BigChannel() {
        SetChannelPane(nullptr);
        SetPresencePane(nullptr);
        UnwireLayers();
        ResetGlobalInstances();
    }
    QTemporaryDir home;
    DupeFilteringQueue queue;
    ImageList icons = MakeClientIcons();
    ChannelPaneView pane{nullptr, icons};
    PaneShows shows{pane};
};

// Made by the first benchmark, and gone before the application: no widget may outlive it.
std::unique_ptr<BigChannel> channel;

BigChannel& Channel() {
    if (!channel)
        channel = std::make_unique<BigChannel>();
    return *channel;
}

ChatEvent Event(qint32 id, const QString& user) {
    return {id, 0, 40, user, "RATS 0 0 0"};
}

void EnterChannel() {
    DispatchChatEvent({7, 0, 0, QString(), "Big"});
    QApplication::processEvents();
}

QString User(int i) {
    return "user" + QString::number(i);
}

PaneShows& Shows() {
    return Channel().shows;
}

// The pane lays its items out again in the turn after the last ones went in; a change made
// later finds that done.
void SettlePane() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The events in turns, and the turns after them until the pane shows the channel; the total is
// the wall time from the first event to that paint, the idle waits between turns included.
Turns InTurns(int events, const std::function<void(int)>& dispatch) {
    QElapsedTimer wait;
    wait.start();
    Turns turns = DispatchInTurns(events, [&](int i) {
        Shows().Reset();
        dispatch(i);
    });
    for (int waited = 0; waited < 2000 && !Shows().Shown(); ++waited) {
        QThread::msleep(1);
        TimedTurn(turns, [] {});
    }
    turns.totalMs = wait.nsecsElapsed() / 1e6;
    return turns;
}

// Each goal holds in every run, so each case runs five times, the worst beside the mean.
void FiveRuns(benchmark::internal::Benchmark* benchmark) {
    benchmark->Repetitions(5)->ComputeStatistics("max", [](const std::vector<double>& runs) {
        return *std::max_element(runs.begin(), runs.end());
    });
}

void Report(benchmark::State& state, const Turns& turns) {
    ReportTurns(state, turns);
    state.counters["pane_items"] = Channel().pane.topLevelItemCount();
    state.counters["channel_users"] = ChannelUsers().Count();
    state.counters["shown"] = Shows().Shown();
}

Turns ListUsers(int users) {
    return InTurns(users, [](int i) { DispatchChatEvent(Event(1, User(i))); });
}

void BM_ListChannel(benchmark::State& state) {
    Channel();
    const int users = int(state.range(0));
    Turns turns;
    for (auto _ : state) {
        EnterChannel();
        turns = ListUsers(users);
    }
    Report(state, turns);
}
BENCHMARK(BM_ListChannel)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(FiveRuns);

// Every fifth user of the channel leaves, so the leaves are spread over the whole pane.
void BM_LeavesFromBigChannel(benchmark::State& state) {
    Channel();
    const int present = int(state.range(0));
    const int leaves = int(state.range(1));
    Turns turns;
    for (auto _ : state) {
        state.PauseTiming();
        EnterChannel();
        ListUsers(present);
        state.ResumeTiming();
        const int step = present / leaves;
        turns = InTurns(leaves, [step](int i) { DispatchChatEvent(Event(3, User(i * step))); });
    }
    Report(state, turns);
}
BENCHMARK(BM_LeavesFromBigChannel)
    ->Args({25000, 5000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(FiveRuns);

// Untimed: the database reset and given the entries `addEntries` adds, then a channel of
// `present` users listed and laid out.
void ListUntimed(benchmark::State& state, int present, const std::function<void()>& addEntries) {
    state.PauseTiming();
    ResetDatabase();
    addEntries();
    EnterChannel();
    ListUsers(present);
    SettlePane();
    state.ResumeTiming();
}

// One database change recolours every present user; the turn after it paints the pane. Ranges:
// the users present, then the change: 0 an exact entry added, 1 a pattern entry added, 2 an
// entry removed. "pass_again_ms" is one more recolouring pass alone, without the change.
void BM_RecolourBigChannel(benchmark::State& state) {
    Channel();
    const int present = int(state.range(0));
    const int change = int(state.range(1));
    Turns turns;
    for (auto _ : state) {
        ListUntimed(state, present, [] { AddDatabaseUser({"user17", "", "bench", "Admin"}); });
        turns = InTurns(1, [change](int) {
            if (change == 0)
                AddDatabaseUser({"user42", "", "bench", "Admin"});
            else if (change == 1)
                AddDatabaseUser({"user1*", "", "bench", "Admin"});
            else
                RemoveDatabaseUser("user17");
        });
        QElapsedTimer pass;
        pass.start();
        Channel().pane.ReColorChannelList();
        state.counters["pass_again_ms"] = pass.nsecsElapsed() / 1e6;
    }
    Report(state, turns);
}
BENCHMARK(BM_RecolourBigChannel)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({20000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(FiveRuns);

// A whole new database in place of the old, as a reload of the profile's database or the
// database editor gives, recolours every present user: each one fits the new pattern entry.
void BM_FullRecolour(benchmark::State& state) {
    Channel();
    const int present = int(state.range(0));
    Turns turns;
    for (auto _ : state) {
        ListUntimed(state, present, [] {});
        turns = InTurns(1, [](int) {
            ReplaceDatabase({{"bad*", "", "bench", "Banned"}, {"user*", "", "bench", "Admin"}});
        });
    }
    Report(state, turns);
}
BENCHMARK(BM_FullRecolour)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Apply(FiveRuns);

void BM_BannedJoins(benchmark::State& state) {
    Channel();
    const int joins = int(state.range(0));
    Turns turns;
    for (auto _ : state) {
        state.PauseTiming();
        ResetDatabase();
        EnterChannel();
        BotFlags = 0x02;
        ClearQueue();
        state.ResumeTiming();
        turns =
            InTurns(joins, [](int i) { DispatchChatEvent(Event(2, "bad" + QString::number(i))); });
    }
    Report(state, turns);
    state.counters["queued"] = Queue().OutgoingQueue.size();
}
BENCHMARK(BM_BannedJoins)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv, [] { channel.reset(); });
}
