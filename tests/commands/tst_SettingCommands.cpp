// The setting commands: for each (command, argument), which settings change and the replies.
// The speaker "Op" holds every permission; its replies are whispered and compared without the
// "/w Op " before them.
#include "channel/SettingSweeps.h"
#include "commands/CommandDispatcher.h"
#include "core/BotState.h"
#include "core/SettingsActions.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRows.h"

#include <QTest>

using namespace testsupport;
using Switch = clsSettings::Switch;

namespace {

// Every switch the setting commands may touch, with the name used in "Name=value" strings.
// Snapshot walks this table in order, so two snapshots put each setting at the same position,
// which Changed depends on; Apply finds switches by these names.
const QPair<const char*, Switch> SwitchNames[] = {
    {"PhraseBanning", Switch::PhraseBanning},
    {"SpamFloodBanning", Switch::SpamFloodBanning},
    {"OutsiderClanBan", Switch::OutsiderClanBan},
    {"IdleKicking", Switch::IdleKicking},
    {"LockDown", Switch::LockDown},
    {"ClientBanning", Switch::ClientBanning},
    {"ClientSTAR", Switch::ClientSTAR},
    {"ClientSEXP", Switch::ClientSEXP},
    {"ClientD2DV", Switch::ClientD2DV},
    {"ClientD2XP", Switch::ClientD2XP},
    {"ClientWAR3", Switch::ClientWAR3},
    {"ClientW3XP", Switch::ClientW3XP},
    {"ClientW2BN", Switch::ClientW2BN},
    {"BanSquelched", Switch::BanSquelched},
    {"FloodBanning", Switch::FloodBanning},
    {"StatsBanning", Switch::StatsBanning},
    {"StatsSTAR", Switch::StatsSTAR},
    {"StatsSEXP", Switch::StatsSEXP},
    {"StatsW2BN", Switch::StatsW2BN},
    {"StatsD2DV", Switch::StatsD2DV},
    {"StatsD2XP", Switch::StatsD2XP},
    {"StatsWAR3", Switch::StatsWAR3},
    {"StatsW3XP", Switch::StatsW3XP},
    {"PingBanning", Switch::PingBanning},
    {"Ping0", Switch::Ping0},
    {"Ping1", Switch::Ping1},
    {"Ping300", Switch::Ping300},
    {"Ping500", Switch::Ping500},
    {"BanRotation", Switch::BanRotation},
    {"ByPassSafelist", Switch::ByPassSafelist},
    {"WhisperBack", Switch::WhisperBack},
    {"MassloadBanning", Switch::MassloadBanning},
    {"MassloadNumbers", Switch::MassloadNumbers},
    {"MassloadJoins", Switch::MassloadJoins},
    {"ClanBanning", Switch::ClanBanning},
};

// Every setting the commands touch, as "Name=value".
QStringList Snapshot() {
    // The three number settings follow the switches, so a snapshot always has the same length and
    // order.
    QStringList values;
    for (const auto& [name, which] : SwitchNames)
        values << QString(name) + (Settings->On(which) ? "=on" : "=off");
    values << "IdleTimeMode=" + QString::number(Settings->IdleTimeMode())
           << "FloodSensitivity=" + QString::number(Settings->FloodSensitivity())
           << "BanRotationCapacity=" + QString::number(Settings->BanRotationCapacity());
    return values;
}

// "Name=value" settings to start from.
void Apply(const QStringList& values) {
    // The name is the text before the first '=' and the value is everything after it. For a
    // switch, "on" sets it and any other value clears it. Number values go through toInt, so a
    // value that is not a number reads as 0. A name that matches nothing is passed over.
    for (const QString& item : values) {
        const QString name = item.section('=', 0, 0), value = item.section('=', 1);
        if (name == "IdleTimeMode")
            Settings->SetIdleTimeMode(value.toInt());
        else if (name == "FloodSensitivity")
            Settings->SetFloodSensitivity(value.toInt());
        else if (name == "BanRotationCapacity")
            Settings->SetBanRotationCapacity(value.toInt());
        else
            for (const auto& [known, which] : SwitchNames)
                if (name == known)
                    Settings->Set(which, value == "on");
    }
}

// Compares position by position, so both lists must come from Snapshot. It returns the after-value
// of each entry that differs: before "LockDown=off" and after "LockDown=on" give {"LockDown=on"}.
QStringList Changed(const QStringList& before, const QStringList& after) {
    QStringList changed;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (before[i] != after[i])
            changed << after[i];
    return changed;
}

} // namespace

