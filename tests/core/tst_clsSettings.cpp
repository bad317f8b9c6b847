// Behaviour settings: what a load from an empty store writes back, every switch's tick and
// store value, the number conversions, the acting setters and their order during a load,
// the queue timings read from the store at every call, and the no-profile rules.
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SettingsActions.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QTest>

using namespace testsupport;

namespace {

// One row per boolean switch, read through member pointers so a single table drives the default,
// toggle and client-banning tests: the store subkey and value name it writes, its menu item (null
// when it has none, so no tick is checked), and the value a load from an empty store must write.
struct SwitchRow {
    const char* name;
    bool (clsSettings::*get)() const;
    void (clsSettings::*set)(bool);
    const char* key;
    const char* value;
    const char* menu;
    bool loaderDefault;
};

// Builds the first three fields from one name: ROW(News) gives "News", &clsSettings::News,
// &clsSettings::SetNews, so a row cannot pair a getter with another switch's setter.
#define ROW(n) #n, &clsSettings::n, &clsSettings::Set##n
// Rows with the "Client" name prefix, except ClientBanning, are the product switches picked out by
// clientBannedFollowsOnlyItsProductsSwitch_data. Several rows share a subkey and differ only in
// value name.
const SwitchRow SwitchRows[] = {
    {ROW(ListVisible), "Display", "UserList", "mnuDispUserList", true},
    {ROW(OutsiderClanBan), "Moderation\\ClanSecurity", "OutsiderClanBan", nullptr, false},
    {ROW(FilterSpam), "Moderation\\BotSecurity", "FilterSpam", "mnuBotFilterSpam", true},
    {ROW(WhisperBack), "Display", "WhisperBack", "mnuWhisperBackResponse", true},
    {ROW(FilterFlood), "Moderation\\BotSecurity", "FilterFlood", "mnuBotFilterFlood", true},
    {ROW(BanRotation), "Moderation\\BanRotation", "Enabled", "mnuBanRotation", false},
    {ROW(ClanBanning), "Moderation\\ClanBan", "Enabled", "mnuClanBanning", false},
    {ROW(ClientBanning), "Moderation\\ClientBanning", "Enabled", "mnuClientBanning", false},
    {ROW(LocalHashing), "Configuration", "LocalHashing", "mnuUseLocalHashing", true},
    {ROW(ClientSTAR), "Moderation\\ClientBanning", "STAR", nullptr, false},
    {ROW(ClientSEXP), "Moderation\\ClientBanning", "SEXP", nullptr, false},
    {ROW(ClientW2BN), "Moderation\\ClientBanning", "W2BN", nullptr, false},
    {ROW(ClientD2DV), "Moderation\\ClientBanning", "D2DV", nullptr, false},
    {ROW(ClientD2XP), "Moderation\\ClientBanning", "D2XP", nullptr, false},
    {ROW(ClientWAR3), "Moderation\\ClientBanning", "WAR3", nullptr, false},
    {ROW(ClientW3XP), "Moderation\\ClientBanning", "W3XP", nullptr, false},
    {ROW(PingUDP), "Moderation\\PingBanning", "PLUG", nullptr, false},
    {ROW(BanSquelched), "Moderation\\ClientBanning", "Squelched", nullptr, false},
    {ROW(LockDown), "Moderation\\LockDown", "Enabled", "mnuProtectEnabled", false},
    {ROW(ByPassSafelist), "Moderation", "ByPassSafelist", "mnuBypassSafelist", false},
    {ROW(FloodBanning), "Moderation\\FloodBanning", "Flood", "mnuFloodBanning", false},
    {ROW(IdleKicking), "Moderation\\IdleKicking", "Enabled", "mnuIdleKicking", false},
    {ROW(MassloadBanning), "Moderation\\MassloadBanning", "Enabled", "mnuMassloadBanning", false},
    {ROW(MassloadNumbers), "Moderation\\MassloadBanning", "Numbers", nullptr, false},
    {ROW(SpamFloodBanning), "Moderation\\FloodBanning", "SpamFlood", nullptr, false},
    {ROW(MassloadJoins), "Moderation\\MassloadBanning", "Joins", nullptr, false},
    {ROW(PhraseBanning), "Moderation\\PhraseBanning", "Enabled", "mnuPhraseBanz", false},
    {ROW(StatsBanning), "Moderation\\StatsBanning", "Enabled", "mnuStatsBanning", false},
    {ROW(StatsSTAR), "Moderation\\StatsBanning", "STAR", nullptr, false},
    {ROW(StatsSEXP), "Moderation\\StatsBanning", "SEXP", nullptr, false},
    {ROW(StatsW2BN), "Moderation\\StatsBanning", "W2BN", nullptr, false},
    {ROW(StatsWAR3), "Moderation\\StatsBanning", "WAR3", nullptr, false},
    {ROW(StatsW3XP), "Moderation\\StatsBanning", "W3XP", nullptr, false},
    {ROW(StatsD2DV), "Moderation\\StatsBanning", "D2DV", nullptr, false},
    {ROW(StatsD2XP), "Moderation\\StatsBanning", "D2XP", nullptr, false},
    {ROW(PingBanning), "Moderation\\PingBanning", "Enabled", "mnuPingBanning", false},
    {ROW(Ping0), "Moderation\\PingBanning", "0", nullptr, false},
    {ROW(Ping1), "Moderation\\PingBanning", "1", nullptr, false},
    {ROW(Ping300), "Moderation\\PingBanning", "300", nullptr, false},
    {ROW(Ping500), "Moderation\\PingBanning", "500", nullptr, false},
    {ROW(PlainText), "Display", "PlainText", "mnuPlainText", false},
    {ROW(LockWindow), "Display", "LockWindow", "mnuLockWindow", false},
    {ROW(JoinLeave), "Display", "JoinLeave", "mnuDisplayJoinLeave", true},
    {ROW(DisplayNonSafe), "Display", "NonSafe", "mnuDisplayNonSafe", false},
    {ROW(AccountData), "Display", "AccountData", "mnuDisplayAccount", true},
    {ROW(News), "Display", "News", "mnuDisplayNews", false},
};
#undef ROW

// init selects this profile, so every Key path and every write the tests check lies under it.
const QString Profile = QStringLiteral("Main");

QString Key(const QString& subkey) {
    return ProfileSubkey(Profile, subkey);
}
// The fallback of -99 is neither 0 nor 1, so a value the code never wrote cannot pass a comparison
// with a switch state.
qint32 Stored(const QString& subkey, const QString& value) {
    return RegistryAccess->ReadDWORD(Key(subkey), value, -99);
}

// Records what the acting setters start, with the settings they see at that moment.
struct ActionLog {
    // One entry per started action, in call order, so tests can compare both which actions ran and
    // their sequence.
    QStringList calls;
    // The idle hook reads Settings when it runs, so its text shows what the setter saw at that
    // moment, not the state after the whole call or load finished.
    ActionLog() {
        SettingsActions& actions = InstalledSettingsActions();
        actions.RequestLockDownSweep = [this] { calls << "lockdown"; };
        actions.RequestClientSweep = [this](const QString& client) { calls << "client " + client; };
        actions.RequestIdleProtectPass = [this] {
            calls << QString("idle lockdown=%1 time=%2")
                         .arg(Settings->LockDown())
                         .arg(Settings->IdleTimeMode());
        };
    }
    // Empties the installed actions so no hook survives into the next test. The lambdas capture
    // this, so the log must be destroyed before any later setter call can reach them.
    ~ActionLog() { InstalledSettingsActions() = {}; }
};

} // namespace

