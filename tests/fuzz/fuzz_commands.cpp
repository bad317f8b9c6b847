// Fuzzes the command dispatcher and every command handler with arbitrary text from a speaker
// whose rank holds every permission name, from the console, and from speakers who must get
// nothing (an unranked user and an empty name). The windows, the machine's uptime and the
// bot's ticks are fakes that the input steers, so the window and uptime commands take every
// path; the masking of secrets is checked against the reading of every text. A connection
// writes the commands' immediate messages to a recorder, a banned list and a clan with Shamans
// give the unbans and ddp something to work on, and the product alternates between WarCraft III
// and another.
#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/ClanList.h"
#include "channel/CommandText.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/SettingSweeps.h"
#include "channel/UserDatabase.h"
#include "commands/ChannelCommands.h"
#include "commands/CommandDispatcher.h"
#include "commands/CommandTable.h"
#include "commands/WindowControl.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "platform/SystemUptime.h"
#include "tests/channel/ChannelSetup.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"

#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<QString> words; // every word of both forms, each once per form
RecordingWriter* server = nullptr;
int rejoins = 0;

// Window steps and the machine's uptime, each answering as the input's last pick says.
quint8 steer = 0;
int windowSteps = 0;

struct SteeredWindow : IMainWindowControl {
    bool TakeFocus() override { return Step(0x01); }
    bool Hide() override { return Step(0x02); }
    bool Show() override { return Step(0x04); }
    static bool Step(quint8 failBit) {
        ++windowSteps;
        return !(steer & failBit);
    }
};

struct SteeredTray : ITrayControl {
    bool SendToTray() override { return SteeredWindow::Step(0x08); }
    bool Unload() override { return SteeredWindow::Step(0x10); }
};

struct SteeredUptime : ISystemUptime {
    qint64 Milliseconds() const override { return qint64(steer) * 1000003LL * 86400LL; }
};

// Secrets the profile holds before a text; a reply that printed one would show it.
const QString PasswordMarker = QStringLiteral("Pw#Marker1");
const QString KeyMarker = QStringLiteral("KEY#MARKER2");
const QString ExpansionKeyMarker = QStringLiteral("KEY#MARKER3");

void PlantSecrets() {
    Config->SetPassword(PasswordMarker);
    Config->SetCDKey(KeyMarker);
    Config->SetExpansionCdkey(ExpansionKeyMarker);
}

// Whether some text of the input named a secret itself; a command may then echo it.
bool secretNamed = false;

// A secret the profile still holds must appear in no queued line, unless a text named it.
bool ShowsASecret(const QString& text) {
    for (const QString& marker : {PasswordMarker, KeyMarker, ExpansionKeyMarker})
        if (text.contains(marker, Qt::CaseInsensitive))
            return true;
    return false;
}

void SecretsStayHidden() {
    if (secretNamed)
        return;
    for (const QString& queued : Queue().OutgoingQueue)
        if (ShowsASecret(queued))
            std::abort();
}

// The chat window, where the console's replies are shown.
struct SecretWatch : IChatWriter {
    void AppendChatLine(const ChatLine& line) override {
        for (const ChatSegment& segment : line)
            if (!secretNamed && ShowsASecret(segment.text))
                std::abort();
    }
};

// The masked text reads as the same commands: the argument of every secret command is the
// mask, every other argument as it was.
void MaskKeepsTheCommands(const QString& text) {
    const QStringList before = SplitCommands(text);
    const QStringList after = SplitCommands(MaskSecretArguments(text));
    if (before.size() != after.size())
        std::abort();
    for (qsizetype i = 0; i < before.size(); ++i) {
        const CommandParts was = ReadCommand(before[i]), is = ReadCommand(after[i]);
        if (was.word != is.word || was.hasArgument != is.hasArgument)
            std::abort();
        const bool secret = IsSecretCommandWord(was.word) && !was.argument.isEmpty();
        if (is.argument != (secret ? QStringLiteral("********") : was.argument))
            std::abort();
    }
}

QByteArray RankFile() {
    QSet<QString> permissions;
    for (CommandForm form : {CommandForm::WithArgument, CommandForm::WithoutArgument}) {
        for (const CommandWord& row : CommandWords(form)) {
            permissions.insert(QLatin1String(row.permission));
            words.push_back(QLatin1String(row.word));
        }
    }
    return "{\nRank=All\nAlias=a\nFriend=Y\nCanAddRanks=All,Plain\nCanDelRanks=Plain\nCommands=" +
           QStringList(permissions.begin(), permissions.end()).join(',').toLatin1() +
           "\n}\n{\nRank=Plain\n}\n";
}