class tst_SettingCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void options_data();
    void options();
    void lockdownBansComeBeforeTheReply();
    void changesTheStoreRefusesAreNotMade_data();
    void changesTheStoreRefusesAreNotMade();

private:
    std::unique_ptr<CommandFixture> f_;
};

void tst_SettingCommands::init() {
    f_ = std::make_unique<CommandFixture>();
    QVERIFY(f_->ranksLoaded);
    // Op is given the Owner rank, so that every setting command is allowed.
    QVERIFY(CommandFixture::Add("Op", "Owner"));
}

void tst_SettingCommands::cleanup() {
    // Undoes InstallSettingSweeps and the BotFlags value that some tests set, so that the next
    // test starts without sweeps.
    InstalledSettingsActions() = SettingsActions{};
    BotFlags = 0;
    f_.reset();
}

void tst_SettingCommands::options_data() {
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("replies");
    const auto row = [](const char* name, const QStringList& start, const QString& command,
                        const QStringList& changed, const QStringList& replies) {
        QTest::newRow(name) << start << command << changed << replies;
    };
    // The reply names the full command even when it was typed by alias: "cl x" asks the user to
    // type ".help clanbanning".
    const auto help = [](const QString& command) {
        return "That is not a valid option, please type .help " + command +
               " for more information.";
    };
    // Some commands answer a bad option with this line instead of pointing to .help.
    const QString onOffStatus = "That is not a valid option, use on/off/status.";

    // The plain members.
    row("lockdown ON", {}, "lockdown ON", {"LockDown=on"}, {"Channel lockdown is now on."});
    row("ld off", {"LockDown=on"}, "ld off", {"LockDown=off"}, {"Channel lockdown is now off."});
    // "?" asks for the status: the reply says "currently" and no setting changes.
    row("lockdown ?", {"LockDown=on"}, "lockdown ?", {}, {"Channel lockdown is currently on."});
    row("lockdown other", {}, "lockdown yes", {}, {help("lockdown")});
    row("spambanning on", {}, "spb on", {"SpamFloodBanning=on"}, {"Spam Flood banning is now on."});
    // This status reply says "now" rather than "currently", and that text is what the row expects.
    row("spambanning status", {}, "spambanning status", {}, {"Spam Flood banning is now off."});
    row("spambanning other", {}, "spambanning x", {}, {onOffStatus});
    row("outsiderbanning on", {}, "osb on", {"OutsiderClanBan=on"},
        {"Outsider Clan banning is now on."});
    // The command word with no option gives no reply at all.
    row("outsiderbanning alone is no command", {}, "outsiderbanning", {}, {});
    // "of" is not taken as a short form of "off" or any other option.
    row("outsiderbanning invalid", {}, "osb of", {}, {onOffStatus});
    row("clanbanning on", {}, "cl on", {"ClanBanning=on"}, {"Clan banning is now on."});
    row("clanbanning status", {}, "clanbanning status", {}, {"Clan banning is currently off."});
    row("clanbanning other", {}, "cl x", {}, {help("clanbanning")});

    // Phrase banning.
    row("phrasebanning on", {}, "phb on", {"PhraseBanning=on"}, {"Phrase banning is now on."});
    // The count of 2 comes from the two phrase bans that options() adds before every row.
    row("phrasebanning status", {"PhraseBanning=on"}, "phrasebanning status", {},
        {"Phrase banning is now on. There are currently 2 phrases, type .phrasebanning list for "
         "a list or .phrasebanning phrase <phrase> for information."});
    // "LIST" works regardless of case; the phrases are listed in the order they were added.
    row("phrasebanning list", {}, "phrasebanning LIST", {}, {"Phrases: *spam*, *eggs*."});
    // The lookup ignores case, and the reply shows the phrase as stored, followed by who added it
    // and when.
    row("phrasebanning phrase", {}, "phrasebanning phrase *SPAM*", {},
        {"*spam*: Phrase added by Op at then"});
    // A phrase that fits no entry, or no phrase at all, gets no reply.
    row("phrasebanning phrase without a fit", {}, "phrasebanning phrase *ham*", {}, {});
    row("phrasebanning phrase alone", {}, "phrasebanning phrase", {}, {});
    // "phrases" is not "phrase" or "list", so the reply points to .help.
    row("phrasebanning other", {}, "phrasebanning phrases", {}, {help("phrasebanning")});

    // Idle kicking.
    row("idlekicking on", {}, "ik on", {"IdleKicking=on"}, {"Idle kicking is now on."});
    // The minutes map to modes: 15 → 0, 30 → 1, 60 → 2. "TIME" is accepted in capitals.
    row("idlekicking time 30", {}, "idlekicking time 30", {"IdleTimeMode=1"},
        {"Idle kicking time is now set to 30 minutes."});
    row("idlekicking time 60", {}, "idlekicking TIME 60", {"IdleTimeMode=2"},
        {"Idle kicking time is now set to 60 minutes."});
    row("idlekicking time 15", {"IdleTimeMode=2"}, "ik time 15", {"IdleTimeMode=0"},
        {"Idle kicking time is now set to 15 minutes."});
    // Two blanks leave an empty word where the minutes should be, which counts as an invalid
    // option.
    row("idlekicking two blanks", {}, "idlekicking time  30", {}, {help("idlekicking")});
    // Mode 7 is outside 0–2 and is reported as 60 minutes.
    row("idlekicking status, odd mode", {"IdleKicking=on", "IdleTimeMode=7"}, "ik status", {},
        {"Idle kicking is now on, and the time is set to 60 minutes."});

    // Client banning.
    row("clientbanning on", {}, "cb on", {"ClientBanning=on"}, {"Client banning is now on."});
    // The status takes two lines, and the first has no full stop.
    row("clientbanning status, none", {}, "clientbanning status", {},
        {"Client banning is currently off", "Not banning any clients."});
    // BanSquelched is listed as "Squelched Users" after the products that are switched on.
    row("clientbanning status, some", {"ClientBanning=on", "ClientSTAR=on", "BanSquelched=on"},
        "cb ?", {},
        {"Client banning is currently on", "Currently banning: STAR, Squelched Users."});
    row("clientbanning star on", {}, "cb star on", {"ClientSTAR=on"},
        {"StarCraft banning is now on."});
    row("clientbanning sexp on", {}, "cb sexp on", {"ClientSEXP=on"},
        {"StarCraft: BroodWar banning is now on."});
    row("clientbanning d2xp off", {"ClientD2XP=on"}, "cb d2xp off", {"ClientD2XP=off"},
        {"Diablo II: LoD banning is now off."});
    // A status for one product has no full stop.
    row("clientbanning w3xp status", {"ClientW3XP=on"}, "cb w3xp status", {},
        {"WarCraft III: TFT banning is currently on"});
    row("clientbanning squelch on", {}, "cb squelch on", {"BanSquelched=on"},
        {"Squelched banning is now on."});
    row("clientbanning w2bn ?", {}, "cb W2BN ?", {}, {"WarCraft II banning is currently off"});
    // A product with no on/off/status after it is invalid.
    row("clientbanning other", {}, "cb war3", {}, {help("clientbanning")});

    // Flood banning.
    row("floodbanning on", {}, "fb on", {"FloodBanning=on"}, {"Flood banning is now on."});
    row("floodbanning mode high", {}, "fb mode high", {"FloodSensitivity=2"},
        {"Flood sensitivity is now high."});
    row("floodbanning mode normal", {}, "fb mode normal", {"FloodSensitivity=1"},
        {"Flood sensitivity is now normal."});
    // This reply starts with a lowercase "flood", unlike the other two levels.
    row("floodbanning mode low", {"FloodSensitivity=2"}, "fb mode low", {"FloodSensitivity=0"},
        {"flood sensitivity is now low."});
    row("floodbanning status", {"FloodSensitivity=1"}, "floodbanning status", {},
        {"Flood banning is currently off and sensitivity is set to normal."});
    // "mode" with no level after it is invalid.
    row("floodbanning other", {}, "fb mode", {}, {help("floodbanning")});

    // Stats banning.
    row("statsbanning on", {}, "sb on", {"StatsBanning=on"}, {"Stats banning is now on."});
    row("statsbanning star on", {}, "sb star on", {"StatsSTAR=on"},
        {"Stats banning for StarCraft users with 0 wins is now on."});
    row("statsbanning d2dv on", {}, "sb d2dv on", {"StatsD2DV=on"},
        {"Stats banning for Diablo II users with an open character is now on."});
    row("statsbanning w3xp off", {"StatsW3XP=on"}, "sb w3xp off", {"StatsW3XP=off"},
        {"Stats banning for WarCraft III: TFT users with a peon icon is now off."});
    // Each mode in the list ends with ", ", so the line ends with the separator; with no mode set,
    // the line is just "Modes: ".
    row("statsbanning status, STAR only", {"StatsSTAR=on"}, "statsbanning status", {},
        {"Stats banning is currently off.", "Modes: STAR (0 wins), "});
    row("statsbanning status, none", {"StatsBanning=on"}, "sb ?", {},
        {"Stats banning is currently on.", "Modes: "});
    // Stats banning has no status for a single product, so "status" there is invalid.
    row("statsbanning per-product status", {}, "sb star status", {}, {help("statsbanning")});

    // Ping banning.
    row("pingbanning on", {}, "pb on", {"PingBanning=on"}, {"Ping banning is now on."});
    row("pingbanning 0 on", {}, "pb 0 on", {"Ping0=on"}, {"Ping banning (0ms latency) is now on."});
    // "1" and "-1" both switch Ping1, and the reply names it -1ms.
    row("pingbanning 1 on", {}, "pb 1 on", {"Ping1=on"},
        {"Ping banning (-1ms latency) is now on."});
    row("pingbanning -1 off", {"Ping1=on"}, "pb -1 off", {"Ping1=off"},
        {"Ping banning (-1ms latency) is now off."});
    row("pingbanning 300 on", {}, "pb 300 on", {"Ping300=on"},
        {"Ping banning (>300ms latency) is now on."});
    row("pingbanning 500 on", {}, "pb 500 on", {"Ping500=on"},
        {"Ping banning (>500ms latency) is now on."});
    // Unlike the stats status, the ping modes are joined by ", " and end with a full stop.
    row("pingbanning status", {"PingBanning=on", "Ping1=on", "Ping500=on"}, "pb status", {},
        {"Ping banning is now on.", "Modes: -1ms, >500ms."});
    row("pingbanning status, none", {}, "pb ?", {}, {"Ping banning is now off.", "Modes: "});
    // 400 is not one of the levels 0, 1/-1, 300 or 500.
    row("pingbanning other", {}, "pb 400 on", {}, {help("pingbanning")});

    // Ban rotation.
    row("banrotation on", {}, "br on", {"BanRotation=on"}, {"Ban Rotation is now on."});
    // Status reports the capacity and changes nothing.
    row("banrotation status changes nothing", {"BanRotation=on", "BanRotationCapacity=40"},
        "banrotation status", {}, {"Ban Rotation is currently on and ban capacity is set to 40."});
    row("banrotation capacity 50", {"BanRotationCapacity=40"}, "br capacity 50",
        {"BanRotationCapacity=50"}, {"Ban Rotation Capacity is now 50."});
    // "NUMBER" does the same as "capacity", regardless of case.
    row("banrotation number 7", {"BanRotationCapacity=40"}, "br NUMBER 7",
        {"BanRotationCapacity=7"}, {"Ban Rotation Capacity is now 7."});
    // Every bad form gets the same reply and leaves the capacity at 40: no value, zero, a negative
    // number, letters, an extra blank, trailing letters, and 99999999999, which is beyond the
    // range of a signed 32-bit int.
    for (const char* bad : {"capacity", "number", "capacity 0", "capacity -5", "capacity x",
                            "capacity  50", "capacity 5x", "capacity 99999999999"})
        row(qPrintable(QString("banrotation ") + bad), {"BanRotationCapacity=40"},
            QString("br ") + bad, {}, {"Capacity must be a number (default is 40)."});
    row("banrotation other", {}, "br capacities", {}, {help("banrotation")});

    // Safelist.
    row("safelist bypass", {}, "sl bypass", {"ByPassSafelist=on"},
        {"Safelist will be ignored when banning/kicking users."});
    row("safelist skip", {}, "sl SKIP", {"ByPassSafelist=on"},
        {"Safelist will be ignored when banning/kicking users."});
    row("safelist check", {"ByPassSafelist=on"}, "safelist check", {"ByPassSafelist=off"},
        {"Safelist will be checked before banning/kicking users."});
    row("safelist use", {"ByPassSafelist=on"}, "safelist use", {"ByPassSafelist=off"},
        {"Safelist will be checked before banning/kicking users."});
    row("safelist status", {"ByPassSafelist=on"}, "sl status", {},
        {"Safelist will be ignored when banning/kicking users."});
    // on/off are not options here, so "on" gets the help reply.
    row("safelist on is no option", {}, "sl on", {}, {help("safelist")});

    // Whisper-back (the routing of its reply is the dispatcher's test).
    row("whisperback status", {}, "wb ?", {}, {"Command responses will be whispered back."});
    row("whisperback off", {}, "wb off", {"WhisperBack=off"},
        {"Command responses will be sent publicly."});
    row("whisperback other", {}, "wb maybe", {}, {help("whisperback")});

    // Massload banning.
    row("massloadbanning on", {}, "mlb on", {"MassloadBanning=on"},
        {"Massload banning is now on."});
    // The numbers and joins modes are separate switches from MassloadBanning itself.
    row("massloadbanning numbers on", {}, "mlb numbers on", {"MassloadNumbers=on"},
        {"Number massload banning is now on."});
    row("massloadbanning joins off", {"MassloadJoins=on"}, "mlb joins off", {"MassloadJoins=off"},
        {"Join massload banning is now off."});
    row("massloadbanning status", {"MassloadJoins=on"}, "massloadbanning status", {},
        {"Massload banning is now off.", "Modes: Numbers (off), Joins (on)."});
    // A mode with no on/off after it is invalid.
    row("massloadbanning other", {}, "mlb numbers", {}, {help("massloadbanning")});
}

