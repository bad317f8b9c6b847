// A logged-on bot under a chat flood: the fake chat server (a process of its own) sends 500,000
// talk events as fast as loopback carries them, and the benchmark reports the longest time
// the event loop went without a turn, the most processor time the main thread spent in one turn
// (which a busy machine does not change) and how much the bot's memory grew meanwhile. With
// mode 1 every event also goes through the channel's talk handler with moderation on; mode 2
// adds the chat pane, shown, which prints every line the handler prints, as in the program;
// mode 3 is mode 2 with the pane writing line by line as it did before it gathered a turn's
// lines (over fewer events: it is slow).
#include "bench/OffscreenBenchmarks.h"
#include "bench/ThreadCpu.h"
#include "channel/MessageEvents.h"
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "connection/ConnectionDriver.h"
#include "connection/clsConnection.h"
#include "core/BotState.h"
#include "core/ChatEvent.h"
#include "core/Globals.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/fakes/TestAddress.h"
#include "tests/ui/main/LineByLineChatPane.h"
#include "ui/main/ChatPane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace {

enum Mode { Connection, Channel, Window, WindowLineByLine };

class BenchSettings : public IConnectionSettings {
public:
    LogonSettings Read() const override { return cfg; }
    bool AdoptNewPassword() override { return true; }
    LogonSettings cfg;
};

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
qint64 StatusKb(const QByteArray& field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ":"))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Moderation on, a rank file and an open queue, so the talk handler does its full work.
void SetUpChannel(const QString& home) {
    CreateGlobalInstances();
    LoadRankFile(home, "{\nRank=Banned\nBanned=Y\nBanMessage=Bye\n}\n{\nRank=Plain\n}\n");
    static OpenQueueSettings queue;
    SetQueueSettings(&queue);
    Settings->SetPhraseBanning(true);
    Settings->SetFilterFlood(true);
    Settings->SetFloodBanning(true);
    BotFlags = 0x02;
}

// Counts the lines on their way to the pane.
class CountingWriter : public IChatWriter {
public:
    explicit CountingWriter(IChatWriter& pane) : pane_(pane) { SetChatWriter(this); }
    ~CountingWriter() override { SetChatWriter(nullptr); }
    void AppendChatLine(const ChatLine& line) override {
        ++lines;
        pane_.AppendChatLine(line);
    }
    qint64 lines = 0;

private:
    IChatWriter& pane_;
};

// The chat pane in a window of its own, in its place as designed.
struct ShownPane {
    explicit ShownPane(Mode mode) {
        if (mode == WindowLineByLine)
            pane = new testsupport::LineByLineChatPane(&window);
        else
            pane = new ChatPane(&window);
        pane->setGeometry(8, 8, 441, 273);
        window.resize(457, 289);
        window.show();
    }
    QWidget window;
    ChatPane* pane = nullptr;
};

void BM_ChatFlood(benchmark::State& state) {
    const auto mode = Mode(state.range(0));
    const qint64 kEvents = state.range(1);
    const bool channel = mode != Connection;
    QTemporaryDir home;
    qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
    if (channel)
        SetUpChannel(home.path());
    const QString address = fakes::TestAddress(200 + int(state.range(0)));
    QProcess servers;
    servers.start(QV_FAKE_SERVERS, {"--address", address, "--account", "Bench:secret", "--key",
                                    "13:52:6353193:fc010000", "--flood", QString::number(kEvents)});
    if (!servers.waitForReadyRead(10000)) {
        state.SkipWithError("the fake servers did not start");
        return;
    }
    BenchSettings settings;
    LogonSettings& cfg = settings.cfg;
    cfg.Profile = "Bench";
    cfg.Server = cfg.bnlsServer = address;
    cfg.ProductID = "WAR3";
    cfg.CDKey = "1234567890123";
    cfg.UserName = "Bench";
    cfg.Password = "secret";
    cfg.Channel = "Flood";
    ConnectionDriver driver(settings);
    std::optional<ShownPane> shown;
    std::optional<CountingWriter> printed;
    if (mode >= Window) {
        shown.emplace(mode);
        printed.emplace(*shown->pane);
    }
    qint64 handled = 0;
    clsConnection::ChatEventHandler = [&](const ChatEvent& event) {
        if (event.id != 5)
            return;
        ++handled;
        if (channel)
            EventTalk(event.user, event.text, event.ping, event.flags);
    };

    for (auto _ : state) {
        LoggedOnTick = 0;
        driver.Connect();
        QElapsedTimer wait;
        wait.start();
        while (LoggedOnTick == 0 && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const qint64 rssBefore = StatusKb("VmRSS");
        if (printed)
            printed->lines = 0;
        qint64 longestStallNs = 0;
        double longestTurnCpuMs = 0;
        double turnCpuStart = ThreadCpuMs();
        QElapsedTimer sinceTurn, total;
        sinceTurn.start();
        total.start();
        QTimer turn;
        turn.setInterval(0);
        QObject::connect(&turn, &QTimer::timeout, [&] {
            longestStallNs = qMax(longestStallNs, sinceTurn.nsecsElapsed());
            sinceTurn.restart();
            const double cpu = ThreadCpuMs();
            longestTurnCpuMs = std::max(longestTurnCpuMs, cpu - turnCpuStart);
            turnCpuStart = cpu;
            if (channel)
                ClearQueue(); // the pump would send them; nothing here does
        });
        turn.start();
        while (handled < kEvents && driver.wsBNCS.IsConnected() && total.elapsed() < 300000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents(); // the pane shows the last turn's lines
        const double lastTurnCpuMs = ThreadCpuMs() - turnCpuStart;
        state.counters["last_turn_cpu_ms"] = lastTurnCpuMs;
        longestTurnCpuMs = std::max(longestTurnCpuMs, lastTurnCpuMs);
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        state.counters["events"] = double(handled);
        state.counters["longest_stall_ms"] = double(longestStallNs) / 1e6;
        state.counters["longest_turn_cpu_ms"] = longestTurnCpuMs;
        state.counters["memory_growth_MB"] = double(StatusKb("VmHWM") - rssBefore) / 1024.0;
        state.counters["events_per_s"] = double(handled) * 1e9 / double(total.nsecsElapsed());
        if (printed)
            state.counters["lines_per_s"] =
                double(printed->lines) * 1e9 / double(total.nsecsElapsed());
    }
    clsConnection::ChatEventHandler = nullptr;
    servers.kill();
    servers.waitForFinished();
    if (channel)
        ResetGlobalInstances();
}

} // namespace

BENCHMARK(BM_ChatFlood)
    ->Args({Connection, 500000})
    ->Args({Channel, 500000})
    ->Args({Window, 500000})
    ->Args({WindowLineByLine, 50000})
    ->ArgNames({"mode", "events"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A widget application: the settings tick menu actions, and the pane is a widget.
int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
