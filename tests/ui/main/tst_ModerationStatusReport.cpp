// The moderation status report printed by "Moderation Status": its 40 lines, each label and
// value in their colours, under one mix of settings.
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QTest>

using namespace testsupport;

// Prints the report through its menu item and checks it line by line. The home, the globals and
// the window are built once for the whole case, so the settings that printsEveryLine_data switches
// on are still in force when numbersOutsideTheirChoicesRead runs; that test sets only the two
// numbers it reads.
class tst_ModerationStatusReport : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every data function and test, so all rows share one window and one
    // Settings. The window is made last, after the menu items and globals that exist when it is
    // built.
    void initTestCase();
    void cleanupTestCase();
    void printsEveryLine_data();
    void printsEveryLine();
    void numbersOutsideTheirChoicesRead_data();
    void numbersOutsideTheirChoicesRead();

private:
    // The report's lines as printed by the item, read once per test.
    QList<ChatLine> Print();
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<frmMain> window_;
};

void tst_ModerationStatusReport::initTestCase() {
    home_ = std::make_unique<FreshHome>();
    ResetMenuItems();
    CreateGlobalInstances();
    window_ = std::make_unique<frmMain>();
}

// Tears down in the reverse order of initTestCase: the window goes before the globals, and the
// home goes last.
void tst_ModerationStatusReport::cleanupTestCase() {
    window_.reset();
    ResetGlobalInstances();
    home_.reset();
}

// The recorder is created just before the trigger, so it holds only the lines this one trigger
// printed, and none from earlier rows.
QList<ChatLine> tst_ModerationStatusReport::Print() {
    ChatRecorder chat;
    MenuItem("mnuModerationStatus")->trigger();
    return chat.lines;
}

// Prints once, here in the data function, and gives each printed line a row of its own, so a
// failure names the line. printed.value(i) yields an empty ChatLine past the end, so a short
// report fails row by row instead of reading out of range.
void tst_ModerationStatusReport::printsEveryLine_data() {
    using S = clsSettings::Switch;
    // Every other switch on, so that a value read from the wrong switch shows.
    for (S on : {S::BanRotation, S::ClanBanning, S::ClientSTAR, S::ClientD2DV, S::ClientW2BN,
                 S::ClientW3XP, S::FloodBanning, S::IdleKicking, S::MassloadJoins,
                 S::OutsiderClanBan, S::PingBanning, S::Ping1, S::Ping500, S::ByPassSafelist,
                 S::StatsSTAR, S::StatsD2DV, S::StatsW2BN, S::StatsW3XP})
        Settings->Set(on, true);
    // The capacity is printed as is, sensitivity 1 reads "Normal" and idle mode 1 reads "30
    // minutes", as the rows below expect.
    Settings->SetBanRotationCapacity(25);
    Settings->SetFloodSensitivity(1);
    Settings->SetIdleTimeMode(1);
    const QList<ChatLine> printed = Print();
    // 40 lines: the dash rule, the title, and 38 label and value lines.
    QCOMPARE(printed.size(), 40);

    QTest::addColumn<ChatLine>("printed");
    QTest::addColumn<ChatLine>("expected");
    // Each row is "label|value". The label keeps its leading tab, which marks a sub-item of the
    // line above.
    const QStringList rows{
        "-",
        "Moderation Status:",
        "Ban Rotation: |Enabled",
        "\tBan Rotation Capacity: |25",
        "Channel Lockdown: |Disabled",
        "Clan Banning: |Enabled",
        "Client Banning: |Disabled",
        "\tSTAR: |Enabled",
        "\tSEXP: |Disabled",
        "\tD2DV: |Enabled",
        "\tD2XP: |Disabled",
        "\tW2BN: |Enabled",
        "\tWAR3: |Disabled",
        "\tW3XP: |Enabled",
        "\tSquelched Users: |Disabled",
        "Flood Banning: |Enabled",
        "\tSpam Banning: |Disabled",
        "\tSensitivity: |Normal",
        "Idle Kicking: |Enabled",
        "\tTime: |30 minutes",
        "Massload Banning: |Disabled",
        "\tJoins: |Enabled",
        "\tNumbers: |Disabled",
        "Outsider Clan Banning: |Enabled",
        "Phrase Banning: |Disabled",
        "Ping Banning: |Enabled",
        "\tPing equal to 0ms: |Disabled",
        "\tPing equal to -1ms: |Enabled",
        "\tPing greater than 300ms: |Disabled",
        "\tPing greater than 500ms: |Enabled",
        "\tPlug Ban: |Disabled",
        "Safelist Checking: |Enabled",
        "Stats Banning: |Disabled",
        "\tSTAR: |Enabled",
        "\tSEXP: |Disabled",
        "\tD2DV: |Enabled",
        "\tD2XP: |Disabled",
        "\tW2BN: |Enabled",
        "\tWAR3: |Disabled",
        "\tW3XP: |Enabled",
    };
    // For example, "\tSensitivity: |Normal" becomes {ColorInfo, "\tSensitivity: "} followed by
    // {ColorHighlight, "Normal"}. section('|', 1) takes all the text after the first bar.
    for (int i = 0; i < rows.size(); ++i) {
        ChatLine expected;
        // Only the first two rows differ: row 0 is 83 dashes in gray, and row 1 is the title as a
        // single highlighted segment.
        if (i == 0)
            expected = {{ColorGrayText, QString(83, '-')}};
        else if (i == 1)
            expected = {{ColorHighlight, rows[i]}};
        else
            expected = {{ColorInfo, rows[i].section('|', 0, 0)},
                        {ColorHighlight, rows[i].section('|', 1)}};
        // The 1-based number keeps row names distinct where labels repeat, such as the two STAR
        // lines. Trimming drops the tab, so row 18 is named "18 Sensitivity: |Normal".
        QTest::addRow("%d %s", i + 1, qPrintable(rows[i].trimmed()))
            << printed.value(i) << expected;
    }
}