void tst_SettingCommands::options() {
    QFETCH(QStringList, start);
    QFETCH(QString, command);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, replies);
    // init builds a new fixture for each row, so the two phrase bans are added again each time;
    // the phrasebanning rows read them.
    QVERIFY(AddPhraseBan({"*spam*", "Op", "then"}));
    QVERIFY(AddPhraseBan({"*eggs*", "Op", "then"}));
    // The start values are set before the first snapshot, so they are not counted as changes.
    Apply(start);
    const QStringList before = Snapshot();
    ProcessChatCommand("Op", command);
    QCOMPARE(Changed(before, Snapshot()), changed);
    QStringList texts;
    for (const QString& line : CommandFixture::Queued())
        texts << (line.startsWith("/w Op ") ? line.mid(6) : line);
    QCOMPARE(texts, replies);
}

void tst_SettingCommands::lockdownBansComeBeforeTheReply() {
    // With the sweeps installed, turning lockdown on acts on the users already in the channel.
    InstallSettingSweeps();
    BotFlags = 0x02;
    // Visitor has no database entry and Op is an Owner, so only Visitor is banned.
    CommandFixture::Present("Visitor");
    CommandFixture::Present("Op");
    QVERIFY(ProcessChatCommand("Op", "lockdown on"));
    // The ban is queued before the whispered reply.
    QCOMPARE(CommandFixture::Queued(),
             (QStringList{"/ban Visitor LockDown", "/w Op Channel lockdown is now on."}));
}

