/*
 * Keeps clsSettings' switches and numbers in memory and mirrors each change to the loaded
 * profile's store key and to the matching menu tick, driven by the Switches table indexed by
 * Switch. Set is the single path for a switch: store in memory, tick, write, then ActOn, which may
 * call the installed settings actions for a lock-down sweep, a client sweep or an idle pass. Queue
 * timings are not kept in memory; their getters read the selected queue profile's key at each call
 * and their setters write it. ReadMenuValues walks LoadOrder and feeds each stored value through
 * these same setters, so a load also writes every value back and fires the same actions in that
 * order.
 */
#include "core/clsSettings.h"

#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/ProfileRequired.h"
#include "core/SettingsActions.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"

#include <algorithm>
#include <limits>

namespace {

using Switch = clsSettings::Switch;

// When a profile load finds the value missing, it reads loaderDefault instead; a null menu means
// Set and TickMenuItems touch no tick for that switch.
struct SwitchInfo {
    const char* key; // below the profile key
    const char* value;
    const char* menu; // the item whose tick follows the switch, if any
    bool loaderDefault;
};

// Where each switch lives below the profile key, its menu item and its loader default,
// in the order of clsSettings::Switch.
constexpr SwitchInfo Switches[] = {
    {"Display", "UserList", "mnuDispUserList", true},                        // ListVisible
    {"Moderation\\ClanSecurity", "OutsiderClanBan", nullptr, false},         // OutsiderClanBan
    {"Moderation\\BotSecurity", "FilterSpam", "mnuBotFilterSpam", true},     // FilterSpam
    {"Display", "WhisperBack", "mnuWhisperBackResponse", true},              // WhisperBack
    {"Moderation\\BotSecurity", "FilterFlood", "mnuBotFilterFlood", true},   // FilterFlood
    {"Moderation\\BanRotation", "Enabled", "mnuBanRotation", false},         // BanRotation
    {"Moderation\\ClanBan", "Enabled", "mnuClanBanning", false},             // ClanBanning
    {"Moderation\\ClientBanning", "Enabled", "mnuClientBanning", false},     // ClientBanning
    {"Configuration", "LocalHashing", "mnuUseLocalHashing", true},           // LocalHashing
    {"Moderation\\ClientBanning", "STAR", nullptr, false},                   // ClientSTAR
    {"Moderation\\ClientBanning", "SEXP", nullptr, false},                   // ClientSEXP
    {"Moderation\\ClientBanning", "W2BN", nullptr, false},                   // ClientW2BN
    {"Moderation\\ClientBanning", "D2DV", nullptr, false},                   // ClientD2DV
    {"Moderation\\ClientBanning", "D2XP", nullptr, false},                   // ClientD2XP
    {"Moderation\\ClientBanning", "WAR3", nullptr, false},                   // ClientWAR3
    {"Moderation\\ClientBanning", "W3XP", nullptr, false},                   // ClientW3XP
    {"Moderation\\PingBanning", "PLUG", nullptr, false},                     // PingUDP
    {"Moderation\\ClientBanning", "Squelched", nullptr, false},              // BanSquelched
    {"Moderation\\LockDown", "Enabled", "mnuProtectEnabled", false},         // LockDown
    {"Moderation", "ByPassSafelist", "mnuBypassSafelist", false},            // ByPassSafelist
    {"Moderation\\FloodBanning", "Flood", "mnuFloodBanning", false},         // FloodBanning
    {"Moderation\\IdleKicking", "Enabled", "mnuIdleKicking", false},         // IdleKicking
    {"Moderation\\MassloadBanning", "Enabled", "mnuMassloadBanning", false}, // MassloadBanning
    {"Moderation\\MassloadBanning", "Numbers", nullptr, false},              // MassloadNumbers
    {"Moderation\\FloodBanning", "SpamFlood", nullptr, false},               // SpamFloodBanning
    {"Moderation\\MassloadBanning", "Joins", nullptr, false},                // MassloadJoins
    {"Moderation\\PhraseBanning", "Enabled", "mnuPhraseBanz", false},        // PhraseBanning
    {"Moderation\\StatsBanning", "Enabled", "mnuStatsBanning", false},       // StatsBanning
    {"Moderation\\StatsBanning", "STAR", nullptr, false},                    // StatsSTAR
    {"Moderation\\StatsBanning", "SEXP", nullptr, false},                    // StatsSEXP
    {"Moderation\\StatsBanning", "W2BN", nullptr, false},                    // StatsW2BN
    {"Moderation\\StatsBanning", "WAR3", nullptr, false},                    // StatsWAR3
    {"Moderation\\StatsBanning", "W3XP", nullptr, false},                    // StatsW3XP
    {"Moderation\\StatsBanning", "D2DV", nullptr, false},                    // StatsD2DV
    {"Moderation\\StatsBanning", "D2XP", nullptr, false},                    // StatsD2XP
    {"Moderation\\PingBanning", "Enabled", "mnuPingBanning", false},         // PingBanning
    {"Moderation\\PingBanning", "0", nullptr, false},                        // Ping0
    {"Moderation\\PingBanning", "1", nullptr, false},                        // Ping1
    {"Moderation\\PingBanning", "300", nullptr, false},                      // Ping300
    {"Moderation\\PingBanning", "500", nullptr, false},                      // Ping500
    {"Display", "PlainText", "mnuPlainText", false},                         // PlainText
    {"Display", "LockWindow", "mnuLockWindow", false},                       // LockWindow
    {"Display", "JoinLeave", "mnuDisplayJoinLeave", true},                   // JoinLeave
    {"Display", "NonSafe", "mnuDisplayNonSafe", false},                      // DisplayNonSafe
    {"Display", "AccountData", "mnuDisplayAccount", true},                   // AccountData
    {"Display", "News", "mnuDisplayNews", false},                            // News
};
// InfoOf indexes this table by the enum's value, so a Switch member added without its row stops
// the build here.
static_assert(std::size(Switches) == clsSettings::SwitchCount);

// No range check: which must be a real Switch member, whose value is its row's index; for example,
// Switch::FilterSpam is 2 and reads the third row.
const SwitchInfo& InfoOf(Switch which) {
    return Switches[size_t(which)];
}

// A number read at a load: where it sits in the store, the value used when it is missing, and the
// setter ReadMenuValues calls through the member pointer, so that the setter writes it back.
struct NumberInfo {
    const char* key;
    const char* value;
    qint32 loaderDefault;
    void (clsSettings::*setter)(qint32);
};

// A capacity missing from the store loads as 40.
const NumberInfo Capacity{"Moderation\\BanRotation", "Capacity", 40,
                          &clsSettings::SetBanRotationCapacity};
// A missing sensitivity loads as 0, which the setter writes back as 0.
const NumberInfo Sensitivity{"Moderation\\FloodBanning", "Sensitivity", 0,
                             &clsSettings::SetFloodSensitivity};
// A missing timeout loads as 0.
const NumberInfo IdleTime{"Moderation\\IdleKicking", "Timeout", 0, &clsSettings::SetIdleTimeMode};

// The order of a profile load, which decides what the acting setters see.
struct LoadStep {
    // On a number step this repeats the switch of the step before; ReadMenuValues then reads only
    // number.
    Switch which;
    const NumberInfo* number = nullptr; // set: this step loads a number instead
};

// Lists each of the 46 switches once, with every number right after its own switch. ActOn runs at
// every step, so ClientBanning is set before the product switches, and each product step then asks
// for a sweep only if client banning has already loaded as on.
const LoadStep LoadOrder[] = {
    {Switch::WhisperBack},
    {Switch::LocalHashing},
    {Switch::ByPassSafelist},
    {Switch::BanRotation},
    {Switch::BanRotation, &Capacity},
    {Switch::FilterFlood},
    {Switch::FilterSpam},
    {Switch::LockDown},
    {Switch::OutsiderClanBan},
    {Switch::ClientBanning},
    {Switch::BanSquelched},
    {Switch::ClientSTAR},
    {Switch::ClientSEXP},
    {Switch::ClientW2BN},
    {Switch::ClientWAR3},
    {Switch::ClientW3XP},
    {Switch::ClientD2DV},
    {Switch::ClientD2XP},
    {Switch::SpamFloodBanning},
    {Switch::FloodBanning},
    {Switch::FloodBanning, &Sensitivity},
    {Switch::ClanBanning},
    {Switch::IdleKicking},
    {Switch::IdleKicking, &IdleTime},
    {Switch::MassloadBanning},
    {Switch::MassloadNumbers},
    {Switch::MassloadJoins},
    {Switch::PhraseBanning},
    {Switch::PingBanning},
    {Switch::Ping0},
    {Switch::Ping1},
    {Switch::Ping300},
    {Switch::Ping500},
    {Switch::PingUDP},
    {Switch::StatsBanning},
    {Switch::StatsD2DV},
    {Switch::StatsD2XP},
    {Switch::StatsSTAR},
    {Switch::StatsSEXP},
    {Switch::StatsW2BN},
    {Switch::StatsWAR3},
    {Switch::StatsW3XP},
    {Switch::ListVisible},
    {Switch::JoinLeave},
    {Switch::DisplayNonSafe},
    {Switch::News},
    {Switch::AccountData},
    {Switch::PlainText},
    {Switch::LockWindow},
};

// The per-product switches in the order the client-banning switch sweeps them.
constexpr Switch ClientSweepOrder[] = {Switch::ClientD2DV, Switch::ClientD2XP, Switch::ClientSTAR,
                                       Switch::ClientSEXP, Switch::ClientW2BN, Switch::ClientWAR3,
                                       Switch::ClientW3XP};

// A linear search over the seven product switches.
bool IsClientSwitch(Switch which) {
    return std::find(std::begin(ClientSweepOrder), std::end(ClientSweepOrder), which) !=
           std::end(ClientSweepOrder);
}

// Printed by ReadMenuValues when a load cannot run.
const QString NullProfileLoad = "Cannot load null configuration profile." + LoadProfileHint();

// Empty when no Config exists, which WriteProfileValue treats as no profile loaded.
QString LoadedProfile() {
    return Config ? Config->Profile() : QString();
}
// Empty when no Config exists, which WriteQueueValue treats as no queue profile selected.
QString SelectedQueueProfile() {
    return Config ? Config->QProfile() : QString();
}

// Settings of the loaded profile are written only while one is loaded, so that no profile
// without a name ever appears in the store.
void WriteProfileValue(const QString& key, const QString& valueName, qint32 number) {
    const QString profile = LoadedProfile();
    // A missing RegistryAccess also drops the write silently, while the value the caller stored in
    // memory stays.
    if (!profile.isEmpty() && RegistryAccess)
        RegistryAccess->WriteDWORD(ProfileSubkey(profile, key), valueName, number);
}

// Likewise the queue profile's values are written only while one is selected.
void WriteQueueValue(const QString& valueName, qint32 number) {
    const QString queue = SelectedQueueProfile();
    if (!queue.isEmpty() && RegistryAccess)
        RegistryAccess->WriteDWORD(QueueProfileKey(queue), valueName, number);
}

// ReadQueueTiming returns fallback when the queue key has no value of that name.
struct TimingInfo {
    const char* value;
    qint16 fallback;
};

// In the order of QueueTiming.
constexpr TimingInfo Timings[] = {
    {"BaseDelay1", 1600}, {"BaseDelay2", 1800}, {"BaseDelay3", 2300},  {"CharDelay1", 40},
    {"CharDelay2", 40},   {"CharDelay3", 40},   {"ConstantCount", 16}, {"ConstantDelay", 4000},
};
// QueueTimingName and ReadQueueTiming index this table by QueueTiming without a range check.
static_assert(std::size(Timings) == QueueTimingCount);

// The 16-bit value widens to 32 bits for the write, so a negative timing is stored negative.
void WriteTiming(QueueTiming which, qint16 value) {
    WriteQueueValue(QueueTimingName(which), value);
}

// 1 and 2 are written as they are, anything else as 0.
qint32 OneOrTwoElseZero(qint32 value) {
    // For example, 3 or -1 are written as 0, so the next load reads 0 even though memory kept 3.
    return value == 1 || value == 2 ? value : 0;
}

} // namespace

