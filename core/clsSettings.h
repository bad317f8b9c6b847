// Behaviour settings of the loaded profile: display and moderation switches with their
// numbers, the local-hashing switch, and the selected queue profile's timings and switches.
// A switch setter stores the value, keeps its menu item's tick equal to it and writes it to
// the profile at once; a few also start moderation work at once (core/SettingsActions.h).
// With no profile loaded a setter stores and ticks but writes nothing.
#pragma once

#include <QString>
#include <array>

class clsSettings {
public:
    // The selected queue profile's timings, read from the store at every call (a value outside
    // 16 bits reads as the nearest limit). Their setters write there; nothing else keeps them.
    qint16 ConstantCount() const;
    void SetConstantCount(qint16 value);
    qint16 ConstantDelay() const;
    void SetConstantDelay(qint16 value);
    qint16 BaseDelay1() const;
    void SetBaseDelay1(qint16 value);
    qint16 BaseDelay2() const;
    void SetBaseDelay2(qint16 value);
    qint16 BaseDelay3() const;
    void SetBaseDelay3(qint16 value);
    qint16 CharDelay1() const;
    void SetCharDelay1(qint16 value);
    qint16 CharDelay2() const;
    void SetCharDelay2(qint16 value);
    qint16 CharDelay3() const;
    void SetCharDelay3(qint16 value);