void tst_SettingCommands::changesTheStoreRefusesAreNotMade_data() {
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    // The command text is the row's name, and every expected reply ends with the same suffix.
    const auto row = [](const QStringList& start, const QString& command, const QString& reply) {
        QTest::newRow(qPrintable(command))
            << start << command << reply + ", the change could not be saved.";
    };
    row({}, "phrasebanning on", "Phrase banning is still off");
    row({}, "spb on", "Spam Flood banning is still off");
    row({}, "osb on", "Outsider Clan banning is still off");
    row({}, "lockdown on", "Channel lockdown is still off");
    // The start values make the "still" text name the state as it was: "ld off" from on says
    // "still on".
    row({"LockDown=on"}, "ld off", "Channel lockdown is still on");
    row({}, "clanbanning on", "Clan banning is still off");
    row({}, "ik on", "Idle kicking is still off");
    // Mode 0 is reported as 15 minutes.
    row({"IdleTimeMode=0"}, "ik time 30", "Idle kicking time is still set to 15 minutes");
    // ClientSTAR is already on, so turning client banning on would give a sweep something to act
    // on if the change went through.
    row({"ClientSTAR=on"}, "cb on", "Client banning is still off");
    row({"ClientBanning=on"}, "cb star on", "StarCraft banning is still off");
    row({}, "cb squelch on", "Squelched banning is still off");
    row({}, "fb on", "Flood banning is still off");
    row({"FloodSensitivity=1"}, "fb mode high", "Flood sensitivity is still normal");
    row({}, "sb on", "Stats banning is still off");
    row({}, "sb war3 on", "Stats banning for WarCraft III users with a peon icon is still off");
    row({}, "pb on", "Ping banning is still off");
    row({}, "pb -1 on", "Ping banning (-1ms latency) is still off");
    row({}, "banrotation on", "Ban Rotation is still off");
    row({"BanRotationCapacity=40"}, "br capacity 12", "Ban Rotation Capacity is still 40");
    row({}, "safelist bypass", "Safelist will still be checked before banning/kicking users");
    row({}, "whisperback off", "Command responses will still be whispered back");
    row({}, "mlb on", "Massload banning is still off");
    row({}, "mlb numbers on", "Number massload banning is still off");
    row({}, "mlb joins on", "Join massload banning is still off");
}