// Each getter reads the store afresh, so a setter's write is seen at once, and selecting another
// queue profile changes every timing returned.
qint16 clsSettings::ConstantCount() const {
    return ReadQueueTiming(SelectedQueueProfile(), QueueTiming::ConstantCount);
}
// Writes nothing while no queue profile is selected; reads then go on returning the stored or
// default value.
void clsSettings::SetConstantCount(qint16 value) {
    WriteTiming(QueueTiming::ConstantCount, value);
}
qint16 clsSettings::ConstantDelay() const {
    return ReadQueueTiming(SelectedQueueProfile(), QueueTiming::ConstantDelay);
}
void clsSettings::SetConstantDelay(qint16 value) {
    WriteTiming(QueueTiming::ConstantDelay, value);
}
qint16 clsSettings::BaseDelay1() const {
    return ReadQueueTiming(SelectedQueueProfile(), QueueTiming::BaseDelay1);
}
void clsSettings::SetBaseDelay1(qint16 value) {
    WriteTiming(QueueTiming::BaseDelay1, value);
}
qint16 clsSettings::BaseDelay2() const {
    return ReadQueueTiming(SelectedQueueProfile(), QueueTiming::BaseDelay2);
}
void clsSettings::SetBaseDelay2(qint16 value) {
    WriteTiming(QueueTiming::BaseDelay2, value);
}
qint16 clsSettings::BaseDelay3() const {
    return ReadQueueTiming(SelectedQueueProfile(), QueueTiming::BaseDelay3);
}
void clsSettings::SetBaseDelay3(qint16 value) {
    WriteTiming(QueueTiming::BaseDelay3, value);
}
qint16 clsSettings::CharDelay1() const {
    return ReadQueueTiming(SelectedQueueProfile(), QueueTiming::CharDelay1);
}
void clsSettings::SetCharDelay1(qint16 value) {
    WriteTiming(QueueTiming::CharDelay1, value);
}
qint16 clsSettings::CharDelay2() const {
    return ReadQueueTiming(SelectedQueueProfile(), QueueTiming::CharDelay2);
}
void clsSettings::SetCharDelay2(qint16 value) {
    WriteTiming(QueueTiming::CharDelay2, value);
}
qint16 clsSettings::CharDelay3() const {
    return ReadQueueTiming(SelectedQueueProfile(), QueueTiming::CharDelay3);
}
void clsSettings::SetCharDelay3(qint16 value) {
    WriteTiming(QueueTiming::CharDelay3, value);
}