// QTest runs init before and cleanup after every test function and every data row, so each case
// starts from an empty store and fresh globals.
class tst_clsSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadFromEmptyStoreWritesDefaults_data();
    void loadFromEmptyStoreWritesDefaults();
    void loadSelectsQueueProfileAndReadsItsSwitches();
    void everySwitchTicksAndWrites_data();
    void everySwitchTicksAndWrites();
    void numbersAreStoredAsSetAndWrittenConverted_data();
    void numbersAreStoredAsSetAndWrittenConverted();
    void clientBannedFollowsOnlyItsProductsSwitch_data();
    void clientBannedFollowsOnlyItsProductsSwitch();
    void actingSetters();
    void loadOrderDecidesWhatActingSettersSee();
    void timingsAreReadAtEveryCall();
    void withoutProfileStoresAndTicksButWritesNothing();
    void emptyInstancesUntickEveryItem();

private:
    // Owns the temporary home for one test; it is created first in init and released last in
    // cleanup.
    std::unique_ptr<FreshHome> home_;
};

// Order matters: the fresh home must exist before the globals open the store, and menu ticks are
// reset so none carry over from the previous test. The profile is set last, so later writes land
// under Profile.
void tst_clsSettings::init() {
    home_ = std::make_unique<FreshHome>();
    ResetMenuItems();
    CreateGlobalInstances();
    Config->SetProfile(Profile);
}