    // Switches, in the order the class has always listed them.
    // On: the channel pane is shown.
    bool ListVisible() const { return On(Switch::ListVisible); }
    void SetListVisible(bool on) { Set(Switch::ListVisible, on); }
    bool OutsiderClanBan() const { return On(Switch::OutsiderClanBan); }
    void SetOutsiderClanBan(bool on) { Set(Switch::OutsiderClanBan, on); }
    bool FilterSpam() const { return On(Switch::FilterSpam); }
    void SetFilterSpam(bool on) { Set(Switch::FilterSpam, on); }
    // On: command replies are whispered.
    bool WhisperBack() const { return On(Switch::WhisperBack); }
    void SetWhisperBack(bool on) { Set(Switch::WhisperBack, on); }
    bool FilterFlood() const { return On(Switch::FilterFlood); }
    void SetFilterFlood(bool on) { Set(Switch::FilterFlood, on); }
    bool BanRotation() const { return On(Switch::BanRotation); }
    void SetBanRotation(bool on) { Set(Switch::BanRotation, on); }
    bool ClanBanning() const { return On(Switch::ClanBanning); }
    void SetClanBanning(bool on) { Set(Switch::ClanBanning, on); }
    bool ClientBanning() const { return On(Switch::ClientBanning); }
    void SetClientBanning(bool on) { Set(Switch::ClientBanning, on); }
    bool LocalHashing() const { return On(Switch::LocalHashing); }
    void SetLocalHashing(bool on) { Set(Switch::LocalHashing, on); }
    bool ClientSTAR() const { return On(Switch::ClientSTAR); }
    void SetClientSTAR(bool on) { Set(Switch::ClientSTAR, on); }
    bool ClientSEXP() const { return On(Switch::ClientSEXP); }
    void SetClientSEXP(bool on) { Set(Switch::ClientSEXP, on); }
    bool ClientW2BN() const { return On(Switch::ClientW2BN); }
    void SetClientW2BN(bool on) { Set(Switch::ClientW2BN, on); }
    bool ClientD2DV() const { return On(Switch::ClientD2DV); }
    void SetClientD2DV(bool on) { Set(Switch::ClientD2DV, on); }
    bool ClientD2XP() const { return On(Switch::ClientD2XP); }
    void SetClientD2XP(bool on) { Set(Switch::ClientD2XP, on); }
    bool ClientWAR3() const { return On(Switch::ClientWAR3); }
    void SetClientWAR3(bool on) { Set(Switch::ClientWAR3, on); }
    bool ClientW3XP() const { return On(Switch::ClientW3XP); }
    void SetClientW3XP(bool on) { Set(Switch::ClientW3XP, on); }
    bool PingUDP() const { return On(Switch::PingUDP); }
    void SetPingUDP(bool on) { Set(Switch::PingUDP, on); }
    bool BanSquelched() const { return On(Switch::BanSquelched); }
    void SetBanSquelched(bool on) { Set(Switch::BanSquelched, on); }
    bool LockDown() const { return On(Switch::LockDown); }
    void SetLockDown(bool on) { Set(Switch::LockDown, on); }
    bool ByPassSafelist() const { return On(Switch::ByPassSafelist); }
    void SetByPassSafelist(bool on) { Set(Switch::ByPassSafelist, on); }
    bool FloodBanning() const { return On(Switch::FloodBanning); }
    void SetFloodBanning(bool on) { Set(Switch::FloodBanning, on); }
    bool IdleKicking() const { return On(Switch::IdleKicking); }
    void SetIdleKicking(bool on) { Set(Switch::IdleKicking, on); }
    bool MassloadBanning() const { return On(Switch::MassloadBanning); }
    void SetMassloadBanning(bool on) { Set(Switch::MassloadBanning, on); }
    bool MassloadNumbers() const { return On(Switch::MassloadNumbers); }
    void SetMassloadNumbers(bool on) { Set(Switch::MassloadNumbers, on); }
    bool SpamFloodBanning() const { return On(Switch::SpamFloodBanning); }
    void SetSpamFloodBanning(bool on) { Set(Switch::SpamFloodBanning, on); }
    bool MassloadJoins() const { return On(Switch::MassloadJoins); }
    void SetMassloadJoins(bool on) { Set(Switch::MassloadJoins, on); }
    bool PhraseBanning() const { return On(Switch::PhraseBanning); }
    void SetPhraseBanning(bool on) { Set(Switch::PhraseBanning, on); }
    bool StatsBanning() const { return On(Switch::StatsBanning); }
    void SetStatsBanning(bool on) { Set(Switch::StatsBanning, on); }
    bool StatsSTAR() const { return On(Switch::StatsSTAR); }
    void SetStatsSTAR(bool on) { Set(Switch::StatsSTAR, on); }
    bool StatsSEXP() const { return On(Switch::StatsSEXP); }
    void SetStatsSEXP(bool on) { Set(Switch::StatsSEXP, on); }
    bool StatsW2BN() const { return On(Switch::StatsW2BN); }
    void SetStatsW2BN(bool on) { Set(Switch::StatsW2BN, on); }
    bool StatsWAR3() const { return On(Switch::StatsWAR3); }
    void SetStatsWAR3(bool on) { Set(Switch::StatsWAR3, on); }
    bool StatsW3XP() const { return On(Switch::StatsW3XP); }
    void SetStatsW3XP(bool on) { Set(Switch::StatsW3XP, on); }
    bool StatsD2DV() const { return On(Switch::StatsD2DV); }
    void SetStatsD2DV(bool on) { Set(Switch::StatsD2DV, on); }
    bool StatsD2XP() const { return On(Switch::StatsD2XP); }
    void SetStatsD2XP(bool on) { Set(Switch::StatsD2XP, on); }
    bool PingBanning() const { return On(Switch::PingBanning); }
    void SetPingBanning(bool on) { Set(Switch::PingBanning, on); }
    bool Ping0() const { return On(Switch::Ping0); }
    void SetPing0(bool on) { Set(Switch::Ping0, on); }
    bool Ping1() const { return On(Switch::Ping1); }
    void SetPing1(bool on) { Set(Switch::Ping1, on); }
    bool Ping300() const { return On(Switch::Ping300); }
    void SetPing300(bool on) { Set(Switch::Ping300, on); }
    bool Ping500() const { return On(Switch::Ping500); }
    void SetPing500(bool on) { Set(Switch::Ping500, on); }
    // On: every part of a chat line is written in white.
    bool PlainText() const { return On(Switch::PlainText); }
    void SetPlainText(bool on) { Set(Switch::PlainText, on); }
    // On: the chat window drops every line written to it.
    bool LockWindow() const { return On(Switch::LockWindow); }
    void SetLockWindow(bool on) { Set(Switch::LockWindow, on); }
    bool JoinLeave() const { return On(Switch::JoinLeave); }
    void SetJoinLeave(bool on) { Set(Switch::JoinLeave, on); }
    bool DisplayNonSafe() const { return On(Switch::DisplayNonSafe); }
    void SetDisplayNonSafe(bool on) { Set(Switch::DisplayNonSafe, on); }
    bool AccountData() const { return On(Switch::AccountData); }
    void SetAccountData(bool on) { Set(Switch::AccountData, on); }
    bool News() const { return On(Switch::News); }
    void SetNews(bool on) { Set(Switch::News, on); }