// Memory is set first so that any On call from ActOn or the hooks sees the new value. For example,
// SetLocalHashing(true) stores true, writes 1, then ticks mnuUseLocalHashing.
void clsSettings::Set(Switch which, bool on) {
    const SwitchInfo& info = InfoOf(which);
    switches_[size_t(which)] = on;
    // The connection reads the local-hashing tick as the switch, so it follows the write.
    const bool tickAfterWrite = which == Switch::LocalHashing;
    if (info.menu && !tickAfterWrite)
        SetMenuTick(QLatin1String(info.menu), on);
    WriteProfileValue(QLatin1String(info.key), QLatin1String(info.value), on ? 1 : 0);
    if (info.menu && tickAfterWrite)
        SetMenuTick(QLatin1String(info.menu), on);
    // Last, so that the actions it requests see both the stored value and the updated switches_.
    ActOn(which, on);
}

// Switches without a menu item, such as the per-product ones, are skipped.
void clsSettings::TickMenuItems() const {
    for (int i = 0; i < SwitchCount; ++i)
        if (const char* menu = Switches[i].menu)
            SetMenuTick(QLatin1String(menu), switches_[size_t(i)]);
}

// Only lock-down, client banning, the per-product client switches and idle kicking act; every
// other switch is just stored. Each hook of the installed SettingsActions is optional and skipped
// when unset.
void clsSettings::ActOn(Switch which, bool on) {
    const SettingsActions& actions = InstalledSettingsActions();
    if (which == Switch::LockDown) {
        // Lock-down requests a sweep only when turned on; turning it off requests nothing.
        if (on && actions.RequestLockDownSweep)
            actions.RequestLockDownSweep();
    } else if (which == Switch::ClientBanning) {
        // Turning client banning on requests a sweep for every product whose switch is already on,
        // in ClientSweepOrder; turning it off requests nothing.
        if (on)
            for (Switch product : ClientSweepOrder)
                if (On(product))
                    RequestClientSweepWhen(true, QLatin1String(InfoOf(product).value));
    } else if (IsClientSwitch(which)) {
        // No one is banned for their client while client banning is off.
        RequestClientSweepWhen(on && On(Switch::ClientBanning), QLatin1String(InfoOf(which).value));
    } else if (which == Switch::IdleKicking) {
        // Idle kicking requests a pass both when turned on and when turned off.
        if (actions.RequestIdleProtectPass)
            actions.RequestIdleProtectPass();
    }
}