// With the store refusing every write, a setting command changes nothing (in memory or in the
// store), starts no sweep, and its whispered reply says that the change could not be saved.
void tst_SettingCommands::changesTheStoreRefusesAreNotMade() {
    QFETCH(QStringList, start);
    QFETCH(QString, command);
    QFETCH(QString, reply);
    Apply(start);
    InstallSettingSweeps();
    BotFlags = 0x02;
    // Visitor is present with a second argument of 0 and no entry, so a sweep that ran would queue
    // an action on it, and the comparison of the queue would catch that action.
    CommandFixture::Present("Visitor", 0);
    CommandFixture::Present("Op");
    const QStringList before = Snapshot();
    // The rows of the store are taken before the command, so that they can be compared after it.
    const QStringList rows = StoreRows();
    {
        // The FullDisk is released at the end of this block, so the checks that follow run without
        // it.
        FullDisk disk;
        QVERIFY(ProcessChatCommand("Op", command));
    }
    // Only the reply is queued: no sweep ran, so there is no /ban for Visitor.
    QCOMPARE(CommandFixture::Queued(), QStringList{"/w Op " + reply});
    QCOMPARE(Snapshot(), before);
    QCOMPARE(StoreRows(), rows);
}

QTEST_MAIN(tst_SettingCommands)
#include "tst_SettingCommands.moc"
