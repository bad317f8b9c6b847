// What the command tests stand on: the channel fixture with a queue that whispers back as the
// settings say, a loaded profile and a rank table of a few ranks:
//   Owner  every permission name of the command table, Friend, may add and remove any rank;
//   Admin  the list, target and a few setting commands, Friend, may add Mod and Admin (alias
//          "a") and remove Mod;
//   Mod    kick, and through AdditionalRanks Op's ban; may add no rank;
//   Op     ban; Helper adduser and deluser without any rights text;
//   Friend safelisted, no commands; Plain nothing.
#pragma once

#include "commands/CommandDispatcher.h"
#include "commands/CommandTable.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/channel/ChannelFixture.h"

#include <QSet>

// The queue of the channel fixture, but replies are whispered back only while the setting says
// so.
struct WhisperBackQueueSettings : OpenQueueSettings {
    bool WhisperBack() const override { return Settings && Settings->WhisperBack(); }
};

inline QByteArray EveryPermissionName() {
    QSet<QString> names;
    for (CommandForm form : {CommandForm::WithArgument, CommandForm::WithoutArgument})
        for (const CommandWord& row : CommandWords(form))
            names.insert(QLatin1String(row.permission));
    return QStringList(names.begin(), names.end()).join(',').toLatin1();
}

inline QByteArray CommandRankFile() {
    return "{\nRank=Owner\nFriend=Y\nCanAddRanks=Owner,Admin,Mod,Op,Friend,Plain\n"
           "CanDelRanks=Owner,Admin,Mod,Op,Friend,Plain\nCommands=" +
           EveryPermissionName() +
           "\n}\n"
           "{\nRank=Admin\nAlias=a\nFriend=Y\nCanAddRanks=Mod, Admin\nCanDelRanks=Mod\n"
           "Commands=ban,kick,ipban,ignore,ping,finduser,adduser,deluser,addphrase,findphrase,"
           "delphrase,addclan,findclan,delclan,whisperback,phrasebanning,lockdown\n}\n"
           "{\nRank=Mod\nCommands=kick\nAdditionalRanks=Op\n}\n"
           "{\nRank=Op\nCommands=ban\n}\n"
           "{\nRank=Helper\nCommands=adduser,deluser\n}\n"
           "{\nRank=Friend\nFriend=Y\n}\n"
           "{\nRank=Plain\n}\n";
}

struct CommandFixture : ChannelFixture {
    CommandFixture() : ChannelFixture(CommandRankFile()) {
        SetQueueSettings(&whisperBackQueue);
        Config->SetProfile("Test");
        Settings->SetWhisperBack(true);
    }

    static bool Add(const QString& name, const QString& rank) {
        return bool(AddDatabaseUser({name, QString(), "test", rank}));
    }
    static void Present(const QString& fullName, qint32 ping = 60) {
        ChannelUser user;
        user.Name = AccountPartOfName(fullName);
        user.FullName = fullName;
        user.Ping = ping;
        AddChannelUser(user);
    }
    static QStringList Queued() { return Queue().OutgoingQueue; }
    // The console's replies: the information lines of the chat window.
    QStringList Shown() const { return LinesIn(ColorInfo); }
    // The console's refusals: its error lines.
    QStringList Refused() const { return LinesIn(ColorError); }
    QStringList LinesIn(ChatColor color) const {
        QStringList texts;
        for (const ChatLine& line : chat.lines)
            if (line.size() == 1 && line.first().color == color)
                texts << line.first().text;
        return texts;
    }

    WhisperBackQueueSettings whisperBackQueue;
};
