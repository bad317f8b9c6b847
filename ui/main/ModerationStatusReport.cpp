/*
 * Builds the moderation status report from the loaded settings and prints it into the chat when
 * its menu item is clicked. Each row pairs a label in the info colour with its value in the
 * highlight colour, and a leading tab marks a sub-setting of the switch above it. The helpers turn
 * the stored flags and numbers into the words shown.
 */
#include "ui/main/ModerationStatusReport.h"

#include "core/Globals.h"
#include "core/clsSettings.h"
#include "ui/main/MenuCommands.h"

namespace {

QString OnOff(bool on) {
    return on ? "Enabled" : "Disabled";
}

// Flood sensitivity 0 reads Low and 2 reads High; 1 or any other value falls back to Normal.
QString Sensitivity(qint32 value) {
    return value == 0 ? "Low" : value == 2 ? "High" : "Normal";
}

// Idle mode 0 is 15 minutes and 1 is 30; every other value, 2 included, reads 60 minutes.
QString IdleTime(qint32 mode) {
    return mode == 0 ? "15 minutes" : mode == 1 ? "30 minutes" : "60 minutes";
}

// Two segments on one chat line: the label, then the value.
ChatLine Row(const QString& label, const QString& value) {
    return {{ColorInfo, label}, {ColorHighlight, value}};
}

} // namespace

QList<ChatLine> ModerationStatusReport() {
    // Needs Settings to be set; the click handler returns before calling this when it is null.
    const clsSettings& s = *Settings;
    const QString tab = "\t";
    // The first line is a rule of 83 dashes in gray, setting the report apart from earlier chat.
    return {
        {{ColorGrayText, QString(83, '-')}},
        {{ColorHighlight, "Moderation Status:"}},
        Row("Ban Rotation: ", OnOff(s.BanRotation())),
        Row(tab + "Ban Rotation Capacity: ", QString::number(s.BanRotationCapacity())),
        Row("Channel Lockdown: ", OnOff(s.LockDown())),
        Row("Clan Banning: ", OnOff(s.ClanBanning())),
        Row("Client Banning: ", OnOff(s.ClientBanning())),
        Row(tab + "STAR: ", OnOff(s.ClientSTAR())),
        Row(tab + "SEXP: ", OnOff(s.ClientSEXP())),
        Row(tab + "D2DV: ", OnOff(s.ClientD2DV())),
        Row(tab + "D2XP: ", OnOff(s.ClientD2XP())),
        Row(tab + "W2BN: ", OnOff(s.ClientW2BN())),
        Row(tab + "WAR3: ", OnOff(s.ClientWAR3())),
        Row(tab + "W3XP: ", OnOff(s.ClientW3XP())),
        Row(tab + "Squelched Users: ", OnOff(s.BanSquelched())),
        Row("Flood Banning: ", OnOff(s.FloodBanning())),
        Row(tab + "Spam Banning: ", OnOff(s.SpamFloodBanning())),
        Row(tab + "Sensitivity: ", Sensitivity(s.FloodSensitivity())),
        Row("Idle Kicking: ", OnOff(s.IdleKicking())),
        Row(tab + "Time: ", IdleTime(s.IdleTimeMode())),
        Row("Massload Banning: ", OnOff(s.MassloadBanning())),
        Row(tab + "Joins: ", OnOff(s.MassloadJoins())),
        Row(tab + "Numbers: ", OnOff(s.MassloadNumbers())),
        Row("Outsider Clan Banning: ", OnOff(s.OutsiderClanBan())),
        Row("Phrase Banning: ", OnOff(s.PhraseBanning())),
        Row("Ping Banning: ", OnOff(s.PingBanning())),
        Row(tab + "Ping equal to 0ms: ", OnOff(s.Ping0())),
        Row(tab + "Ping equal to -1ms: ", OnOff(s.Ping1())),
        Row(tab + "Ping greater than 300ms: ", OnOff(s.Ping300())),
        Row(tab + "Ping greater than 500ms: ", OnOff(s.Ping500())),
        Row(tab + "Plug Ban: ", OnOff(s.PingUDP())),
        // Reads the same way as the item's tick: on while the safelist bypass is on.
        Row("Safelist Checking: ", OnOff(s.ByPassSafelist())),
        Row("Stats Banning: ", OnOff(s.StatsBanning())),
        Row(tab + "STAR: ", OnOff(s.StatsSTAR())),
        Row(tab + "SEXP: ", OnOff(s.StatsSEXP())),
        Row(tab + "D2DV: ", OnOff(s.StatsD2DV())),
        Row(tab + "D2XP: ", OnOff(s.StatsD2XP())),
        Row(tab + "W2BN: ", OnOff(s.StatsW2BN())),
        Row(tab + "WAR3: ", OnOff(s.StatsWAR3())),
        Row(tab + "W3XP: ", OnOff(s.StatsW3XP())),
    };
}

void WireModerationStatus(frmMain& window) {
    OnClick(window, "mnuModerationStatus", [] {
        // With no settings object there is nothing to read, so the click prints nothing.
        if (!Settings)
            return;
        for (const ChatLine& line : ModerationStatusReport())
            AppendChatLine(line);
    });
}
