/*
 * Handles the commands that turn banning, kicking and reply options on or off or report their
 * state, all read and written through the shared Settings object. Each command lowercases its
 * argument and tries its options in a fixed order: first the plain on/off pair through
 * SwitchOption, then its own options, then status, and last the "not a valid option" reply.
 * Changes go through ReplyToChange with a success text and a function that builds the "still" text
 * on demand. Tables of coded and named switches drive the per-product options and the status
 * lists.
 */
#include "commands/SettingCommands.h"

#include "channel/BanLists.h"
#include "channel/Wildcard.h"
#include "commands/CommandReplies.h"
#include "core/Globals.h"
#include "core/clsSettings.h"

#include <limits>
#include <optional>

namespace {

using Switch = clsSettings::Switch;

QString OnOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Callers pass the lowercased option, so only these exact lowercase words ask for the state.
bool IsStatus(const QString& option) {
    return option == "status" || option == "?";
}

// "<prefix>on" and "<prefix>off" store the switch, then reply "<feature> is now on." or
// "... off." (or that it is still as it was when the store did not keep it); false (nothing
// done) for any other option.
bool SwitchOption(const CommandSpeaker& speaker, const QString& option, const QString& prefix,
                  Switch which, const QString& feature) {
    // Example: with the prefix "star ", "star on" sets on to true and "star off" to false. "star"
    // alone or "star onn" matches neither, so the function returns false and the caller tries its
    // next option.
    const bool on = option == prefix + "on";
    if (!on && option != prefix + "off")
        return false;
    // The "still" text is a function that reads Settings only when it is called, so it reports the
    // value held at that time rather than one taken here.
    ReplyToChange(
        speaker, [&] { Settings->Set(which, on); }, feature + " is now " + OnOff(on) + ".",
        [&] { return feature + " is still " + OnOff(Settings->On(which)); });
    return true;
}

void NotValid(const CommandSpeaker& speaker, const QString& command) {
    Reply(speaker,
          "That is not a valid option, please type .help " + command + " for more information.");
}

// A list of items that each end in ", ", with its last ", " turned into a full stop.
QString EndedList(const QString& items) {
    // Callers pass only non-empty text built from table rows that each end in ", ". Example:
    // "D2DV, WAR3, " becomes "D2DV, WAR3.".
    return items.chopped(2) + ".";
}

// Pairs a status-list text, which already carries its trailing ", ", with the switch that decides
// whether the text is shown.
struct NamedSwitch {
    const char* text;
    Switch which;
};

// The texts of the switches that are on, in table order.
template <size_t N> QString TextsOfSwitchesOn(const NamedSwitch (&table)[N]) {
    // Each row carries its own separator, so plain concatenation builds the list, and the result
    // is empty only when every switch in the table is off.
    QString texts;
    for (const NamedSwitch& item : table)
        if (Settings->On(item.which))
            texts += QLatin1String(item.text);
    return texts;
}

// The members with only the on, off and status options.
struct PlainSwitchCommand {
    Switch which;
    const char* feature;
    const char* statusStart;
    const char* helpWord; // null: the short "not a valid option" text
};

// Tries on/off, then status, then the invalid reply. A null helpWord picks the short on/off/status
// text instead of the reply that points to help.
void RunPlainSwitch(const CommandSpeaker& speaker, const QString& argument,
                    const PlainSwitchCommand& command) {
    const QString option = argument.toLower();
    if (SwitchOption(speaker, option, QString(), command.which, QLatin1String(command.feature)))
        return;
    if (IsStatus(option))
        Reply(speaker,
              QLatin1String(command.statusStart) + OnOff(Settings->On(command.which)) + ".");
    else if (command.helpWord)
        NotValid(speaker, QLatin1String(command.helpWord));
    else
        Reply(speaker, "That is not a valid option, use on/off/status.");
}

// A per-product (or per-mode) switch of a member: its code word, its setting and the text its
// replies begin with.
struct CodedSwitch {
    const char* code;
    Switch which;
    const char* feature;
};

// Each code is tried with a blank after it, so "star on" matches the first row and a bare code
// matches nothing. The squelch row is handled like the product rows.
const CodedSwitch ClientOptions[] = {
    {"star", Switch::ClientSTAR, "StarCraft"},
    {"sexp", Switch::ClientSEXP, "StarCraft: BroodWar"},
    {"d2dv", Switch::ClientD2DV, "Diablo II"},
    {"d2xp", Switch::ClientD2XP, "Diablo II: LoD"},
    {"war3", Switch::ClientWAR3, "WarCraft III"},
    {"w3xp", Switch::ClientW3XP, "WarCraft III: TFT"},
    {"w2bn", Switch::ClientW2BN, "WarCraft II"},
    {"squelch", Switch::BanSquelched, "Squelched"},
};

// Status-list rows are kept apart from ClientOptions and in their own order. Each ends in ", " for
// EndedList.
const NamedSwitch ClientsBanned[] = {
    {"D2DV, ", Switch::ClientD2DV}, {"D2XP, ", Switch::ClientD2XP},
    {"SEXP, ", Switch::ClientSEXP}, {"STAR, ", Switch::ClientSTAR},
    {"W2BN, ", Switch::ClientW2BN}, {"W3XP, ", Switch::ClientW3XP},
    {"WAR3, ", Switch::ClientWAR3}, {"Squelched Users, ", Switch::BanSquelched},
};

// Used only through CodedSwitchOption, so StatsBanning accepts "<code> on" and "<code> off" but
// has no per-code status option like ClientBanning's.
const CodedSwitch StatsOptions[] = {
    {"star", Switch::StatsSTAR, "Stats banning for StarCraft users with 0 wins"},
    {"sexp", Switch::StatsSEXP, "Stats banning for StarCraft: BroodWar users with 0 wins"},
    {"w2bn", Switch::StatsW2BN, "Stats banning for WarCraft II users with 0 wins"},
    {"d2dv", Switch::StatsD2DV, "Stats banning for Diablo II users with an open character"},
    {"d2xp", Switch::StatsD2XP, "Stats banning for Diablo II: LoD users with an open character"},
    {"war3", Switch::StatsWAR3, "Stats banning for WarCraft III users with a peon icon"},
    {"w3xp", Switch::StatsW3XP, "Stats banning for WarCraft III: TFT users with a peon icon"},
};

// The status list follows this table's order, which differs from the order of StatsOptions.
const NamedSwitch StatsModes[] = {
    {"STAR (0 wins), ", Switch::StatsSTAR},         {"SEXP (0 wins), ", Switch::StatsSEXP},
    {"W2BN (0 wins), ", Switch::StatsW2BN},         {"WAR3 (Peon Icon), ", Switch::StatsWAR3},
    {"W3XP (Peon Icon), ", Switch::StatsW3XP},      {"D2DV (Open Character), ", Switch::StatsD2DV},
    {"D2XP (Open Character), ", Switch::StatsD2XP},
};

// "1" is taken for "-1" as well.
const CodedSwitch PingOptions[] = {
    {"0", Switch::Ping0, "Ping banning (0ms latency)"},
    {"-1", Switch::Ping1, "Ping banning (-1ms latency)"},
    {"1", Switch::Ping1, "Ping banning (-1ms latency)"},
    {"300", Switch::Ping300, "Ping banning (>300ms latency)"},
    {"500", Switch::Ping500, "Ping banning (>500ms latency)"},
};

// There is no row for the "1" code, so Ping1 appears once in the status list.
const NamedSwitch PingModes[] = {
    {"0ms, ", Switch::Ping0},
    {"-1ms, ", Switch::Ping1},
    {">300ms, ", Switch::Ping300},
    {">500ms, ", Switch::Ping500},
};

// Stops at the first row whose code with on or off matched. True means a change was attempted and
// replied to.
template <size_t N>
bool CodedSwitchOption(const CommandSpeaker& speaker, const QString& option,
                       const CodedSwitch (&table)[N]) {
    for (const CodedSwitch& item : table)
        if (SwitchOption(speaker, option, QLatin1String(item.code) + " ", item.which,
                         QLatin1String(item.feature)))
            return true;
    return false;
}

// Sends one reply for each stored phrase the pattern fits, and nothing at all when none fits.
void PhraseDetails(const CommandSpeaker& speaker, const QString& pattern) {
    for (const PhraseBanEntry& entry : PhraseList())
        if (MatchesPattern(entry.Phrase, pattern))
            Reply(speaker,
                  entry.Phrase + ": Phrase added by " + entry.AddedBy + " at " + entry.AddedTime);
}

void PhraseListReply(const CommandSpeaker& speaker) {
    // An empty list gets a hint instead of a bare "Phrases: ." reply.
    if (PhraseList().IsEmpty()) {
        Reply(speaker,
              "No phrases have been added. Type .addphraseban <case> <phrase> to add a phrase.");
        return;
    }
    QStringList phrases;
    for (const PhraseBanEntry& entry : PhraseList())
        phrases << entry.Phrase;
    Reply(speaker, "Phrases: " + phrases.join(", ") + ".");
}

// The capacity of "number <n>" or "capacity <n>": a positive whole number after one blank.
// nullopt when the option is no capacity option at all; 0 when it carries no such number.
std::optional<qint32> CapacityOption(const QString& option) {
    // Example: "capacity 40" gives 40. "number" alone, "number x1" and "number 0" give 0. "numbers
    // 5" starts with neither keyword and a blank, so it gives nullopt.
    for (const QString& keyword : {QStringLiteral("number"), QStringLiteral("capacity")}) {
        if (option == keyword)
            return 0;
        if (!option.startsWith(keyword + " "))
            continue;
        const QString digits = option.mid(keyword.size() + 1);
        // The digits are checked one by one before conversion, so signs and blanks give 0; "number
        // 5" gives 0 because its digits begin with a blank.
        bool ok = !digits.isEmpty();
        for (const QChar c : digits)
            ok = ok && c >= '0' && c <= '9';
        // toLongLong fails only when the digits overflow 64 bits, and that failure also gives 0.
        const qint64 value = ok ? digits.toLongLong(&ok) : 0;
        // Values above the qint32 maximum, such as 3000000000, give 0 rather than wrapping.
        return ok && value > 0 && value <= std::numeric_limits<qint32>::max() ? qint32(value) : 0;
    }
    return std::nullopt;
}

} // namespace

void PhraseBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    // "phrase" gets no reply of its own; with a pattern after it, the details of the phrases
    // the pattern fits.
    if (option.startsWith("phrase ")) {
        // The pattern is cut from the original argument at offset 7, the length of "phrase ", so
        // it keeps its case while the keyword match ignores case.
        PhraseDetails(speaker, argument.mid(7));
        return;
    }
    // A bare "phrase" is consumed silently before on/off is tried.
    if (option == "phrase" ||
        SwitchOption(speaker, option, QString(), Switch::PhraseBanning, "Phrase banning"))
        return;
    if (IsStatus(option)) {
        Reply(speaker, "Phrase banning is now " + OnOff(Settings->PhraseBanning()) +
                           ". There are currently " + QString::number(PhraseList().Count()) +
                           " phrases, type .phrasebanning list for a list or .phrasebanning "
                           "phrase <phrase> for information.");
        return;
    }
    if (option == "list") {
        PhraseListReply(speaker);
        return;
    }
    NotValid(speaker, "phrasebanning");
}

void SpamBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    // Spam and outsider banning give no help word, so an unknown option gets the short
    // on/off/status reply.
    RunPlainSwitch(
        speaker, argument,
        {Switch::SpamFloodBanning, "Spam Flood banning", "Spam Flood banning is now ", nullptr});
}

void OutsiderBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    RunPlainSwitch(speaker, argument,
                   {Switch::OutsiderClanBan, "Outsider Clan banning",
                    "Outsider Clan banning is now ", nullptr});
}

void LockdownCommand(const CommandSpeaker& speaker, const QString& argument) {
    RunPlainSwitch(
        speaker, argument,
        {Switch::LockDown, "Channel lockdown", "Channel lockdown is currently ", "lockdown"});
}

void ClanBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    RunPlainSwitch(
        speaker, argument,
        {Switch::ClanBanning, "Clan banning", "Clan banning is currently ", "clanbanning"});
}

void IdleKickingCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    // The position in this array is the stored idle-time mode.
    static const QString Minutes[] = {"15", "30", "60"};
    const auto minutesSet = [] {
        const int mode = Settings->IdleTimeMode();
        // Modes 0 and 1 read as 15 and 30; any other stored mode reads as 60.
        return Minutes[mode == 0 || mode == 1 ? mode : 2];
    };
    if (SwitchOption(speaker, option, QString(), Switch::IdleKicking, "Idle kicking"))
        return;
    for (int mode = 0; mode < 3; ++mode) {
        // Only "time 15", "time 30" and "time 60" match, and the mode stored is the matching
        // position, so "time 60" stores 2.
        if (option == "time " + Minutes[mode]) {
            ReplyToChange(
                speaker, [mode] { Settings->SetIdleTimeMode(mode); },
                "Idle kicking time is now set to " + Minutes[mode] + " minutes.",
                [&] { return "Idle kicking time is still set to " + minutesSet() + " minutes"; });
            return;
        }
    }
    if (IsStatus(option)) {
        Reply(speaker, "Idle kicking is now " + OnOff(Settings->IdleKicking()) +
                           ", and the time is set to " + minutesSet() + " minutes.");
        return;
    }
    NotValid(speaker, "idlekicking");
}

void ClientBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    if (SwitchOption(speaker, option, QString(), Switch::ClientBanning, "Client banning"))
        return;
    if (IsStatus(option)) {
        Reply(speaker, "Client banning is currently " + OnOff(Settings->ClientBanning()));
        const QString banned = TextsOfSwitchesOn(ClientsBanned);
        Reply(speaker, banned.isEmpty() ? "Not banning any clients."
                                        : "Currently banning: " + EndedList(banned));
        return;
    }
    // Each row accepts "<code> on", "<code> off", "<code> status" and "<code> ?". Example: for
    // "war3 ?", mid(5) is "?" and the option starts with "war3 ", so that row's state is reported.
    for (const CodedSwitch& client : ClientOptions) {
        const QString code = QLatin1String(client.code) + " ";
        const QString feature = QLatin1String(client.feature) + " banning";
        if (SwitchOption(speaker, option, code, client.which, feature))
            return;
        // The startsWith test is needed: "sexp status" has "status" after five characters too, but
        // it must not be read as the status of the "star " row.
        if (IsStatus(option.mid(code.size())) && option.startsWith(code)) {
            Reply(speaker, feature + " is currently " + OnOff(Settings->On(client.which)));
            return;
        }
    }
    NotValid(speaker, "clientbanning");
}

void FloodBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    if (SwitchOption(speaker, option, QString(), Switch::FloodBanning, "Flood banning"))
        return;
    struct Sensitivity {
        const char* option;
        qint32 value;
        const char* reply;
    };
    // Stored values are 2 for high, 1 for normal and 0 for low.
    static const Sensitivity Sensitivities[] = {
        {"mode high", 2, "Flood sensitivity is now high."},
        {"mode normal", 1, "Flood sensitivity is now normal."},
        {"mode low", 0, "flood sensitivity is now low."},
    };
    const auto sensitivitySet = [] {
        const qint32 value = Settings->FloodSensitivity();
        // Any stored value other than 2 or 1 reads as low.
        return QString(value == 2 ? "high" : value == 1 ? "normal" : "low");
    };
    for (const Sensitivity& s : Sensitivities) {
        if (option == QLatin1String(s.option)) {
            ReplyToChange(
                speaker, [&] { Settings->SetFloodSensitivity(s.value); }, QLatin1String(s.reply),
                [&] { return "Flood sensitivity is still " + sensitivitySet(); });
            return;
        }
    }
    if (IsStatus(option)) {
        Reply(speaker, "Flood banning is currently " + OnOff(Settings->FloodBanning()) +
                           " and sensitivity is set to " + sensitivitySet() + ".");
        return;
    }
    NotValid(speaker, "floodbanning");
}

void StatsBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    // The top-level on/off is tried before any code. A per-code status such as "star status"
    // matches nothing and ends in the invalid reply.
    if (SwitchOption(speaker, option, QString(), Switch::StatsBanning, "Stats banning") ||
        CodedSwitchOption(speaker, option, StatsOptions))
        return;
    if (IsStatus(option)) {
        Reply(speaker, "Stats banning is currently " + OnOff(Settings->StatsBanning()) + ".");
        // This list keeps its last ", ".
        Reply(speaker, "Modes: " + TextsOfSwitchesOn(StatsModes));
        return;
    }
    NotValid(speaker, "statsbanning");
}

void PingBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    // The codes "0", "-1", "1", "300" and "500" each take " on" or " off"; for example, "300 on"
    // sets Ping300.
    if (SwitchOption(speaker, option, QString(), Switch::PingBanning, "Ping banning") ||
        CodedSwitchOption(speaker, option, PingOptions))
        return;
    if (IsStatus(option)) {
        Reply(speaker, "Ping banning is now " + OnOff(Settings->PingBanning()) + ".");
        const QString modes = TextsOfSwitchesOn(PingModes);
        // With no mode on, the reply is just "Modes: ".
        Reply(speaker, "Modes: " + (modes.isEmpty() ? QString() : EndedList(modes)));
        return;
    }
    NotValid(speaker, "pingbanning");
}

void BanRotationCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    if (SwitchOption(speaker, option, QString(), Switch::BanRotation, "Ban Rotation"))
        return;
    if (IsStatus(option)) {
        Reply(speaker, "Ban Rotation is currently " + OnOff(Settings->BanRotation()) +
                           " and ban capacity is set to " +
                           QString::number(Settings->BanRotationCapacity()) + ".");
        return;
    }
    // The test is for a value, not for its size, so a result of 0 enters here and gets the
    // number-required reply, while nullopt falls through to the invalid reply.
    if (const std::optional<qint32> capacity = CapacityOption(option)) {
        if (*capacity == 0) {
            Reply(speaker, "Capacity must be a number (default is 40).");
            return;
        }
        // The capacity is kept as set, so the one given is the one read back.
        ReplyToChange(
            speaker, [&] { Settings->SetBanRotationCapacity(*capacity); },
            "Ban Rotation Capacity is now " + QString::number(*capacity) + ".",
            [] {
                return "Ban Rotation Capacity is still " +
                       QString::number(Settings->BanRotationCapacity());
            });
        return;
    }
    NotValid(speaker, "banrotation");
}

namespace {

// `setting` is the value an option sets, nullopt for any other option.
void RunStatedSwitch(const CommandSpeaker& speaker, const QString& option,
                     std::optional<bool> setting, const StatedSwitch& stated,
                     const QString& helpWord) {
    if (setting)
        // Queued after the change, so whisperback "off" is already answered in the channel.
        SetAndReply(speaker, stated, *setting);
    else if (IsStatus(option))
        Reply(speaker, StateOf(stated, " ", (Settings.get()->*stated.get)()) + ".");
    else
        NotValid(speaker, helpWord);
}

// The option's value if it is one of the two words of `on` or of `off`.
std::optional<bool> OneOf(const QString& option, std::initializer_list<const char*> on,
                          std::initializer_list<const char*> off) {
    // The on words are checked first. The lists passed here never share a word, so this order
    // decides no case.
    for (const char* word : on)
        if (option == QLatin1String(word))
            return true;
    for (const char* word : off)
        if (option == QLatin1String(word))
            return false;
    return std::nullopt;
}

} // namespace

void SafelistCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    // "bypass" or "skip" set ByPassSafelist to true; "use" or "check" set it to false.
    RunStatedSwitch(speaker, option, OneOf(option, {"bypass", "skip"}, {"use", "check"}),
                    {&clsSettings::SetByPassSafelist, &clsSettings::ByPassSafelist, "Safelist will",
                     " ", "be ignored when", "be checked before", " banning/kicking users"},
                    "safelist");
}

void WhisperBackCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    // Only "on" and "off" change the setting. Any other word except status gets the help reply
    // that names whisperback.
    RunStatedSwitch(speaker, option, OneOf(option, {"on"}, {"off"}),
                    {&clsSettings::SetWhisperBack, &clsSettings::WhisperBack,
                     "Command responses will", " ", "be whispered back", "be sent publicly", ""},
                    "whisperback");
}

void MassloadBanningCommand(const CommandSpeaker& speaker, const QString& argument) {
    const QString option = argument.toLower();
    // The plain pair is tried first, then the "numbers " and "joins " prefixes. Each matches only
    // its own exact words, so "joins off" clears MassloadJoins alone.
    if (SwitchOption(speaker, option, QString(), Switch::MassloadBanning, "Massload banning") ||
        SwitchOption(speaker, option, "numbers ", Switch::MassloadNumbers,
                     "Number massload banning") ||
        SwitchOption(speaker, option, "joins ", Switch::MassloadJoins, "Join massload banning"))
        return;
    if (IsStatus(option)) {
        Reply(speaker, "Massload banning is now " + OnOff(Settings->MassloadBanning()) + ".");
        // Both modes are reported whether massload banning itself is on or off.
        Reply(speaker, "Modes: Numbers (" + OnOff(Settings->MassloadNumbers()) + "), Joins (" +
                           OnOff(Settings->MassloadJoins()) + ").");
        return;
    }
    NotValid(speaker, "massloadbanning");
}
