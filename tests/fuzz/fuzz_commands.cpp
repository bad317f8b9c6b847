// Fuzzes the command dispatcher and every command handler with arbitrary text from a speaker
// whose rank holds every permission name, from the console, and from speakers who must get
// nothing (an unranked user and an empty name). A connection writes the commands' immediate
// messages to a recorder, a banned list and a clan with Shamans give the unbans and ddp
// something to work on, and the product alternates between WarCraft III and another.
#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelUsers.h"
#include "channel/ClanList.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/SettingSweeps.h"
#include "channel/UserDatabase.h"
#include "commands/ChannelCommands.h"
#include "commands/CommandDispatcher.h"
#include "commands/CommandTable.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct OpenQueue : IQueueSettings {
    bool QRemDupe() const override { return false; }
    bool WhisperBack() const override { return Settings->WhisperBack(); }
    int BaseDelay1() const override { return 0; }
    int BaseDelay2() const override { return 0; }
    int BaseDelay3() const override { return 0; }
    int CharDelay1() const override { return 0; }
    int CharDelay2() const override { return 0; }
    int CharDelay3() const override { return 0; }
    int ConstantCount() const override { return 1000; }
    int ConstantDelay() const override { return 0; }
};

std::vector<QString> words; // every word of both forms, each once per form
RecordingWriter* server = nullptr;
int rejoins = 0;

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
    const qsizetype sent = server->bncs.size();
    const int rejoined = rejoins;
    const bool sweep = SweepBan || SweepIgnore;
    if (ProcessChatCommand(speaker, text) || Queue().OutgoingQueue != before ||
        Settings->LockDown() != lockdown || server->bncs.size() != sent || rejoins != rejoined ||
        (SweepBan || SweepIgnore) != sweep)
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
    QFile file(home.path() + "/Database Config.ini");
    if (!file.open(QIODevice::WriteOnly) || file.write(RankFile()) < 0)
        std::abort();
    file.close();
    if (!LoadDatabaseConfig(home.path()))
        std::abort();
    static OpenQueue queue;
    SetQueueSettings(&queue);
    InstallSettingSweeps();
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

// Each line of the input is one text. Its first byte picks the speaker and, when it is above
// 0x7F, a command word to put before the rest, so that most texts reach a handler.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FreshLists();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        const quint8 pick = quint8(line[0]);
        QString text = QString::fromUtf8(line.mid(1));
        Config->SetProductID((pick & 0x20) ? "D2DV" : "WAR3");
        BotClanRank = (pick & 0x10) ? 3 : 4;
        if (pick & 0x80)
            text = words[pick % words.size()] + ((pick & 0x40) ? " " : "") + text;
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