    // Stored as set; written as its absolute value.
    qint32 BanRotationCapacity() const { return banRotationCapacity_; }
    void SetBanRotationCapacity(qint32 capacity);
    // 0 low, 1 normal, 2 high; stored as set, written as 0 unless 1 or 2.
    qint32 FloodSensitivity() const { return floodSensitivity_; }
    void SetFloodSensitivity(qint32 sensitivity);
    // 0 = 15, 1 = 30, 2 = 60 minutes; stored as set, written as 0 unless 1 or 2.
    qint32 IdleTimeMode() const { return idleTimeMode_; }
    void SetIdleTimeMode(qint32 mode);

    // The selected queue profile's switches, read only at a profile load.
    bool QRemDupe() const { return qRemDupe_; }
    void SetQRemDupe(bool on);
    bool QRemBanned() const { return qRemBanned_; }
    void SetQRemBanned(bool on);

    // The client-ban switch of a product code ("STAR"); false for a code without one.
    bool ClientBanned(const QString& product) const;

    enum class Switch {
        ListVisible,
        OutsiderClanBan,
        FilterSpam,
        WhisperBack,
        FilterFlood,
        BanRotation,
        ClanBanning,
        ClientBanning,
        LocalHashing,
        ClientSTAR,
        ClientSEXP,
        ClientW2BN,
        ClientD2DV,
        ClientD2XP,
        ClientWAR3,
        ClientW3XP,
        PingUDP,
        BanSquelched,
        LockDown,
        ByPassSafelist,
        FloodBanning,
        IdleKicking,
        MassloadBanning,
        MassloadNumbers,
        SpamFloodBanning,
        MassloadJoins,
        PhraseBanning,
        StatsBanning,
        StatsSTAR,
        StatsSEXP,
        StatsW2BN,
        StatsWAR3,
        StatsW3XP,
        StatsD2DV,
        StatsD2XP,
        PingBanning,
        Ping0,
        Ping1,
        Ping300,
        Ping500,
        PlainText,
        LockWindow,
        JoinLeave,
        DisplayNonSafe,
        AccountData,
        News,
    };
    static constexpr int SwitchCount = int(Switch::News) + 1;

    // Sets each menu item that follows a switch to that switch's value, writing nothing.
    void TickMenuItems() const;

    // Sets a switch through the same steps as its named setter.
    void Set(Switch which, bool on);
    bool On(Switch which) const { return switches_[size_t(which)]; }

private:
    void ActOn(Switch which, bool on);
    // Asks the installed client sweep to run for one product code, when enabled.
    void RequestClientSweepWhen(bool enabled, const QString& client) const;

    std::array<bool, SwitchCount> switches_{};
    qint32 banRotationCapacity_ = 0;
    qint32 floodSensitivity_ = 0;
    qint32 idleTimeMode_ = 0;
    bool qRemDupe_ = false;
    bool qRemBanned_ = false;
};

// The eight timings of a queue profile's key, in the order the key lists them.
enum class QueueTiming {
    BaseDelay1,
    BaseDelay2,
    BaseDelay3,
    CharDelay1,
    CharDelay2,
    CharDelay3,
    ConstantCount,
    ConstantDelay,
};
constexpr int QueueTimingCount = int(QueueTiming::ConstantDelay) + 1;
// Its value name ("BaseDelay1").
QString QueueTimingName(QueueTiming which);
// The timing of a queue profile as the outgoing queue uses it: a missing value gives the
// timing's default, a value outside 16 bits the nearest limit.
qint16 ReadQueueTiming(const QString& queueProfile, QueueTiming which);
// The same with another value for a missing one.
qint16 ReadQueueTiming(const QString& queueProfile, QueueTiming which, qint16 missing);

// A queue profile's two switches, read as a profile load reads them (off when missing, unless
// the caller says otherwise).
inline const QString QueueValueRemoveDuplicates = QStringLiteral("RemoveDuplicates");
inline const QString QueueValueRemoveBanned = QStringLiteral("RemoveBanned");
bool ReadQueueSwitch(const QString& queueProfile, const QString& valueName, bool missing = false);

// Fills Settings from the loaded profile, every setter writing its value back, then selects
// the queue profile named in the store and reads its two switches. With no profile loaded it
// prints its refusal and sets nothing.
void ReadMenuValues();
