// Fuzzes the chat events as the program receives them: 0x0F frames built from the input go
// through a connection in chat, the layers wired as the program wires them, into every chat-event
// handler. Every moderation rule is on and the bot is an operator; the rank file holds banned,
// ignored, friend and command-holding ranks, the database exact and pattern entries, and there
// are phrase and clan bans and a mailbox, so triggered talk reaches the command processor. The
// lockdown and the safelist bypass, which stop every other rule, are the input's to switch.
//
// Checked after every event: no queued line is longer than the server takes and none is empty,
// no moderation action names nobody, no chat line the connection sent is longer, a command of an
// empty-named speaker queues nothing, and a chat event out of turn reaches no handler.
#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/ClanList.h"
#include "channel/MessageEvents.h"
#include "channel/Moderation.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/ProfileLists.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "commands/CommandDispatcher.h"
#include "commands/CommandTable.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"
#include "ui/main/Wiring.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryDir>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sink : IChatWriter {
    void AppendChatLine(const ChatLine& line) override {
        for (const ChatSegment& segment : line)
            touched += segment.text.size();
    }
    qsizetype touched = 0;
};

ManualClock fuzzClock;
RecordingWriter* server = nullptr;
std::vector<QString> words; // every command word of both forms

QByteArray RankFile() {
    QSet<QString> permissions;
    for (CommandForm form : {CommandForm::WithArgument, CommandForm::WithoutArgument}) {
        for (const CommandWord& row : CommandWords(form)) {
            permissions.insert(QLatin1String(row.permission));
            words.push_back(QLatin1String(row.word));
        }
    }
    const QByteArray all = QStringList(permissions.begin(), permissions.end()).join(',').toLatin1();
    return "{\nRank=All\nAlias=a\nFriend=Y\nCanAddRanks=All,Plain\nCanDelRanks=Plain\nCommands=" +
           all + "\n}\n{\nRank=Commander\nCommands=" + all +
           "\n}\n{\nRank=Banned\nBanned=Y\nBanMessage=Go away\n}\n"
           "{\nRank=Shunned\nBanned=Y\nIgnored=Y\n}\n{\nRank=Ignored\nIgnored=Y\n}\n"
           "{\nRank=Friend\nFriend=Y\nGreetMessage=Welcome back, friend\n}\n"
           "{\nRank=Greeter\nGreetMessage=" +
           QByteArray(240, 'g') + "\n}\n{\nRank=Plain\n}\n";
}

// The switches of the moderation, all on. The lockdown and the bypass of the safelist are the
// input's, since each alone decides every event it meets.
constexpr clsSettings::Switch ModerationSwitches[] = {
    clsSettings::Switch::OutsiderClanBan, clsSettings::Switch::FilterSpam,
    clsSettings::Switch::FilterFlood,     clsSettings::Switch::BanRotation,
    clsSettings::Switch::ClanBanning,     clsSettings::Switch::ClientBanning,
    clsSettings::Switch::ClientSTAR,      clsSettings::Switch::ClientSEXP,
    clsSettings::Switch::ClientW2BN,      clsSettings::Switch::ClientD2DV,
    clsSettings::Switch::ClientD2XP,      clsSettings::Switch::ClientWAR3,
    clsSettings::Switch::ClientW3XP,      clsSettings::Switch::PingUDP,
    clsSettings::Switch::BanSquelched,    clsSettings::Switch::FloodBanning,
    clsSettings::Switch::IdleKicking,     clsSettings::Switch::MassloadBanning,
    clsSettings::Switch::MassloadNumbers, clsSettings::Switch::SpamFloodBanning,
    clsSettings::Switch::MassloadJoins,   clsSettings::Switch::PhraseBanning,
    clsSettings::Switch::StatsBanning,    clsSettings::Switch::StatsSTAR,
    clsSettings::Switch::StatsSEXP,       clsSettings::Switch::StatsW2BN,
    clsSettings::Switch::StatsWAR3,       clsSettings::Switch::StatsW3XP,
    clsSettings::Switch::StatsD2DV,       clsSettings::Switch::StatsD2XP,
    clsSettings::Switch::PingBanning,     clsSettings::Switch::Ping0,
    clsSettings::Switch::Ping1,           clsSettings::Switch::Ping300,
    clsSettings::Switch::Ping500,
};

// Sets a switch only when it differs, so an unchanged profile writes nothing.
void SetSwitch(clsSettings::Switch which, bool on) {
    if (Settings->On(which) != on)
        Settings->Set(which, on);
}

const QString Triggers[] = {".", "!", "?", "/"};
const QString BotProducts[] = {"WAR3", "D2DV", "STAR"};