// Reverses init: globals go before the home they write into is removed.
void tst_clsSettings::cleanup() {
    ResetGlobalInstances();
    home_.reset();
}

// Every switch contributes its loader default, e.g. ListVisible gives key "Display", value
// "UserList", expected 1. Three numeric settings follow with the values a load writes for them.
void tst_clsSettings::loadFromEmptyStoreWritesDefaults_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    for (const SwitchRow& row : SwitchRows)
        QTest::newRow(row.name) << row.key << row.value << int(row.loaderDefault);
    QTest::newRow("BanRotationCapacity") << "Moderation\\BanRotation"
                                         << "Capacity" << 40;
    QTest::newRow("FloodSensitivity") << "Moderation\\FloodBanning"
                                      << "Sensitivity" << 0;
    QTest::newRow("IdleTimeMode") << "Moderation\\IdleKicking"
                                  << "Timeout" << 0;
}

// Stored alone would give -99 for a missing value. The EnumValues check with TypeDWORD also
// confirms the value exists with that type. The chat check shows an empty store produces only the
// queue-profile line and no error.
void tst_clsSettings::loadFromEmptyStoreWritesDefaults() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, expected);
    ChatRecorder chat;
    ReadMenuValues();
    QCOMPARE(Stored(key, value), expected);
    QStringList names, values;
    RegistryAccess->EnumValues(Key(key), names, values, clsRegistryAccess::TypeDWORD);
    QVERIFY(names.contains(value));
    QCOMPARE(chat.Texts(), QStringList{"Using Queue Profile: Default"});
}

// With no queue profile chosen, the load selects and writes "Default". Later the stored choice
// "Fast" is honoured, and the missing RemoveBanned reads as off.
void tst_clsSettings::loadSelectsQueueProfileAndReadsItsSwitches() {
    ReadMenuValues();
    QCOMPARE(Config->QProfile(), QString("Default"));
    QCOMPARE(RegistryAccess->ReadString(QueuesKeyPrefix, "Profile", ""), QString("Default"));
    QStringList names, values;
    // Only the two switches are written; the timings stay missing.
    QCOMPARE(RegistryAccess->EnumValues(QueueProfileKey("Default"), names, values, -1), 2);
    QCOMPARE(names, (QStringList{"RemoveDuplicates", "RemoveBanned"}));
    QCOMPARE(values, (QStringList{"0", "0"}));

    // A stored 7 must count as on; the load then writes it back.
    RegistryAccess->WriteString(QueuesKeyPrefix, "Profile", "Fast");
    RegistryAccess->WriteDWORD(QueueProfileKey("Fast"), "RemoveDuplicates", 7);
    ReadMenuValues();
    QCOMPARE(Config->QProfile(), QString("Fast"));
    QVERIFY(Settings->QRemDupe());
    QVERIFY(!Settings->QRemBanned());
    QCOMPARE(RegistryAccess->ReadDWORD(QueueProfileKey("Fast"), "RemoveDuplicates", 0), 1);
}