void tst_ModerationStatusReport::printsEveryLine() {
    QFETCH(ChatLine, printed);
    QFETCH(ChatLine, expected);
    // Compares the whole line, so a wrong colour or a split at a different place fails just like
    // wrong text.
    QCOMPARE(printed, expected);
}

// Modes 0 and 2 read Low/15 and High/60. Sensitivity 7 and mode -3 lie outside the choices and
// read "Normal" and "60 minutes".
void tst_ModerationStatusReport::numbersOutsideTheirChoicesRead_data() {
    QTest::addColumn<int>("sensitivity");
    QTest::addColumn<int>("idleMode");
    QTest::addColumn<QString>("sensitivityText");
    QTest::addColumn<QString>("timeText");
    QTest::newRow("low, 15") << 0 << 0 << "Low"
                             << "15 minutes";
    QTest::newRow("high, 60") << 2 << 2 << "High"
                              << "60 minutes";
    QTest::newRow("out of range") << 7 << -3 << "Normal"
                                  << "60 minutes";
}

void tst_ModerationStatusReport::numbersOutsideTheirChoicesRead() {
    QFETCH(int, sensitivity);
    QFETCH(int, idleMode);
    QFETCH(QString, sensitivityText);
    QFETCH(QString, timeText);
    Settings->SetFloodSensitivity(sensitivity);
    Settings->SetIdleTimeMode(idleMode);
    const QList<ChatLine> printed = Print();
    // Index 17 is the Sensitivity line and 19 the Time line. Segment 1 is the value. value()
    // returns empty text instead of reading past the end.
    QCOMPARE(printed.value(17).value(1).text, sensitivityText);
    QCOMPARE(printed.value(19).value(1).text, timeText);
}

QTEST_MAIN(tst_ModerationStatusReport)
#include "tst_ModerationStatusReport.moc"