// The profile of one input, from its first two bytes; commands of the previous input may have
// changed any of it.
void ApplyProfile(quint8 switches, quint8 numbers) {
    for (clsSettings::Switch which : ModerationSwitches)
        SetSwitch(which, true);
    SetSwitch(clsSettings::Switch::LockDown, switches & 0x01);
    SetSwitch(clsSettings::Switch::ByPassSafelist, switches & 0x02);
    SetSwitch(clsSettings::Switch::DisplayNonSafe, switches & 0x04);
    SetSwitch(clsSettings::Switch::JoinLeave, switches & 0x08);
    SetSwitch(clsSettings::Switch::LockWindow, false);
    SetSwitch(clsSettings::Switch::WhisperBack, switches & 0x10);
    if (Settings->QRemBanned() != bool(switches & 0x20))
        Settings->SetQRemBanned(switches & 0x20);
    if (Settings->FloodSensitivity() != numbers % 3)
        Settings->SetFloodSensitivity(numbers % 3);
    if (Settings->IdleTimeMode() != (numbers / 3) % 3)
        Settings->SetIdleTimeMode((numbers / 3) % 3);
    const QString& trigger = Triggers[(numbers >> 4) & 3];
    if (Config->Trigger() != trigger)
        Config->SetTrigger(trigger);
    const QString& product = BotProducts[(numbers >> 6) % 3];
    if (Config->ProductID() != product)
        Config->SetProductID(product);
    BotClanRank = (switches & 0x40) ? 4 : 1;
    CurrentChannel = (switches & 0x80) ? "Clan QV" : "Op Fuzz";
}

// The lists as a profile load leaves them. They are filled while no profile is loaded, so
// that only what the events and commands change is written to the store.
void FreshLists() {
    const QString profile = Config->Profile();
    Config->SetProfile(QString());
    ClearDatabase();
    ClearPhraseBans();
    ClearClanBans();
    ClearChannelUsers();
    ClearBannedList();
    ResetQueueState();
    ResetModerationHistory();
    ResetModerationState();
    SweepInProgress = false;
    static const char* const entries[][2] = {
        {"Boss", "All"},       {"Cmdr", "Commander"}, {"*Hero", "a"},       {"Banned", "Banned"},
        {"Shun", "Shunned"},   {"Ign", "Ignored"},    {"Friend", "Friend"}, {"Greet", "Greeter"},
        {"Nope", "Undefined"}, {"pat*", "Plain"},     {"ban?*", "Banned"},  {"fr?end*", "Friend"},
        {"cmd*", "Commander"},
    };
    for (const auto& [name, rank] : entries)
        AddDatabaseUser({name, "", "fuzz", rank});
    AddPhraseBan({"*spam*", "fuzz", ""});
    AddPhraseBan({"*bad?word*", "fuzz", ""});
    AddClanBan({"AB", "fuzz", ""});
    AddClanBan({"x", "fuzz", ""});
    ReplaceClanMembers({{"Quorvanel", 4, 1}, {"Sham", 3, 1}, {"Bob", 1, 0}});
    server->bncs.clear();
    Config->SetProfile(profile);
}

// The speaker of an event; the last one is taken from the input.
QString PickName(quint8 pick, const QString& fromInput) {
    static const QString names[] = {
        "",
        "Boss",
        "Cmdr",
        "x*Hero",
        "pat12",
        "Banned",
        "ban7",
        "Ign",
        "Friend",
        "Stranger",
        "char*acct",
        "*",
        "**",
        "a*",
        "Name#1",
        "Quorvanel",
        "Greet",
        "Shun",
        "User@USEast",
        "sp ace",
        "Nope",
        "frend2",
        "Visitor9",
        "*Boss",
        QString(300, 'L'),
        "cmd" + QString(260, 'x'),
    };
    constexpr int count = int(std::size(names));
    const int index = pick % (count + 1);
    return index == count ? fromInput : names[index];
}

const qint32 Pings[] = {0, -1, 1, 60, 299, 300, 301, 500, 501, 1000, INT_MAX, INT_MIN};

// A header byte is never 0 (the NUL ends the event), so flags 0 come from 1.
quint32 PickFlags(quint8 pick) {
    return pick == 0xFF ? 0xFFFFFFFFu : quint32(pick > 0 ? pick - 1 : 0);
}

// Statstrings of every product (their codes reversed), of a clan member and of none.
const char* const Statstrings[] = {
    "RATS 0 0 0 0 0 0 0 0 RATS",
    "PXES 1 2 0 5",
    "NB2W 0 0 0",
    "VD2D",
    "PX2D",
    "VD2Dfuzz,char,xyz",
    "3RAW 1 2 BA 4",
    "PX3W 0 0 VQ 0",
    "3RAW 0 x 0",
    "RTSJ 0",
    "LTSS",
    "",
};