// Each row carries only the table index, named after the switch, so the test reaches every field
// through SwitchRows.
void tst_clsSettings::everySwitchTicksAndWrites_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(SwitchRows)); ++i)
        QTest::newRow(SwitchRows[i].name) << i;
}

void tst_clsSettings::everySwitchTicksAndWrites() {
    QFETCH(int, index);
    const SwitchRow& row = SwitchRows[index];
    clsSettings& settings = *Settings;
    for (bool on : {true, false, false}) { // the last: written even when unchanged
        // Seeding 42 before every pass means the next stored compare passes only if this setter
        // call itself wrote 0 or 1.
        RegistryAccess->WriteDWORD(Key(row.key), row.value, 42);
        (settings.*row.set)(on);
        QCOMPARE((settings.*row.get)(), on);
        QCOMPARE(Stored(row.key, row.value), int(on));
        if (row.menu)
            QCOMPARE(MenuTick(row.menu), on);
    }
    // No other switch moved.
    for (const SwitchRow& other : SwitchRows)
        if (&other != &row)
            QVERIFY2(!(settings.*other.get)(), other.name);
}

// Columns are the value name, the value passed to the setter, and what the store must then hold.
// The cases show capacity stored by magnitude (-5 gives 5, the lowest int gives the largest), and
// sensitivity and idle time stored as themselves for 2 and 1 but as 0 for 3, -1 and 7.
void tst_clsSettings::numbersAreStoredAsSetAndWrittenConverted_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("written");
    QTest::newRow("capacity -5") << "Capacity" << -5 << 5;
    QTest::newRow("capacity 0") << "Capacity" << 0 << 0;
    QTest::newRow("capacity lowest")
        << "Capacity" << std::numeric_limits<int>::min() << std::numeric_limits<int>::max();
    QTest::newRow("sensitivity 2") << "Sensitivity" << 2 << 2;
    QTest::newRow("sensitivity 3") << "Sensitivity" << 3 << 0;
    QTest::newRow("sensitivity -1") << "Sensitivity" << -1 << 0;
    QTest::newRow("idle time 1") << "Timeout" << 1 << 1;
    QTest::newRow("idle time 7") << "Timeout" << 7 << 0;
}

// The getter must return the set value unchanged; only the stored copy is converted.
void tst_clsSettings::numbersAreStoredAsSetAndWrittenConverted() {
    QFETCH(QString, number);
    QFETCH(int, set);
    QFETCH(int, written);
    clsSettings& settings = *Settings;
    if (number == "Capacity") {
        settings.SetBanRotationCapacity(set);
        QCOMPARE(settings.BanRotationCapacity(), set);
        QCOMPARE(Stored("Moderation\\BanRotation", number), written);
    } else if (number == "Sensitivity") {
        settings.SetFloodSensitivity(set);
        QCOMPARE(settings.FloodSensitivity(), set);
        QCOMPARE(Stored("Moderation\\FloodBanning", number), written);
    } else {
        settings.SetIdleTimeMode(set);
        QCOMPARE(settings.IdleTimeMode(), set);
        QCOMPARE(Stored("Moderation\\IdleKicking", number), written);
    }
}

// Keeps the product rows and names each data row by its store value, e.g. "STAR".
void tst_clsSettings::clientBannedFollowsOnlyItsProductsSwitch_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(SwitchRows)); ++i)
        if (QByteArray(SwitchRows[i].name).startsWith("Client") &&
            QByteArray(SwitchRows[i].name) != "ClientBanning")
            QTest::newRow(SwitchRows[i].value) << i;
}

// With one product on, ClientBanned must answer true for that code alone. ClientBanning and
// BanSquelched are then switched on because they share the product subkey under the names
// "Enabled" and "Squelched", which must never be taken for products.
void tst_clsSettings::clientBannedFollowsOnlyItsProductsSwitch() {
    QFETCH(int, index);
    const SwitchRow& row = SwitchRows[index];
    clsSettings& settings = *Settings;
    (settings.*row.set)(true);
    for (const char* code : {"STAR", "SEXP", "W2BN", "D2DV", "D2XP", "WAR3", "W3XP"})
        QCOMPARE(settings.ClientBanned(code), QByteArray(code) == row.value);
    // Other values of the client-banning key and unknown codes name no product.
    settings.SetClientBanning(true);
    settings.SetBanSquelched(true);
    for (const char* code : {"Enabled", "Squelched", "JSTR", "star", ""})
        QVERIFY2(!settings.ClientBanned(code), code);
}

