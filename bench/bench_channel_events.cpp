// Channel events per second through the decoder, the moderation and the handlers, with a large
// profile (10,000 database entries of which 1,000 patterns, 1,000 phrase bans, 1,000 clan bans,
// 200 users present) and with one tenth of those lists; with the full profile while one talk
// event in ten carries the trigger, half of them from ranked speakers; and with the full profile
// and talk lines of 200 characters. BM_JoinAfterDatabaseChange: the first moderated join after a
// change of the user database, with 10,000 and 40,000 entries (one in ten a pattern).
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/ChatEvents.h"
#include "channel/MessageEvents.h"
#include "channel/Moderation.h"
#include "channel/OutgoingQueue.h"
#include "channel/PresenceEvents.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "commands/CommandDispatcher.h"
#include "connection/ChatEventDecoder.h"
#include "connection/clsPacket.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelSetup.h"
#include "ui/main/Wiring.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

QByteArray EventFrame(quint32 id, const QByteArray& user, const QByteArray& text) {
    QByteArray body;
    const auto dword = [&body](quint32 v) {
        for (int i = 0; i < 4; ++i)
            body.append(char(v >> (8 * i)));
    };
    dword(id);
    dword(0);
    dword(60);
    dword(0);
    dword(0);
    dword(0);
    body.append(user).append('\0').append(text).append('\0');
    const int length = int(body.size()) + 4;
    return QByteArray(1, char(0xFF)) + char(0x0F) + char(length & 0xFF) + char(length >> 8) + body;
}

// Fills the profile's lists; `scale` 10 gives the full sizes, 1 one tenth of them.
void BuildProfile(int scale) {
    ClearDatabase();
    ClearPhraseBans();
    ClearClanBans();
    ClearChannelUsers();
    clsRegistryAccess::Batch batch(*RegistryAccess); // one commit for every entry stored
    for (int i = 0; i < 1000 * scale; ++i) {
        const QString name = i % 10 == 0 ? QString("pat%1*").arg(i) : QString("user%1").arg(i);
        AddDatabaseUser({name, "", "bench", i % 2 ? "Plain" : "Banned"});
    }
    for (int i = 0; i < 100 * scale; ++i) {
        AddPhraseBan({QString("*phrase number %1*").arg(i), "bench", ""});
        AddClanBan({QString("C%1").arg(i), "bench", ""});
    }
    for (int i = 0; i < 200; ++i)
        EventShowUser(QString("present%1").arg(i), 60, 0, "3RAW 1 2 XYZ 4");
}

// Join, talk and leave of one visitor after another. With `triggered`, every tenth talk event
// is a command: from a ranked speaker ("commander...") for every twentieth, else from an
// unranked one. Talk without a command is `talkLength` characters long.
QList<QByteArray> Frames(bool triggered, int talkLength) {
    QByteArray talk = "hello everybody here";
    while (talk.size() < talkLength)
        talk += " hello everybody here";
    talk.truncate(talkLength);
    QList<QByteArray> frames;
    for (int i = 0; frames.size() < 10000; ++i) {
        const bool command = triggered && i % 10 == 0;
        const bool ranked = command && i % 20 == 0;
        const QByteArray user = (ranked ? "commander" : "visitor") + QByteArray::number(i);
        const QByteArray text = command ? ".ping present" + QByteArray::number(i % 200) : talk;
        frames << EventFrame(2, user, "RATS 0 0 0") << EventFrame(5, user, text)
               << EventFrame(3, user, "");
    }
    frames.resize(10000);
    return frames;
}

// The settings, the rank table and the layers wired, with moderation on.
void SetUpModeration() {
    static QTemporaryDir home;
    qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
    CreateGlobalInstances();
    Config->SetProfile("Bench"); // the lists are kept below a loaded profile's key
    LoadRankFile(home.path(), "{\nRank=Banned\nBanned=Y\nBanMessage=Bye\n}\n{\nRank=Plain\n}\n"
                              "{\nRank=Commander\nCommands=ping,whisperback\n}\n");
    static OpenQueueSettings queue;
    WireLayers(queue);
    Settings->SetPhraseBanning(true);
    Settings->SetPingBanning(true);
    Settings->SetPing500(true);
    Settings->SetMassloadBanning(true);
    Settings->SetJoinLeave(false);
}

