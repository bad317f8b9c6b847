#include "commands/CommandTable.h"

#include "commands/ChannelCommands.h"
#include "commands/ClanCommands.h"
#include "commands/ListCommands.h"
#include "commands/SettingCommands.h"
#include "commands/TargetCommands.h"

#include <QHash>

namespace {

// One row per word, in the order of their permission names. A row whose action is
// NoActionYet names, in its comment, the group of commands it waits for.
const CommandWord WithArgument[] = {
    {"addclan", "addclan", AddClanCommand},
    {"addphrase", "addphrase", AddPhraseCommand},
    {"add", "adduser", AddUserCommand},
    {"adduser", "adduser", AddUserCommand},
    {"ban", "ban", BanCommand},
    {"b", "ban", BanCommand},
    {"banrotation", "banrotation", BanRotationCommand},
    {"br", "banrotation", BanRotationCommand},
    {"clanbanning", "clanbanning", ClanBanningCommand},
    {"cl", "clanbanning", ClanBanningCommand},
    {"clientbanning", "clientbanning", ClientBanningCommand},
    {"cb", "clientbanning", ClientBanningCommand},
    {"ddp", "ddp", DdpCommand},
    {"delclan", "delclan", DelClanCommand},
    {"delphrase", "delphrase", DelPhraseCommand},
    {"del", "deluser", DelUserCommand},
    {"deluser", "deluser", DelUserCommand},
    {"designate", "designate", DesignateCommand},
    {"des", "designate", DesignateCommand},
    {"findclan", "findclan", FindClanCommand},
    {"findphrase", "findphrase", FindPhraseCommand},
    {"find", "finduser", FindUserCommand},
    {"finduser", "finduser", FindUserCommand},
    {"search", "finduser", FindUserCommand},
    {"floodbanning", "floodbanning", FloodBanningCommand},
    {"fb", "floodbanning", FloodBanningCommand},
    {"giveops", "giveops", GiveOpsCommand},
    {"op", "giveops", GiveOpsCommand},
    {"help", "help", NoActionYet}, // configuration, display, information
    {"idlekicking", "idlekicking", IdleKickingCommand},
    {"ik", "idlekicking", IdleKickingCommand},
    {"ignore", "ignore", IgnoreCommand},
    {"i", "ignore", IgnoreCommand},
    {"invite", "invite", InviteCommand},
    {"ipban", "ipban", IPBanCommand},
    {"ipb", "ipban", IPBanCommand},
    {"ipsweep", "ipsweep", IPSweepCommand},
    {"join", "join", JoinCommand},
    {"j", "join", JoinCommand},
    {"channel", "join", JoinCommand},
    {"kick", "kick", KickCommand},
    {"k", "kick", KickCommand},
    {"lockdown", "lockdown", LockdownCommand},
    {"ld", "lockdown", LockdownCommand},
    {"massloadbanning", "massloadbanning", MassloadBanningCommand},
    {"mlb", "massloadbanning", MassloadBanningCommand},
    {"outsiderbanning", "outsiderbanning", OutsiderBanningCommand},
    {"osb", "outsiderbanning", OutsiderBanningCommand},
    {"phrasebanning", "phrasebanning", PhraseBanningCommand},
    {"phb", "phrasebanning", PhraseBanningCommand},
    {"ping", "ping", PingCommand},
    {"pingbanning", "pingbanning", PingBanningCommand},
    {"pb", "pingbanning", PingBanningCommand},
    {"qban", "qban", QuickBanCommand},
    {"qb", "qban", QuickBanCommand},
    {"qign", "qign", QuickIgnoreCommand},
    {"qi", "qign", QuickIgnoreCommand},
    {"qkick", "qkick", QuickKickCommand},
    {"qk", "qkick", QuickKickCommand},
    {"qunban", "qunban", QuickUnbanCommand},
    {"qu", "qunban", QuickUnbanCommand},
    {"qunign", "qunign", QuickUnignoreCommand},
    {"qui", "qunign", QuickUnignoreCommand},
    {"rankcommands", "rankcommands", NoActionYet}, // configuration, display, information
    {"rankinfo", "rankinfo", NoActionYet},         // configuration, display, information
    {"removemember", "removemember", RemoveMemberCommand},
    {"rejoin", "resign", RejoinWithChannelCommand},
    {"resign", "resign", RejoinWithChannelCommand},
    {"rj", "resign", RejoinWithChannelCommand},
    {"safelist", "safelist", SafelistCommand},
    {"sl", "safelist", SafelistCommand},
    {"say", "say", SayCommand},
    {"repeat", "say", SayCommand},
    {"send", "say", SayCommand},
    {"copy", "say", SayCommand},
    {"setcdkey", "setcdkey", NoActionYet},     // configuration, display, information
    {"setcdkeyex", "setcdkeyex", NoActionYet}, // configuration, display, information
    {"setchannel", "setchannel", NoActionYet}, // configuration, display, information
    {"setgrunt", "setgrunt", SetGruntCommand},
    {"setpassword", "setpassword", NoActionYet}, // configuration, display, information
    {"setpeon", "setpeon", SetPeonCommand},
    {"setproduct", "setproduct", NoActionYet}, // configuration, display, information
    {"setserver", "setserver", NoActionYet},   // configuration, display, information
    {"setshaman", "setshaman", SetShamanCommand},
    {"settrigger", "settrigger", NoActionYet},   // configuration, display, information
    {"setusername", "setusername", NoActionYet}, // configuration, display, information
    {"spambanning", "spambanning", SpamBanningCommand},
    {"spb", "spambanning", SpamBanningCommand},
    {"statsbanning", "statsbanning", StatsBanningCommand},
    {"sb", "statsbanning", StatsBanningCommand},
    {"sweep", "sweep", SweepCommand},
    {"unban", "unban", UnbanCommand},
    {"u", "unban", UnbanCommand},
    {"unignore", "unignore", UnignoreCommand},
    {"ui", "unignore", UnignoreCommand},
    {"unipban", "unipban", UnIPBanCommand},
    {"uipb", "unipban", UnIPBanCommand},
    {"whisperback", "whisperback", WhisperBackCommand},
    {"wb", "whisperback", WhisperBackCommand},
    {"whois", "whois", NoActionYet}, // configuration, display, information
};

const CommandWord WithoutArgument[] = {
    {"addphrase", "addphrase", AddPhraseSyntaxCommand},
    {"availableranks", "availableranks", NoActionYet}, // configuration, display, information
    {"cpriv", "cpriv", ClanPrivateCommand},
    {"cpub", "cpub", ClanPublicCommand},
    {"cq", "cq", ClearQueueCommand},
    {"scq", "cq", ClearQueueCommand},
    {"designate", "designate", DesignatePromptCommand},
    {"des", "designate", DesignatePromptCommand},
    {"designated", "designated", DesignatedCommand},
    {"whois", "finduser", SearchPromptCommand},
    {"find", "finduser", SearchPromptCommand},
    {"finduser", "finduser", SearchPromptCommand},
    {"search", "finduser", SearchPromptCommand},
    {"giveops", "giveops", GiveOpsPromptCommand},
    {"op", "giveops", GiveOpsPromptCommand},
    {"hide", "hide", NoActionYet},                 // configuration, display, information
    {"hidejoins", "hidejoins", NoActionYet},       // configuration, display, information
    {"hj", "hidejoins", NoActionYet},              // configuration, display, information
    {"hidenews", "hidenews", NoActionYet},         // configuration, display, information
    {"hn", "hidenews", NoActionYet},               // configuration, display, information
    {"lockwindow", "lockwindow", NoActionYet},     // configuration, display, information
    {"lw", "lockwindow", NoActionYet},             // configuration, display, information
    {"ping", "ping", NoActionYet},                 // configuration, display, information
    {"rankcommands", "rankcommands", NoActionYet}, // configuration, display, information
    {"rankinfo", "rankinfo", NoActionYet},         // configuration, display, information
    {"rejoin", "resign", RejoinCommand},
    {"resign", "resign", RejoinCommand},
    {"rj", "resign", RejoinCommand},
    {"say", "say", SayPromptCommand},
    {"repeat", "say", SayPromptCommand},
    {"copy", "say", SayPromptCommand},
    {"send", "say", SayPromptCommand},
    {"showjoins", "showjoins", NoActionYet}, // configuration, display, information
    {"sj", "showjoins", NoActionYet},        // configuration, display, information
    {"shownews", "shownews", NoActionYet},   // configuration, display, information
    {"sn", "shownews", NoActionYet},         // configuration, display, information
    {"tray", "tray", NoActionYet},           // configuration, display, information
    {"unbanlast", "unbanlast", UnbanLastCommand},
    {"ubl", "unbanlast", UnbanLastCommand},
    {"unhide", "unhide", NoActionYet}, // configuration, display, information
    {"show", "unhide", NoActionYet},   // configuration, display, information
    {"unignorelast", "unignorelast", UnignoreLastCommand},
    {"uil", "unignorelast", UnignoreLastCommand},
    {"unipbanlast", "unipbanlast", UnIPBanLastCommand},
    {"uipl", "unipbanlast", UnIPBanLastCommand},
    {"unlockwindow", "unlockwindow", NoActionYet}, // configuration, display, information
    {"ulw", "unlockwindow", NoActionYet},          // configuration, display, information
    {"uptime", "uptime", NoActionYet},             // configuration, display, information
    {"ver", "version", NoActionYet},               // configuration, display, information
    {"version", "version", NoActionYet},           // configuration, display, information
    {"about", "version", NoActionYet},             // configuration, display, information
    {"bot", "version", NoActionYet},               // configuration, display, information
    {"whoami", "whoami", NoActionYet},             // configuration, display, information
    {"me", "whoami", NoActionYet},                 // configuration, display, information
};

using WordIndex = QHash<QString, const CommandWord*>;

WordIndex IndexOf(std::span<const CommandWord> words) {
    WordIndex index;
    for (const CommandWord& row : words)
        index.insert(QLatin1String(row.word), &row);
    return index;
}

} // namespace

std::span<const CommandWord> CommandWords(CommandForm form) {
    if (form == CommandForm::WithArgument)
        return WithArgument;
    return WithoutArgument;
}

const CommandWord* FindCommandWord(CommandForm form, const QString& word) {
    static const WordIndex withArgument = IndexOf(WithArgument);
    static const WordIndex withoutArgument = IndexOf(WithoutArgument);
    return (form == CommandForm::WithArgument ? withArgument : withoutArgument).value(word);
}