// Exact, case-sensitive match against the value names: "STAR" returns ClientSTAR, while "star"
// returns false.
bool clsSettings::ClientBanned(const QString& product) const {
    for (Switch which : ClientSweepOrder)
        if (product == QLatin1String(InfoOf(which).value))
            return On(which);
    return false;
}

void clsSettings::RequestClientSweepWhen(bool enabled, const QString& client) const {
    const SettingsActions& actions = InstalledSettingsActions();
    // An unset hook means no sweep, even when enabled.
    if (enabled && actions.RequestClientSweep)
        actions.RequestClientSweep(client);
}

// Memory keeps the signed value; only the written copy is made non-negative.
void clsSettings::SetBanRotationCapacity(qint32 capacity) {
    banRotationCapacity_ = capacity;
    // The absolute value of the lowest number does not fit; it is written as the highest.
    const qint64 magnitude = capacity < 0 ? -qint64(capacity) : qint64(capacity);
    // For example, -40 is kept as -40 and written as 40, and -2147483648 widens to 2147483648 in
    // 64 bits and is written as 2147483647.
    WriteProfileValue(QLatin1String(Capacity.key), QLatin1String(Capacity.value),
                      qint32(std::min<qint64>(magnitude, std::numeric_limits<qint32>::max())));
}