// The server's information lines the channel reads, the input's text in place of %1.
const char* const InfoLines[] = {
    "%1 is unavailable (do not disturb)",
    "Users in channel Op Fuzz:",
    "%1, [%1]",
    "%1 (*%1)",
    "%1 was banned by Boss (%1).",
    "%1 was banned by %1",
    "%1 was unbanned by Boss.",
    "%1 was kicked out of the channel by Boss (%1).",
    "%1 is your new designated heir.",
    "%1 has been squelched.",
    "%1 has been unsquelched.",
    "%1",
};

// The text of an event: the input's own, behind the trigger and a command word, a statstring,
// an information line or one of the replies' words; then, as the shape says, broken into lines
// or made long.
QString PickText(quint8 kind, quint8 shape, const QString& payload) {
    const QString trigger = Config->Trigger();
    const QString word = words[(kind * 7 + shape) % words.size()];
    QString text;
    switch (kind % 12) {
    case 0:
        text = payload;
        break;
    case 1:
        text = trigger + payload;
        break;
    case 2:
        text = trigger + word + " " + payload;
        break;
    case 3:
        text = trigger + word;
        break;
    case 4:
        text = "?trigger";
        break;
    case 5:
        text = "!inbox";
        break;
    case 6:
    case 7:
        text = QLatin1String(Statstrings[(kind >> 4) % std::size(Statstrings)]) + payload;
        break;
    case 8:
    case 9:
        text = QString(QLatin1String(InfoLines[(kind >> 4) % std::size(InfoLines)]))
                   .replace(QLatin1String("%1"), payload);
        break;
    case 10:
        text = "/" + payload;
        break;
    case 11:
        text = "this is spam " + payload;
        break;
    }
    if (shape & 0x01)
        text.insert(text.size() / 2, "\r\n" + trigger + word + " ");
    if (shape & 0x02)
        text.prepend('\n');
    if (shape & 0x04)
        text += QString(", ") + word + " " + payload;
    if (shape & 0x08)
        while (text.size() < 600)
            text += "long " + payload;
    if (shape & 0x10)
        while (text.size() < 4000)
            text += payload.isEmpty() ? QStringLiteral("w") : payload;
    return text;
}

QByteArray EventFrame(quint32 id, quint32 flags, qint32 ping, const QString& user,
                      const QString& text, int cut) {
    QByteArray body;
    const auto dword = [&body](quint32 v) {
        for (int i = 0; i < 4; ++i)
            body.append(char(v >> (8 * i)));
    };
    dword(id);
    dword(flags);
    dword(quint32(ping));
    dword(0);
    dword(0);
    dword(0);
    body.append(ToAnsi(user)).append('\0').append(ToAnsi(text)).append('\0');
    body.chop(qMin<qsizetype>(cut, body.size()));
    const int length = int(body.size()) + 4;
    return QByteArray(1, char(0xFF)) + char(0x0F) + char(length & 0xFF) + char(length >> 8) + body;
}

// A moderation action must name its user: "/ban  reason" would make the reason's first word
// the target. (Commands of ranked speakers may send what they typed.)
bool NamesNobody(const QString& line) {
    for (const char* action : {"/ban  ", "/kick  ", "/ignore  "})
        if (line.startsWith(QLatin1String(action), Qt::CaseInsensitive))
            return true;
    return false;
}

[[noreturn]] void Fail(const char* what, const QString& line) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, qPrintable(line));
    std::abort();
}

void CheckQueue() {
    for (const QString& line : Queue().OutgoingQueue) {
        if (line.isEmpty() || line.size() > MaxChatLineLength)
            Fail("queued line of a length the server refuses", line);
        if (NamesNobody(line))
            Fail("queued action that names nobody", line);
    }
}

// Each chat line the connection sent, a header, the text and its NUL, fits the server's limit.
void CheckSentLines() {
    for (const QByteArray& frame : server->bncs)
        if (frame.size() > 1 && quint8(frame[1]) == 0x0E &&
            frame.size() > 4 + MaxChatLineLength + 1)
            Fail("sent line of a length the server refuses", FromAnsi(frame.mid(4)));
}

// The command processor as the wiring installs it, watched: a speaker without a name must get
// nothing queued.
void WatchCommandProcessor() {
    SetCommandProcessor([](const QString& speaker, const QString& text) {
        const QStringList before = Queue().OutgoingQueue;
        const bool known = ProcessChatCommand(speaker, text);
        if (speaker.isEmpty() && (known || Queue().OutgoingQueue != before))
            Fail("a nameless speaker's command ran", text);
        return known;
    });
}

