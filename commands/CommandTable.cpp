/*
 * Two static tables map each command word, by the form it was given in, to the permission a rank
 * must grant and the action that runs it. Aliases repeat the permission and action of their main
 * word: "b" needs "ban" and runs BanCommand, and "rj" needs "resign". FindCommandWord builds a
 * hash index of each table once and answers lookups from it, while CommandWords hands out the
 * tables themselves in their written order. One word may sit in both tables with different
 * actions, as "ping" or "designate" do, and the form chosen depends on whether the command carried
 * an argument.
 */
#include "commands/CommandTable.h"

#include "commands/ChannelCommands.h"
#include "commands/ClanCommands.h"
#include "commands/ConfigurationCommands.h"
#include "commands/DisplayCommands.h"
#include "commands/InformationCommands.h"
#include "commands/ListCommands.h"
#include "commands/SettingCommands.h"
#include "commands/TargetCommands.h"

#include <QHash>

namespace {

// One row per word, in the order of their permission names.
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
    {"help", "help", HelpCommand},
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
    {"rankcommands", "rankcommands", RankCommandsCommand},
    {"rankinfo", "rankinfo", RankInfoCommand},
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
    {"setcdkey", "setcdkey", SetCDKeyCommand},
    {"setcdkeyex", "setcdkeyex", SetExpansionCDKeyCommand},
    {"setchannel", "setchannel", SetChannelCommand},
    {"setgrunt", "setgrunt", SetGruntCommand},
    {"setpassword", "setpassword", SetPasswordCommand},
    {"setpeon", "setpeon", SetPeonCommand},
    {"setproduct", "setproduct", SetProductCommand},
    {"setserver", "setserver", SetServerCommand},
    {"setshaman", "setshaman", SetShamanCommand},
    {"settrigger", "settrigger", SetTriggerCommand},
    {"setusername", "setusername", SetUserNameCommand},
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
    {"whois", "whois", WhoIsCommand},
};

// The words taken when the command had no argument. Several of them run prompt actions instead of
// the argument actions. Bare "whois" needs the "finduser" permission, not "whois", so a rank
// granting only "whois" can use it only with an argument. "scq" shares "cq", and "ver", "about"
// and "bot" share "version".
const CommandWord WithoutArgument[] = {
    {"addphrase", "addphrase", AddPhraseSyntaxCommand},
    {"availableranks", "availableranks", AvailableRanksCommand},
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
    {"rejoin", "resign", RejoinCommand},
    {"resign", "resign", RejoinCommand},
    {"rj", "resign", RejoinCommand},
    {"say", "say", SayPromptCommand},
    {"repeat", "say", SayPromptCommand},
    {"copy", "say", SayPromptCommand},
    {"send", "say", SayPromptCommand},
    {"showjoins", "showjoins", ShowJoinsCommand},
    {"sj", "showjoins", ShowJoinsCommand},
    {"shownews", "shownews", ShowNewsCommand},
    {"sn", "shownews", ShowNewsCommand},
    {"tray", "tray", TrayCommand},
    {"unbanlast", "unbanlast", UnbanLastCommand},
    {"ubl", "unbanlast", UnbanLastCommand},
    {"unhide", "unhide", UnhideCommand},
    {"show", "unhide", UnhideCommand},
    {"unignorelast", "unignorelast", UnignoreLastCommand},
    {"uil", "unignorelast", UnignoreLastCommand},
    {"unipbanlast", "unipbanlast", UnIPBanLastCommand},
    {"uipl", "unipbanlast", UnIPBanLastCommand},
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

// Builds a hash from each row's word to a pointer to that row. The pointers point into the static
// arrays, so they stay valid for the life of the program.
WordIndex IndexOf(std::span<const CommandWord> words) {
    WordIndex index;
    // QHash::insert replaces an existing key, so if a word appeared twice in one table, the later
    // row would win.
    for (const CommandWord& row : words)
        index.insert(QLatin1String(row.word), &row);
    return index;
}

} // namespace

// The span covers the whole array in its written order, so the rows stay grouped by permission
// name.
std::span<const CommandWord> CommandWords(CommandForm form) {
    if (form == CommandForm::WithArgument)
        return WithArgument;
    return WithoutArgument;
}

const CommandWord* FindCommandWord(CommandForm form, const QString& word) {
    // Function-local statics: each index is built on the first lookup, with initialization that
    // C++ makes thread-safe, and is reused by every call after.
    static const WordIndex withArgument = IndexOf(WithArgument);
    static const WordIndex withoutArgument = IndexOf(WithoutArgument);
    // Keys match exactly and with case, so "Ban" finds nothing; value() yields a null pointer for
    // a missing key.
    return (form == CommandForm::WithArgument ? withArgument : withoutArgument).value(word);
}