// A sensitivity of 5 stays 5 in memory, but 0 is written.
void clsSettings::SetFloodSensitivity(qint32 sensitivity) {
    floodSensitivity_ = sensitivity;
    WriteProfileValue(QLatin1String(Sensitivity.key), QLatin1String(Sensitivity.value),
                      OneOrTwoElseZero(sensitivity));
}

// A mode of 7 stays 7 in memory, but 0 is written.
void clsSettings::SetIdleTimeMode(qint32 mode) {
    idleTimeMode_ = mode;
    WriteProfileValue(QLatin1String(IdleTime.key), QLatin1String(IdleTime.value),
                      OneOrTwoElseZero(mode));
}

// The write happens only while a queue profile is selected; memory changes regardless.
void clsSettings::SetQRemDupe(bool on) {
    qRemDupe_ = on;
    WriteQueueValue(QueueValueRemoveDuplicates, on ? 1 : 0);
}

void clsSettings::SetQRemBanned(bool on) {
    qRemBanned_ = on;
    WriteQueueValue(QueueValueRemoveBanned, on ? 1 : 0);
}

QString QueueTimingName(QueueTiming which) {
    return QLatin1String(Timings[size_t(which)].value);
}

// For example, a missing BaseDelay2 reads as 1800.
qint16 ReadQueueTiming(const QString& queueProfile, QueueTiming which) {
    return ReadQueueTiming(queueProfile, which, Timings[size_t(which)].fallback);
}

// With no queue profile named this reads the "Queues" key itself, which holds no timings.
qint16 ReadQueueTiming(const QString& queueProfile, QueueTiming which, qint16 missing) {
    // With no store, every timing is the caller's missing value.
    if (!RegistryAccess)
        return missing;
    const qint32 value =
        RegistryAccess->ReadDWORD(QueueProfileKey(queueProfile), QueueTimingName(which), missing);
    // A stored 70000 reads as 32767, and -70000 as -32768.
    return qint16(std::clamp<qint32>(value, std::numeric_limits<qint16>::min(),
                                     std::numeric_limits<qint16>::max()));
}

bool ReadQueueSwitch(const QString& queueProfile, const QString& valueName, bool missing) {
    if (!RegistryAccess)
        return missing;
    // Any nonzero stored value counts as on.
    return RegistryAccess->ReadDWORD(QueueProfileKey(queueProfile), valueName, missing ? 1 : 0) !=
           0;
}

void ReadMenuValues() {
    const QString profile = LoadedProfile();
    // Needs all three; any one missing prints the same refusal and sets nothing.
    if (profile.isEmpty() || !Settings || !RegistryAccess) {
        AppendChatLine(ColorError, NullProfileLoad);
        return;
    }
    clsRegistryAccess& reg = *RegistryAccess;
    clsSettings& settings = *Settings;
    // Steps run in LoadOrder, each through a setter, so ticks, writes and actions happen one step
    // at a time.
    for (const LoadStep& step : LoadOrder) {
        if (step.number) {
            // For example, this calls SetBanRotationCapacity with the stored capacity, or 40 when
            // it is missing.
            const NumberInfo& n = *step.number;
            (settings.*n.setter)(reg.ReadDWORD(ProfileSubkey(profile, QLatin1String(n.key)),
                                               QLatin1String(n.value), n.loaderDefault));
        } else {
            const SwitchInfo& info = InfoOf(step.which);
            // A missing value takes the row's loaderDefault; for example, a missing
            // Display\UserList turns ListVisible on.
            settings.Set(step.which,
                         reg.ReadDWORD(ProfileSubkey(profile, QLatin1String(info.key)),
                                       QLatin1String(info.value), info.loaderDefault ? 1 : 0) != 0);
        }
    }
    // The queue profile is chosen only after the switches, so the two queue setters below write
    // into this newly selected profile.
    Config->SetQProfile(reg.ReadString(QueuesKeyPrefix, QueuesValueProfile, DefaultProfileName));
    // A missing value loads as off.
    settings.SetQRemDupe(ReadQueueSwitch(Config->QProfile(), QueueValueRemoveDuplicates));
    settings.SetQRemBanned(ReadQueueSwitch(Config->QProfile(), QueueValueRemoveBanned));
}