void FreshLists() {
    ClearDatabase();
    ClearPhraseBans();
    ClearClanBans();
    ClearChannelUsers();
    ResetQueueState();
    AddDatabaseUser({"Boss", "", "fuzz", "All"});
    AddDatabaseUser({"*Hero", "", "fuzz", "All"});
    AddDatabaseUser({"pat*", "", "fuzz", "Plain"});
    AddDatabaseUser({"Blank", "", "fuzz", ""});
    AddPhraseBan({"*spam*", "fuzz", ""});
    AddClanBan({"AB", "fuzz", ""});
    for (const char* name : {"Boss", "Visitor", "pat1", "x*Hero", "Bot*"}) {
        ChannelUser user;
        user.FullName = name;
        user.Name = AccountPartOfName(name);
        AddChannelUser(user);
    }
    ClearBannedList();
    for (const char* name : {"Robot1", "char*acct", "Eve@USEast", "*", ""})
        AddBannedUser({name, "Boss", "", "fuzz"});
    ReplaceClanMembers({{"Quorvanel", 4, 1}, {"Sham", 3, 1}, {"", 3, 0}, {"Bob", 1, 0}});
    ResetModerationState();
    DesignatedHeir = "/heir";
    LastBannedUser = "Robot1";
    LastSquelchedUser = "Eve";
    server->bncs.clear();
    rejoins = 0;
}

// Speakers that may give no command: nothing of theirs may reach the queue. (An earlier text
// may have given the stranger an entry, by name or pattern; then there is nothing to check.)
void MustDoNothing(const QString& speaker, const QString& text) {
    if (!speaker.isEmpty() && !CommandSpeaker::User(speaker).RankText().isEmpty())
        return;
    const QStringList before = Queue().OutgoingQueue;
    const bool lockdown = Settings->LockDown();
    const QString password = Config->Password(), trigger = Config->Trigger();
    const int steps = windowSteps;
    const qsizetype sent = server->bncs.size();
    const int rejoined = rejoins;
    const bool sweep = SweepBan || SweepIgnore;
    if (ProcessChatCommand(speaker, text) || Queue().OutgoingQueue != before ||
        Settings->LockDown() != lockdown || Config->Password() != password ||
        Config->Trigger() != trigger || windowSteps != steps || server->bncs.size() != sent ||
        rejoins != rejoined || (SweepBan || SweepIgnore) != sweep)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // the settings tick menu actions
    static QTemporaryDir home;
    qputenv("QUORVANEL_HOME", home.path().toLocal8Bit());
    CreateGlobalInstances();
    Config->SetProfile("Fuzz");
    if (!LoadRankFile(home.path(), RankFile()))
        std::abort();
    static ProfileWhisperQueueSettings queue;
    SetQueueSettings(&queue);
    InstallSettingSweeps();
    static SteeredWindow window;
    static SteeredTray tray;
    static SteeredUptime uptime;
    SetMainWindowControl(&window);
    SetTrayControl(&tray);
    SetSystemUptime(&uptime);
    static SecretWatch chat;
    SetChatWriter(&chat);
    BotFlags = 0x02;
    static RecordingWriter writer;
    static TestConnectionSettings settings;
    server = &writer;
    Packet = std::make_unique<clsPacket>(&writer);
    Connection = std::make_unique<clsConnection>(*Packet, settings, [](const ChatLine&) {});
    SetRejoinChannel([] { ++rejoins; });
    BotClanTag = "QV";
    BotClanRank = 4;
    CurrentChannel = "Clan QV";
    return 0;
}

// Each line of the input is one text. Its first byte picks the speaker, the fakes' answers and
// the ticks; when it is above 0x7F the second byte picks a command word to put before the
// rest, so that most texts reach a handler.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreshLists();
    PlantSecrets();
    secretNamed = false;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        const quint8 pick = quint8(line[0]);
        QString text;
        qsizetype rest = 1;
        if ((pick & 0x80) && line.size() > 1) {
            text = words[quint8(line[1]) % words.size()] + ((pick & 0x40) ? " " : "");
            rest = 2;
        }
        text += QString::fromUtf8(line.mid(rest));
        // The ticks of start-up and logon, past or (as a wrapped counter would read) ahead of
        // now, and no logon at all.
        steer = pick;
        const qint64 now = GetTickCount();
        StartTick = (pick & 0x20) ? now + qint64(pick) * 1000 : now - qint64(pick) * 86400000LL;
        LoggedOnTick = (pick & 0x10) ? 0 : StartTick + qint64(pick & 0x0F) * 1000;
        Config->SetProductID((pick & 0x02) ? "D2DV" : "WAR3");
        BotClanRank = (pick & 0x01) ? 3 : 4;
        MaskKeepsTheCommands(text);
        secretNamed = secretNamed || ShowsASecret(text);
        switch (pick % 4) {
        case 0:
            ProcessConsoleLine(text);
            break;
        case 1:
            ProcessChatCommand("Boss", text);
            break;
        case 2:
            ProcessChatCommand("x*Hero", text);
            break;
        case 3:
            MustDoNothing("Stranger", text);
            MustDoNothing(QString(), text);
            MustDoNothing("Blank", text);
            break;
        }
        SecretsStayHidden();
        if (Queue().OutgoingQueue.size() > 2000)
            ResetQueueState();
        if (server->bncs.size() > 2000)
            server->bncs.clear();
    }
    for (const QString& queued : Queue().OutgoingQueue)
        if (queued.size() > MaxChatLineLength)
            std::abort();
    return 0;
}