// LockDown sweeps only on a switch to on, so true then false yields exactly one call.
void tst_clsSettings::actingSetters() {
    ActionLog log;
    clsSettings& settings = *Settings;
    settings.SetLockDown(true);
    settings.SetLockDown(false);
    QCOMPARE(log.calls, QStringList{"lockdown"});

    log.calls.clear();
    settings.SetClientSTAR(true); // client banning is off: no one is banned for their client
    settings.SetClientWAR3(true);
    QVERIFY(log.calls.isEmpty());
    // Turning client banning on sweeps every product already on, in the order STAR then WAR3.
    settings.SetClientBanning(true);
    QCOMPARE(log.calls, (QStringList{"client STAR", "client WAR3"}));
    log.calls.clear();
    settings.SetClientW2BN(true); // while it is on, a product switched on sweeps at once
    settings.SetClientSTAR(false);
    QCOMPARE(log.calls, QStringList{"client W2BN"});
    // With client banning off again, switching a product on sweeps nothing, so the log still holds
    // only the earlier W2BN entry.
    settings.SetClientBanning(false);
    settings.SetClientW2BN(true);
    QCOMPARE(log.calls, QStringList{"client W2BN"});

    // All products go off first, so turning client banning on finds none to sweep and logs
    // nothing.
    settings.SetClientWAR3(false);
    settings.SetClientW2BN(false);
    log.calls.clear();
    settings.SetClientBanning(true);
    settings.SetClientBanning(false);
    QVERIFY(log.calls.isEmpty());

    settings.SetIdleKicking(false); // the pass runs whether on or off
    settings.SetIdleKicking(true);
    QCOMPARE(log.calls, (QStringList{"idle lockdown=0 time=0", "idle lockdown=0 time=0"}));
}

// Memory and store disagree on purpose: memory holds D2DV on and idle time 2, while the store
// holds lockdown, client banning and W3XP on, D2DV off and idle time 1.
void tst_clsSettings::loadOrderDecidesWhatActingSettersSee() {
    clsSettings& settings = *Settings;
    settings.SetClientD2DV(true); // still in memory from before the load
    settings.SetIdleTimeMode(2);
    RegistryAccess->WriteDWORD(Key("Moderation\\ClientBanning"), "Enabled", 1);
    RegistryAccess->WriteDWORD(Key("Moderation\\ClientBanning"), "D2DV", 0);
    RegistryAccess->WriteDWORD(Key("Moderation\\ClientBanning"), "W3XP", 1);
    RegistryAccess->WriteDWORD(Key("Moderation\\LockDown"), "Enabled", 1);
    RegistryAccess->WriteDWORD(Key("Moderation\\IdleKicking"), "Timeout", 1);
    // Created after the pre-load setters, so only calls made during the load are logged.
    ActionLog log;
    ReadMenuValues();
    // Lockdown sweeps first; client banning sweeps for the product still on from before; the
    // product setters then sweep their own; the idle pass sees the old idle time.
    QCOMPARE(log.calls,
             (QStringList{"lockdown", "client D2DV", "client W3XP", "idle lockdown=1 time=2"}));
    // Once the load completes, the stored idle time 1 has replaced 2, which the idle pass did not
    // yet see.
    QCOMPARE(settings.IdleTimeMode(), 1);
}

