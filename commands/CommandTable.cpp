#include "commands/CommandTable.h"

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
    {"help", "help", NoActionYet},       // configuration, display, information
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
    {"qban", "qban", NoActionYet},                 // channel and clan
    {"qb", "qban", NoActionYet},                   // channel and clan
    {"qign", "qign", NoActionYet},                 // channel and clan
    {"qi", "qign", NoActionYet},                   // channel and clan
    {"qkick", "qkick", NoActionYet},               // channel and clan
    {"qk", "qkick", NoActionYet},                  // channel and clan
    {"qunban", "qunban", NoActionYet},             // channel and clan
    {"qu", "qunban", NoActionYet},                 // channel and clan
    {"qunign", "qunign", NoActionYet},             // channel and clan
    {"qui", "qunign", NoActionYet},                // channel and clan
    {"rankcommands", "rankcommands", NoActionYet}, // configuration, display, information
    {"rankinfo", "rankinfo", NoActionYet},         // configuration, display, information
    {"removemember", "removemember", NoActionYet}, // channel and clan
    {"rejoin", "resign", NoActionYet},             // channel and clan
    {"resign", "resign", NoActionYet},             // channel and clan
    {"rj", "resign", NoActionYet},                 // channel and clan
    {"safelist", "safelist", SafelistCommand},
    {"sl", "safelist", SafelistCommand},
    {"say", "say", NoActionYet},                 // channel and clan
    {"repeat", "say", NoActionYet},              // channel and clan
    {"send", "say", NoActionYet},                // channel and clan
    {"copy", "say", NoActionYet},                // channel and clan
    {"setcdkey", "setcdkey", NoActionYet},       // configuration, display, information
    {"setcdkeyex", "setcdkeyex", NoActionYet},   // configuration, display, information
    {"setchannel", "setchannel", NoActionYet},   // configuration, display, information
    {"setgrunt", "setgrunt", NoActionYet},       // channel and clan
    {"setpassword", "setpassword", NoActionYet}, // configuration, display, information
    {"setpeon", "setpeon", NoActionYet},         // channel and clan
    {"setproduct", "setproduct", NoActionYet},   // configuration, display, information
    {"setserver", "setserver", NoActionYet},     // configuration, display, information
    {"setshaman", "setshaman", NoActionYet},     // channel and clan
    {"settrigger", "settrigger", NoActionYet},   // configuration, display, information
    {"setusername", "setusername", NoActionYet}, // configuration, display, information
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
    {"whois", "whois", NoActionYet}, // configuration, display, information
};

const CommandWord WithoutArgument[] = {
    {"addphrase", "addphrase", AddPhraseSyntaxCommand},
    {"availableranks", "availableranks", NoActionYet}, // configuration, display, information
    {"cpriv", "cpriv", NoActionYet},                   // channel and clan
    {"cpub", "cpub", NoActionYet},                     // channel and clan
    {"cq", "cq", NoActionYet},                         // channel and clan
    {"scq", "cq", NoActionYet},                        // channel and clan
    {"designate", "designate", NoActionYet},           // channel and clan
    {"des", "designate", NoActionYet},                 // channel and clan
    {"designated", "designated", NoActionYet},         // channel and clan
    {"whois", "finduser", SearchPromptCommand},
    {"find", "finduser", SearchPromptCommand},
    {"finduser", "finduser", SearchPromptCommand},
    {"search", "finduser", SearchPromptCommand},
    {"giveops", "giveops", NoActionYet},           // channel and clan
    {"op", "giveops", NoActionYet},                // channel and clan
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
    {"rejoin", "resign", NoActionYet},             // channel and clan
    {"resign", "resign", NoActionYet},             // channel and clan
    {"rj", "resign", NoActionYet},                 // channel and clan
    {"say", "say", NoActionYet},                   // channel and clan
    {"repeat", "say", NoActionYet},                // channel and clan
    {"copy", "say", NoActionYet},                  // channel and clan
    {"send", "say", NoActionYet},                  // channel and clan
    {"showjoins", "showjoins", NoActionYet},       // configuration, display, information
    {"sj", "showjoins", NoActionYet},              // configuration, display, information
    {"shownews", "shownews", NoActionYet},         // configuration, display, information
    {"sn", "shownews", NoActionYet},               // configuration, display, information
    {"tray", "tray", NoActionYet},                 // configuration, display, information
    {"unbanlast", "unbanlast", NoActionYet},       // channel and clan
    {"ubl", "unbanlast", NoActionYet},             // channel and clan
    {"unhide", "unhide", NoActionYet},             // configuration, display, information
    {"show", "unhide", NoActionYet},               // configuration, display, information
    {"unignorelast", "unignorelast", NoActionYet}, // channel and clan
    {"uil", "unignorelast", NoActionYet},          // channel and clan
    {"unipbanlast", "unipbanlast", NoActionYet},   // channel and clan
    {"uipl", "unipbanlast", NoActionYet},          // channel and clan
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
