// Every command that changes the loaded profile, given while no profile is loaded (the second
// copy of the program, or the profile deleted in the editor): nothing changes, in memory or in
// the store, and the one refusal says so: whispered to a user, printed in red with the hint to
// load a profile for the console.
#include "channel/BanLists.h"
#include "channel/UserDatabase.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/StoreRows.h"

#include <QTest>

using Switch = clsSettings::Switch;

namespace {

// Both refusals contain Reason; only the console's refusal adds Hint after it.
const QString Reason = ": no configuration profile is loaded.";
const QString Hint = " A profile needs to be loaded in order for this bot to function press "
                     "Ctrl+O to create/load a profile.";

// Everything a command could change in memory: every switch and number of the settings, the
// logon settings and the three lists.
QStringList Everything() {
    // Values are gathered in a fixed order, so two snapshots compare entry by entry; each switch
    // is read by its index from 0 to SwitchCount - 1.
    QStringList values;
    for (int i = 0; i < clsSettings::SwitchCount; ++i)
        values << QString::number(Settings->On(Switch(i)));
    values << QString::number(Settings->IdleTimeMode())
           << QString::number(Settings->FloodSensitivity())
           << QString::number(Settings->BanRotationCapacity());
    // The password and keys are included because the set commands would change them in memory.
    values << Config->Channel() << Config->UserName() << Config->Password() << Config->ProductID()
           << Config->CDKey() << Config->ExpansionCdkey() << Config->Server() << Config->Trigger();
    // Users appear as name|rank, so a changed rank shows as well as an added or removed user.
    for (const DatabaseUser& user : DatabaseUsers())
        values << user.Username + "|" + user.Rank;
    for (const PhraseBanEntry& phrase : PhraseList())
        values << phrase.Phrase;
    for (const ClanBanEntry& clan : ClanBanList())
        values << clan.Tag;
    return values;
}

} // namespace

class tst_CommandsWithoutProfile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void changeNothingAndSaySo_data();
    void changeNothingAndSaySo();

private:
    std::unique_ptr<CommandFixture> f_;
};

void tst_CommandsWithoutProfile::init() {
    f_ = std::make_unique<CommandFixture>();
    QVERIFY(f_->ranksLoaded);
    // Op's Owner rank lets each command past the permission check, so the refusal seen comes from
    // the missing profile; Villain gives deluser a user to remove.
    QVERIFY(CommandFixture::Add("Op", "Owner"));
    QVERIFY(CommandFixture::Add("Villain", "Mod"));
    // The phrase *old* and the clan OC are stored so that delphrase and delclan have entries to
    // remove.
    QVERIFY(StorePhraseBan({"*old*", "Op", "then"}));
    QVERIFY(StoreClanBan({"OC", "Op", "then"}));
    // Known values make any change by a set command visible in Everything.
    Config->SetChannel("Home");
    Config->SetPassword("old");
    Config->SetProductID("STAR");
    Config->SetCDKey("OLDKEY");
}

void tst_CommandsWithoutProfile::cleanup() {
    f_.reset();
}

void tst_CommandsWithoutProfile::changeNothingAndSaySo_data() {
    QTest::addColumn<bool>("fromConsole");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("notDone");
    // Each command gets a chat row and a console row; the console row's name is prefixed so that
    // row names stay unique.
    const auto row = [](const QString& command, const QString& notDone) {
        QTest::newRow(qPrintable(command)) << false << command << notDone;
        QTest::newRow(qPrintable("console: " + command)) << true << command << notDone;
    };
    // The setting commands.
    row("phrasebanning on", "Phrase banning is still off");
    row("spb on", "Spam Flood banning is still off");
    row("osb on", "Outsider Clan banning is still off");
    row("lockdown on", "Channel lockdown is still off");
    row("clanbanning on", "Clan banning is still off");
    row("ik on", "Idle kicking is still off");
    row("ik time 30", "Idle kicking time is still set to 15 minutes");
    row("cb on", "Client banning is still off");
    row("cb star on", "StarCraft banning is still off");
    row("fb mode high", "Flood sensitivity is still low");
    row("sb war3 on", "Stats banning for WarCraft III users with a peon icon is still off");
    row("pb -1 on", "Ping banning (-1ms latency) is still off");
    row("br capacity 12", "Ban Rotation Capacity is still 0");
    row("safelist bypass", "Safelist will still be checked before banning/kicking users");
    row("whisperback off", "Command responses will still be whispered back");
    row("mlb joins on", "Join massload banning is still off");
    // The configuration commands, the password and the keys (kept in memory) among them.
    row("setchannel Elsewhere", "Failed to change home channel");
    row("setusername Other", "Failed to change username");
    row("setpassword new", "Failed to change password");
    row("setproduct w3xp", "Failed to change product");
    row("setcdkey abcdefghijklm", "Failed to change cdkey");
    row("setcdkeyex abcdefghijklm", "Failed to change expansion cdkey");
    row("setserver 127.0.0.9", "Failed to change server");
    row("settrigger !", "Failed to change trigger");
    // The display commands.
    row("shownews", "Battle.Net news is still hidden");
    row("hj", "Join, leave & here user events are still hidden");
    row("lockwindow", "Chat window is still unlocked");
    // The list commands.
    row("adduser Carl Mod", "Failed to add Carl to the database");
    row("deluser Villain", "Failed to remove Villain from the database");
    row("addphrase *new*", "Failed to add phrase");
    row("delphrase *old*", "Failed to remove phrase");
    row("addclan AB", "Failed to add clan ban");
    row("delclan OC", "Failed to remove clanban");
}

void tst_CommandsWithoutProfile::changeNothingAndSaySo() {
    QFETCH(bool, fromConsole);
    QFETCH(QString, command);
    QFETCH(QString, notDone);
    // The profile is cleared only now, after init has filled the lists and the store, so those
    // values are what must stay.
    Config->SetProfile(QString());
    const QStringList before = Everything();
    // StoreRows reads the store itself, catching a write made even when memory stayed unchanged.
    const QStringList rows = testsupport::StoreRows();
    // Only this command's lines stay in the chat.
    f_->chat.Clear();

    // The line is still taken although its command is refused.
    QVERIFY(fromConsole ? ProcessConsoleLine(command) : ProcessChatCommand("Op", command));

    QCOMPARE(Everything(), before);
    QCOMPARE(testsupport::StoreRows(), rows);
    if (fromConsole) {
        // The console gets exactly one refusal, with the hint, and no ordinary shown line.
        QCOMPARE(f_->Refused(), QStringList{notDone + Reason + Hint});
        QCOMPARE(f_->Shown(), QStringList());
    } else {
        // A user gets the refusal as a whisper, without the hint.
        QCOMPARE(CommandFixture::Queued(), QStringList{"/w Op " + notDone + Reason});
    }
}

QTEST_MAIN(tst_CommandsWithoutProfile)
#include "tst_CommandsWithoutProfile.moc"