// With nothing stored for "Fast", each getter returns its built-in value.
void tst_clsSettings::timingsAreReadAtEveryCall() {
    const clsSettings& settings = *Settings;
    Config->SetQProfile("Fast");
    QCOMPARE(settings.BaseDelay1(), qint16(1600));
    QCOMPARE(settings.BaseDelay2(), qint16(1800));
    QCOMPARE(settings.BaseDelay3(), qint16(2300));
    QCOMPARE(settings.CharDelay1(), qint16(40));
    QCOMPARE(settings.CharDelay2(), qint16(40));
    QCOMPARE(settings.CharDelay3(), qint16(40));
    QCOMPARE(settings.ConstantCount(), qint16(16));
    QCOMPARE(settings.ConstantDelay(), qint16(4000));

    // Another writer (the queue editor, another copy) changes the store underneath.
    clsRegistryAccess other;
    other.WriteDWORD(QueueProfileKey("Fast"), "BaseDelay1", 900);
    other.WriteDWORD(QueueProfileKey("Fast"), "ConstantDelay", 70000);
    other.WriteDWORD(QueueProfileKey("Fast"), "CharDelay3", -70000);
    QCOMPARE(settings.BaseDelay1(), qint16(900));
    // Stored values outside the qint16 range are clamped, not wrapped: 70000 gives 32767 and
    // -70000 gives -32768.
    QCOMPARE(settings.ConstantDelay(), qint16(32767));
    QCOMPARE(settings.CharDelay3(), qint16(-32768));
    // A timing setter writes straight to the selected queue profile, visible through the other
    // accessor.
    Settings->SetCharDelay2(55);
    QCOMPARE(other.ReadDWORD(QueueProfileKey("Fast"), "CharDelay2", 0), 55);

    // A queue profile with no stored values, or none selected, falls back to the same built-in
    // values.
    Config->SetQProfile("Missing");
    QCOMPARE(settings.BaseDelay1(), qint16(1600));
    Config->SetQProfile("");
    QCOMPARE(settings.BaseDelay1(), qint16(1600));
    Settings->SetBaseDelay1(700); // no queue profile selected: written nowhere
    QStringList names, values;
    // Exactly one value sits directly under the queues key, so the write made with no queue
    // profile added nothing there.
    QCOMPARE(RegistryAccess->EnumValues(QueuesKeyPrefix, names, values, -1), 1);
}

// With an empty profile the load reports a single error line. It applies no loader default
// (WhisperBack stays off) and selects no queue profile.
void tst_clsSettings::withoutProfileStoresAndTicksButWritesNothing() {
    ChatRecorder chat;
    Config->SetProfile("");
    ReadMenuValues();
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY(chat.Texts()[0].startsWith("Cannot load null configuration profile."));
    QVERIFY(!Settings->WhisperBack());
    QVERIFY(Config->QProfile().isEmpty());

    // Setters still keep the value in memory and tick the menu, but the profiles key is never
    // created in the store.
    Settings->SetLockWindow(true);
    Settings->SetBanRotationCapacity(10);
    QVERIFY(Settings->LockWindow());
    QVERIFY(MenuTick("mnuLockWindow"));
    QVERIFY(!RegistryAccess->KeyExists("HKCU\\Software\\Quorvanel\\Profiles"));
}

// The first load ticks the items whose loader default is on, so the later checks prove that
// replacing the instances unticks items that really were ticked.
void tst_clsSettings::emptyInstancesUntickEveryItem() {
    ReadMenuValues(); // ticks the items whose loader default is on
    Settings->SetLockDown(true);
    QVERIFY(MenuTick("mnuUseLocalHashing") && MenuTick("mnuDisplayAccount"));
    // The replacement instances start with an empty profile and every switch off, and each menu
    // item with a row must end unticked. The lockdown value written earlier stays in the store, so
    // replacing the instances neither erases nor rewrites stored values.
    ReplaceProfileInstances();
    QVERIFY(Config->Profile().isEmpty());
    for (const SwitchRow& row : SwitchRows)
        if (row.menu)
            QVERIFY2(!MenuTick(row.menu), row.menu);
    QCOMPARE(
        RegistryAccess->ReadDWORD(ProfileSubkey(Profile, "Moderation\\LockDown"), "Enabled", 0), 1);
}

// The generated main creates the application object and runs every private slot. The moc include
// is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_clsSettings)
#include "tst_clsSettings.moc"
