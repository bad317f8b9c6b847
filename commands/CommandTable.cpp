#include "commands/CommandTable.h"

#include "commands/ConfigurationCommands.h"
#include "commands/DisplayCommands.h"
#include "commands/InformationCommands.h"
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
    {"ddp", "ddp", NoActionYet}, // channel and clan
    {"delclan", "delclan", DelClanCommand},
    {"delphrase", "delphrase", DelPhraseCommand},
    {"del", "deluser", DelUserCommand},
    {"deluser", "deluser", DelUserCommand},
    {"designate", "designate", NoActionYet}, // channel and clan
    {"des", "designate", NoActionYet},       // channel and clan
    {"findclan", "findclan", FindClanCommand},
    {"findphrase", "findphrase", FindPhraseCommand},
    {"find", "finduser", FindUserCommand},
    {"finduser", "finduser", FindUserCommand},
    {"search", "finduser", FindUserCommand},
    {"floodbanning", "floodbanning", FloodBanningCommand},
    {"fb", "floodbanning", FloodBanningCommand},
    {"giveops", "giveops", NoActionYet}, // channel and clan
    {"op", "giveops", NoActionYet},      // channel and clan
    {"help", "help", HelpCommand},
    {"idlekicking", "idlekicking", IdleKickingCommand},
    {"ik", "idlekicking", IdleKickingCommand},
    {"ignore", "ignore", IgnoreCommand},
    {"i", "ignore", IgnoreCommand},
    {"invite", "invite", NoActionYet}, // channel and clan
    {"ipban", "ipban", IPBanCommand},
    {"ipb", "ipban", IPBanCommand},
    {"ipsweep", "ipsweep", NoActionYet}, // channel and clan
    {"join", "join", NoActionYet},       // channel and clan
    {"j", "join", NoActionYet},          // channel and clan
    {"channel", "join", NoActionYet},    // channel and clan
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
    {"qban", "qban", NoActionYet},     // channel and clan
    {"qb", "qban", NoActionYet},       // channel and clan
    {"qign", "qign", NoActionYet},     // channel and clan
    {"qi", "qign", NoActionYet},       // channel and clan
    {"qkick", "qkick", NoActionYet},   // channel and clan
    {"qk", "qkick", NoActionYet},      // channel and clan
    {"qunban", "qunban", NoActionYet}, // channel and clan
    {"qu", "qunban", NoActionYet},     // channel and clan
    {"qunign", "qunign", NoActionYet}, // channel and clan
    {"qui", "qunign", NoActionYet},    // channel and clan
    {"rankcommands", "rankcommands", RankCommandsCommand},
    {"rankinfo", "rankinfo", RankInfoCommand},
    {"removemember", "removemember", NoActionYet}, // channel and clan
    {"rejoin", "resign", NoActionYet},             // channel and clan
    {"resign", "resign", NoActionYet},             // channel and clan
    {"rj", "resign", NoActionYet},                 // channel and clan
    {"safelist", "safelist", SafelistCommand},
    {"sl", "safelist", SafelistCommand},
    {"say", "say", NoActionYet},    // channel and clan
    {"repeat", "say", NoActionYet}, // channel and clan
    {"send", "say", NoActionYet},   // channel and clan
    {"copy", "say", NoActionYet},   // channel and clan
    {"setcdkey", "setcdkey", SetCDKeyCommand},
    {"setcdkeyex", "setcdkeyex", SetExpansionCDKeyCommand},
    {"setchannel", "setchannel", SetChannelCommand},
    {"setgrunt", "setgrunt", NoActionYet}, // channel and clan
    {"setpassword", "setpassword", SetPasswordCommand},
    {"setpeon", "setpeon", NoActionYet}, // channel and clan
    {"setproduct", "setproduct", SetProductCommand},
    {"setserver", "setserver", SetServerCommand},
    {"setshaman", "setshaman", NoActionYet}, // channel and clan
    {"settrigger", "settrigger", SetTriggerCommand},
    {"setusername", "setusername", SetUserNameCommand},
    {"spambanning", "spambanning", SpamBanningCommand},
    {"spb", "spambanning", SpamBanningCommand},
    {"statsbanning", "statsbanning", StatsBanningCommand},
    {"sb", "statsbanning", StatsBanningCommand},
    {"sweep", "sweep", NoActionYet},       // channel and clan
    {"unban", "unban", NoActionYet},       // channel and clan
    {"u", "unban", NoActionYet},           // channel and clan
    {"unignore", "unignore", NoActionYet}, // channel and clan
    {"ui", "unignore", NoActionYet},       // channel and clan
    {"unipban", "unipban", NoActionYet},   // channel and clan
    {"uipb", "unipban", NoActionYet},      // channel and clan
    {"whisperback", "whisperback", WhisperBackCommand},
    {"wb", "whisperback", WhisperBackCommand},
    {"whois", "whois", WhoIsCommand},
};