void Dispatch(clsPacket& packet, const QByteArray& frame) {
    packet.SetData(frame);
    packet.Skip(4);
    DispatchChatEvent(DecodeChatEvent(packet));
}

void RunEvents(benchmark::State& state, int scale, bool triggered, int talkLength = 20) {
    SetUpModeration();
    BuildProfile(scale);
    if (triggered) {
        for (int i = 0; i < 10000; i += 20)
            AddDatabaseUser({QString("commander%1").arg(i), "", "bench", "Commander"});
    }
    BotFlags = 0x02;
    const QList<QByteArray> frames = Frames(triggered, talkLength);
    clsPacket packet;
    for (auto _ : state) {
        for (const QByteArray& frame : frames)
            Dispatch(packet, frame);
        ClearQueue();
    }
    state.SetItemsProcessed(state.iterations() * frames.size());
    UnwireLayers();
    ResetGlobalInstances();
}

void BM_ChannelEvents(benchmark::State& state) {
    RunEvents(state, int(state.range(0)), false);
}

void BM_ChannelEventsWithCommands(benchmark::State& state) {
    RunEvents(state, 10, true);
}

void BM_ChannelEventsLongTalk(benchmark::State& state) {
    RunEvents(state, 10, false, int(state.range(0)));
}

// Ranges: the entries, then the change before the join: 0 none, 1 an exact entry added, 2 a
// pattern entry added, 3 an entry removed. Only the join is timed; "change_ms" is the change.
void BM_JoinAfterDatabaseChange(benchmark::State& state) {
    SetUpModeration();
    const int entries = int(state.range(0));
    const int change = int(state.range(1));
    QList<DatabaseUser> list;
    for (int i = 0; i < entries; ++i) {
        const QString name = i % 10 == 0 ? QString("pat%1*").arg(i) : QString("user%1").arg(i);
        list.append({name, "1/1/26, 12:00:00", "bench", i % 2 ? "Plain" : "Banned"});
    }
    ReplaceDatabase(list);
    BotFlags = 0x02;
    clsPacket packet;
    // The first join reads the lists before any change.
    Dispatch(packet, EventFrame(2, "first", "RATS 0 0 0"));
    Dispatch(packet, EventFrame(3, "first", ""));
    ClearQueue();
    double changeMs = 0;
    double changeTotalMs = 0;
    double joinMs = 0;
    int round = 0;
    for (auto _ : state) {
        const QByteArray visitor = "visitor" + QByteArray::number(round % 1000);
        QElapsedTimer timer;
        timer.start();
        if (change == 1)
            AddDatabaseUser({QString("added%1").arg(round), "", "bench", "Plain"});
        else if (change == 2)
            AddDatabaseUser({QString("added%1*").arg(round), "", "bench", "Plain"});
        else if (change == 3)
            RemoveDatabaseUser(QString("user%1").arg(2 * round + 1));
        changeMs = std::max(changeMs, timer.nsecsElapsed() / 1e6);
        changeTotalMs += timer.nsecsElapsed() / 1e6;
        timer.restart();
        Dispatch(packet, EventFrame(2, visitor, "RATS 0 0 0"));
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        joinMs = std::max(joinMs, timer.nsecsElapsed() / 1e6);
        Dispatch(packet, EventFrame(3, visitor, ""));
        ClearQueue();
        ++round;
    }
    state.counters["change_ms"] = round > 0 ? changeTotalMs / round : 0;
    state.counters["change_ms_max"] = changeMs;
    state.counters["join_ms_max"] = joinMs;
    UnwireLayers();
    ResetGlobalInstances();
}

} // namespace

BENCHMARK(BM_JoinAfterDatabaseChange)
    ->ArgsProduct({{10000, 40000}, {0, 1, 2, 3}})
    ->ArgNames({"entries", "change"})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChannelEvents)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChannelEventsWithCommands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChannelEventsLongTalk)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the settings tick menu actions
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