// Keeps the lists the events and the commands grow from growing without end.
void BoundLists() {
    if (Queue().OutgoingQueue.size() > 500)
        ClearQueue();
    if (ChannelUsers().Count() > 300)
        ClearChannelUsers();
    if (BanList().Count() > 300)
        ClearBannedList();
    if (server->bncs.size() > 500)
        server->bncs.clear();
}

constexpr qint64 Steps[] = {0, 10, 350, 650, 1100, 16 * 60000, 31 * 60000, 61 * 60000};

// One event of the input: its header's seven bytes, then its text up to the next NUL (the name,
// when the input gives it, before the first 0x01).
void RunEvent(clsConnection& connection, clsPacket& packet, const QByteArray& record) {
    quint8 header[7] = {};
    for (qsizetype i = 0; i < 7 && i < record.size(); ++i)
        header[i] = quint8(record[i]);
    const auto [evt, flagPick, pingPick, namePick, kind, shape, step] = header;
    const QByteArray payloadBytes = record.mid(7);
    const qsizetype split = payloadBytes.indexOf('\x01');
    const QString inputName = split >= 0 ? FromAnsi(payloadBytes.left(split)) : QString();
    const QString payload = FromAnsi(split >= 0 ? payloadBytes.mid(split + 1) : payloadBytes);

    quint32 id = evt & 0x1F;
    if (evt & 0x40)
        id |= 0x100;
    const QString user = PickName(namePick, inputName);
    const QString text = PickText(kind, shape, payload);
    const int cut = (evt & 0x20) ? 1 + step % 40 : 0;

    fuzzClock.Advance(Steps[step & 7]);
    if (!(step & 0x40))
        BotFlags = 0x02;

    packet.SetData(
        EventFrame(id, PickFlags(flagPick), Pings[pingPick % std::size(Pings)], user, text, cut));
    packet.Skip(4);
    if (evt & 0x80) {
        // Out of turn: before chat was entered, no event may reach the channel.
        connection.InChat = false;
        const QStringList before = Queue().OutgoingQueue;
        const int users = ChannelUsers().Count();
        if (connection.Dispatch(0x0F) || Queue().OutgoingQueue != before ||
            ChannelUsers().Count() != users)
            std::abort();
        connection.InChat = true;
    } else {
        // Talk, a whisper or an emote of no one gets no answer, no command and no action.
        const bool nameless = user.isEmpty() && (id == 4 || id == 5 || id == 23);
        const QStringList before = Queue().OutgoingQueue;
        if (!connection.Dispatch(0x0F))
            std::abort();
        if (nameless && Queue().OutgoingQueue != before)
            Fail("queued for a nameless speaker", Queue().OutgoingQueue.join('|'));
    }
    if (step & 0x08)
        IdleProtectPass();
    if (step & 0x10)
        PumpQueue();
    CheckQueue();
    CheckSentLines();
    BoundLists();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules("quorvanel.*=false");
    static QGuiApplication app(*argc, *argv); // the settings tick menu actions
    static QTemporaryDir home;
    qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
    CreateGlobalInstances();
    SetClock(&fuzzClock);
    if (!LoadRankFile(home.path(), RankFile()))
        std::abort();
    static ProfileWhisperQueueSettings queue;
    WireLayers(queue);
    WatchCommandProcessor();
    static Sink chat;
    SetChatWriter(&chat);
    // The switches are set before the profile is loaded, so that only changes are written.
    ApplyProfile(0, 0);
    Config->SetProfile("Fuzz");
    RegistryAccess->WriteString(ProfileListEntryKey(MailKey, "Boss"), "Friend", "hello Boss");
    RegistryAccess->WriteString(ProfileListEntryKey(MailKey, "Boss"), "Cmdr", QString(230, 'm'));
    static RecordingWriter writer;
    static TestConnectionSettings settings;
    settings.cfg.ProductID = "WAR3";
    settings.cfg.UserName = "Quorvanel";
    server = &writer;
    Packet = std::make_unique<clsPacket>(&writer);
    Connection = std::make_unique<clsConnection>(*Packet, settings, [](const ChatLine&) {});
    Connection->InChat = true;
    BotUniqueName = "Quorvanel";
    BotClanTag = "QV";
    return 0;
}

// The first two bytes set the profile (see ApplyProfile); the rest is events, each ended by a
// NUL.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    FreshLists();
    ApplyProfile(data[0], data[1]);
    const QByteArray events(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    qsizetype at = 0;
    while (at < events.size()) {
        qsizetype end = events.indexOf('\0', at);
        if (end < 0)
            end = events.size();
        RunEvent(*Connection, *Packet, events.mid(at, end - at));
        at = end + 1;
    }
    return 0;
}
