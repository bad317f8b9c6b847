// A big channel through the real channel pane: listing 5,000 and 20,000 users, and 5,000 joins
// of users a pattern entry bans while the bot is an operator, handed over in the batches of one
// event-loop turn; the longest batch is what the program stalls for at most.
#include "channel/ChannelPane.h"
#include "channel/ChannelUsers.h"
#include "channel/ChatEvents.h"
#include "channel/PresencePane.h"
#include "channel/UserDatabase.h"
#include "connection/ConnectionDriver.h"
#include "core/BotState.h"
#include "core/ChatEvent.h"
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelSetup.h"
#include "ui/main/ChannelPaneView.h"
#include "ui/main/ImageList.h"
#include "ui/main/Wiring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// As the program runs by default: duplicate lines are dropped, so each queued line is checked.
struct DupeFilteringQueue : OpenQueueSettings {
    bool QRemDupe() const override { return true; }
};

struct BigChannel {
    BigChannel() {
        qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
        CreateGlobalInstances();
        LoadRankFile(home.path(), "{\nRank=Banned\nBanned=Y\nBanMessage=Bye\n}\n");
        WireLayers(queue);
        SetPresencePane(&pane);
        SetChannelPane(&pane);
        Settings->SetJoinLeave(false);
        ClearDatabase();
        AddDatabaseUser({"bad*", "", "bench", "Banned"});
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
};

BigChannel& Channel() {
    static BigChannel channel;
    return channel;
}

ChatEvent Event(qint32 id, const QString& user) {
    return {id, 0, 40, user, "RATS 0 0 0"};
}

void BM_ListChannel(benchmark::State& state) {
    BigChannel& channel = Channel();
    const int users = int(state.range(0));
    for (auto _ : state) {
        DispatchChatEvent({7, 0, 0, QString(), "Big"});
        for (int i = 0; i < users; ++i)
            DispatchChatEvent(Event(1, "user" + QString::number(i)));
    }
    state.counters["pane_items"] = channel.pane.topLevelItemCount();
    state.counters["channel_users"] = ChannelUsers().Count();
}
BENCHMARK(BM_ListChannel)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BannedJoins(benchmark::State& state) {
    BigChannel& channel = Channel();
    const int joins = int(state.range(0));
    double longestMs = 0;
    for (auto _ : state) {
        DispatchChatEvent({7, 0, 0, QString(), "Big"});
        BotFlags = 0x02;
        ClearQueue();
        QElapsedTimer batch;
        for (int i = 0; i < joins; i += ConnectionDriver::FramesPerTurn) {
            batch.start();
            for (int j = i; j < std::min<int>(joins, i + ConnectionDriver::FramesPerTurn); ++j)
                DispatchChatEvent(Event(2, "bad" + QString::number(j)));
            longestMs = std::max(longestMs, batch.nsecsElapsed() / 1e6);
        }
    }
    state.counters["longest_turn_ms"] = longestMs;
    state.counters["queued"] = Queue().OutgoingQueue.size();
    state.counters["pane_items"] = channel.pane.topLevelItemCount();
}
BENCHMARK(BM_BannedJoins)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