const CommandWord WithoutArgument[] = {
    {"addphrase", "addphrase", AddPhraseSyntaxCommand},
    {"availableranks", "availableranks", AvailableRanksCommand},
    {"cpriv", "cpriv", NoActionYet},           // channel and clan
    {"cpub", "cpub", NoActionYet},             // channel and clan
    {"cq", "cq", NoActionYet},                 // channel and clan
    {"scq", "cq", NoActionYet},                // channel and clan
    {"designate", "designate", NoActionYet},   // channel and clan
    {"des", "designate", NoActionYet},         // channel and clan
    {"designated", "designated", NoActionYet}, // channel and clan
    {"whois", "finduser", SearchPromptCommand},
    {"find", "finduser", SearchPromptCommand},
    {"finduser", "finduser", SearchPromptCommand},
    {"search", "finduser", SearchPromptCommand},
    {"giveops", "giveops", NoActionYet}, // channel and clan
    {"op", "giveops", NoActionYet},      // channel and clan
    {"hide", "hide", HideCommand},
    {"hidejoins", "hidejoins", HideJoinsCommand},
    {"hj", "hidejoins", HideJoinsCommand},
    {"hidenews", "hidenews", HideNewsCommand},
    {"hn", "hidenews", HideNewsCommand},
    {"lockwindow", "lockwindow", LockWindowCommand},
    {"lw", "lockwindow", LockWindowCommand},
    {"ping", "ping", BotPingCommand},
    {"rankcommands", "rankcommands", RankCommandsPromptCommand},
    {"rankinfo", "rankinfo", RankInfoPromptCommand},
    {"rejoin", "resign", NoActionYet}, // channel and clan
    {"resign", "resign", NoActionYet}, // channel and clan
    {"rj", "resign", NoActionYet},     // channel and clan
    {"say", "say", NoActionYet},       // channel and clan
    {"repeat", "say", NoActionYet},    // channel and clan
    {"copy", "say", NoActionYet},      // channel and clan
    {"send", "say", NoActionYet},      // channel and clan
    {"showjoins", "showjoins", ShowJoinsCommand},
    {"sj", "showjoins", ShowJoinsCommand},
    {"shownews", "shownews", ShowNewsCommand},
    {"sn", "shownews", ShowNewsCommand},
    {"tray", "tray", TrayCommand},
    {"unbanlast", "unbanlast", NoActionYet}, // channel and clan
    {"ubl", "unbanlast", NoActionYet},       // channel and clan
    {"unhide", "unhide", UnhideCommand},
    {"show", "unhide", UnhideCommand},
    {"unignorelast", "unignorelast", NoActionYet}, // channel and clan
    {"uil", "unignorelast", NoActionYet},          // channel and clan
    {"unipbanlast", "unipbanlast", NoActionYet},   // channel and clan
    {"uipl", "unipbanlast", NoActionYet},          // channel and clan
    {"unlockwindow", "unlockwindow", UnlockWindowCommand},
    {"ulw", "unlockwindow", UnlockWindowCommand},
    {"uptime", "uptime", UptimeCommand},
    {"ver", "version", VersionCommand},
    {"version", "version", VersionCommand},
    {"about", "version", VersionCommand},
    {"bot", "version", VersionCommand},
    {"whoami", "whoami", WhoAmICommand},
    {"me", "whoami", WhoAmICommand},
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
