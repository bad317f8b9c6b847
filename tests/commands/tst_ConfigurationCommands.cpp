// The configuration and display commands: for each (command, argument), which settings change
// and the replies; and the window commands through the steps they ask of the windows. The
// speaker "Op" holds every permission; its replies are compared without the "/w Op " before
// them.
#include "channel/CommandText.h"
#include "commands/CommandTable.h"
#include "commands/WindowControl.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRows.h"

#include <QTest>
#include <optional>

namespace {

using Getter = QString (*)();

// Each entry names one value and how to read it. Snapshot reads them in this order, so Changed can
// compare two snapshots index by index. The display switches read as on or off, the same words
// Apply accepts.
const QPair<const char*, Getter> Values[] = {
    {"Channel", [] { return Config->Channel(); }},
    {"UserName", [] { return Config->UserName(); }},
    {"Password", [] { return Config->Password(); }},
    {"ProductID", [] { return Config->ProductID(); }},
    {"CDKey", [] { return Config->CDKey(); }},
    {"ExpansionCdkey", [] { return Config->ExpansionCdkey(); }},
    {"Server", [] { return Config->Server(); }},
    {"Trigger", [] { return Config->Trigger(); }},
    {"News", [] { return QString(Settings->News() ? "on" : "off"); }},
    {"JoinLeave", [] { return QString(Settings->JoinLeave() ? "on" : "off"); }},
    {"LockWindow", [] { return QString(Settings->LockWindow() ? "on" : "off"); }},
};

// Each item is "Name=value", e.g. "Channel=Home" after StartProfile.
QStringList Snapshot() {
    QStringList values;
    for (const auto& [name, get] : Values)
        values << QString(name) + "=" + get();
    return values;
}

// The profile every row starts from; a row's own start values come after.
void Apply(const QStringList& values) {
    // Only the three display switches are applied and any other name is ignored; section from
    // field 1 keeps everything after the first '=', so "News=on" gives SetNews(true).
    for (const QString& item : values) {
        const QString name = item.section('=', 0, 0), value = item.section('=', 1);
        if (name == "News")
            Settings->SetNews(value == "on");
        else if (name == "JoinLeave")
            Settings->SetJoinLeave(value == "on");
        else if (name == "LockWindow")
            Settings->SetLockWindow(value == "on");
    }
}

void StartProfile() {
    // Fixed values each row starts from, so a command's change shows against them and an untouched
    // value compares equal.
    Config->SetChannel("Home");
    Config->SetUserName("Bot");
    Config->SetPassword("old");
    Config->SetProductID("STAR");
    Config->SetCDKey("OLDKEY");
    Config->SetExpansionCdkey("OLDKEYX");
    Config->SetServer("useast.example");
    Config->SetTrigger(".");
}

QStringList Changed(const QStringList& before, const QStringList& after) {
    // Both lists come from Snapshot, so they share length and order; each differing entry is
    // returned in its new form, e.g. Channel=Home becoming Channel=Op Bot gives {"Channel=Op
    // Bot"}.
    QStringList changed;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (before[i] != after[i])
            changed << after[i];
    return changed;
}

QStringList RepliesToOp() {
    // Strips the six characters "/w Op " from whispers to Op; any other queued line is kept whole.
    QStringList texts;
    for (const QString& line : CommandFixture::Queued())
        texts << (line.startsWith("/w Op ") ? line.mid(6) : line);
    return texts;
}

// Records each call in the shared steps list and returns its preset result, so a test sees the
// order of calls and can make any one step fail.
struct FakeMainWindow : IMainWindowControl {
    explicit FakeMainWindow(QStringList& steps) : steps(steps) {}
    bool TakeFocus() override { return Step("focus", focusable); }
    bool Hide() override { return Step("hide", true); }
    bool Show() override { return Step("show", true); }
    // The name is appended before returning, so a failing step is still recorded as tried.
    bool Step(const char* name, bool result) {
        steps << name;
        return result;
    }
    QStringList& steps;
    bool focusable = true;
};

// Writes into the same steps list as FakeMainWindow, so the calls to both appear in one order.
struct FakeTray : ITrayControl {
    explicit FakeTray(QStringList& steps) : steps(steps) {}
    bool SendToTray() override { return Step("to tray", trayAvailable); }
    bool Unload() override { return Step("unload tray", unloads); }
    bool Step(const char* name, bool result) {
        steps << name;
        return result;
    }
    QStringList& steps;
    bool trayAvailable = true;
    bool unloads = true;
};

} // namespace

class tst_ConfigurationCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secretWordsAreCommandsWithAnArgument();
    void commands_data();
    void commands();
    void changesTheStoreRefusesAreNotMade_data();
    void changesTheStoreRefusesAreNotMade();
    void windowCommands_data();
    void windowCommands();

private:
    std::unique_ptr<CommandFixture> f_;
};

void tst_ConfigurationCommands::init() {
    f_ = std::make_unique<CommandFixture>();
    QVERIFY(f_->ranksLoaded);
    // With Owner, Op can run every command here and its replies arrive as whispers.
    QVERIFY(CommandFixture::Add("Op", "Owner"));
}

void tst_ConfigurationCommands::cleanup() {
    // The fakes live on windowCommands' stack, so the pointers to them are cleared before the
    // fixture goes and the next test starts.
    SetMainWindowControl(nullptr);
    SetTrayControl(nullptr);
    f_.reset();
}

// The masked words are the ones that store a secret, so every secret the table can set is
// masked.
void tst_ConfigurationCommands::secretWordsAreCommandsWithAnArgument() {
    // Only the with-argument table is walked; exactly three words are masked, each guarded by a
    // permission of its own name.
    QStringList secretRows;
    for (const CommandWord& row : CommandWords(CommandForm::WithArgument))
        if (IsSecretCommandWord(QLatin1String(row.word)))
            secretRows << QLatin1String(row.word) + "/" + QLatin1String(row.permission);
    QCOMPARE(secretRows, (QStringList{"setcdkey/setcdkey", "setcdkeyex/setcdkeyex",
                                      "setpassword/setpassword"}));
}

void tst_ConfigurationCommands::commands_data() {
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QStringList>("replies");
    // Each row gives start values for Apply, the command, the Snapshot entries expected to change
    // and Op's replies.
    const auto row = [](const char* name, const QStringList& start, const QString& command,
                        const QStringList& changed, const QStringList& replies) {
        QTest::newRow(name) << start << command << changed << replies;
    };

    // Configuration: the reply never repeats a secret.
    row("setchannel", {}, "setchannel Op Bot", {"Channel=Op Bot"},
        {"Successfully changed home channel."});
    row("setusername", {}, "setusername Other", {"UserName=Other"},
        {"Successfully changed username."});
    row("setpassword", {}, "setpassword two Words", {"Password=two Words"},
        {"Successfully changed password."});
    row("setserver", {}, "setserver 127.0.0.9", {"Server=127.0.0.9"},
        {"Successfully changed server."});
    // The product is stored in upper case; war2 and an empty argument are refused and nothing
    // changes.
    row("setproduct w3xp", {}, "setproduct w3xp", {"ProductID=W3XP"},
        {"Successfully changed product."});
    row("setproduct war2", {}, "setproduct war2", {}, {"Invalid product ID."});
    row("setproduct empty", {}, "setproduct ", {}, {"Invalid product ID."});
    // Keys of 13, 16 and 26 characters are taken and stored in upper case whatever the characters,
    // and 15 is refused; the dashed key counts its dashes: 4+1+4+1+4+1+1 = 16.
    row("setcdkey 13", {}, "setcdkey abcdefghijklm", {"CDKey=ABCDEFGHIJKLM"},
        {"Successfully changed cdkey."});
    row("setcdkey 16", {}, "setcdkey abcd-efgh-ijkl-m", {"CDKey=ABCD-EFGH-IJKL-M"},
        {"Successfully changed cdkey."});
    row("setcdkey 26, any characters", {}, "setcdkey !@#$%^&*()_+ 1234567890abc",
        {"CDKey=!@#$%^&*()_+ 1234567890ABC"}, {"Successfully changed cdkey."});
    row("setcdkey 15", {}, "setcdkey abcdefghijklmno", {}, {"Invalid cdkey length."});
    // The expansion key takes 16 characters but not 12.
    row("setcdkeyex 16", {}, "setcdkeyex abcdefghijklmnop", {"ExpansionCdkey=ABCDEFGHIJKLMNOP"},
        {"Successfully changed expansion cdkey."});
    row("setcdkeyex 12", {}, "setcdkeyex abcdefghijkl", {}, {"Invalid expansion cdkey length."});
    // Only the first character of the argument becomes the trigger, so "!x" gives "!".
    row("settrigger !x", {}, "settrigger !x", {"Trigger=!"},
        {"Successfully changed trigger to: !"});
    // A character outside the basic plane is two UTF-16 units and both become the trigger, so the
    // first character is taken by code point, not by unit.
    row("settrigger outside the basic plane", {},
        QString("settrigger ") + QChar(0xD83D) + QChar(0xDE00) + "x",
        {QString("Trigger=") + QChar(0xD83D) + QChar(0xDE00)},
        {QString("Successfully changed trigger to: ") + QChar(0xD83D) + QChar(0xDE00)});
    // setpassword has no form without an argument, so alone it runs nothing and gets no reply.
    row("a word without its argument is no command", {}, "setpassword", {}, {});

    // An empty or blank value is refused and the setting kept.
    row("settrigger empty", {}, "settrigger ", {}, {"Invalid trigger."});
    // The argument here is " x"; its first character is a blank, so the trigger is refused.
    row("settrigger blank first", {}, "settrigger  x", {}, {"Invalid trigger."});
    row("setserver empty", {}, "setserver ", {}, {"Invalid server."});
    // An argument of blanks alone is refused like an empty one.
    row("setchannel blank", {}, "setchannel   ", {}, {"Invalid home channel."});
    row("setusername empty", {}, "setusername ", {}, {"Invalid username."});
    row("setpassword empty", {}, "setpassword ", {}, {"Invalid password."});

    // Display switches.
    row("hidenews", {"News=on"}, "hidenews", {"News=off"}, {"Battle.Net news is now hidden."});
    row("sn", {"News=off"}, "sn", {"News=on"}, {"Battle.Net news is now shown."});
    row("hj", {"JoinLeave=on"}, "hj", {"JoinLeave=off"},
        {"Join, leave & here user events are now hidden."});
    row("showjoins", {"JoinLeave=off"}, "showjoins", {"JoinLeave=on"},
        {"Join, leave & here user events are now shown."});
    row("lw", {"LockWindow=off"}, "lw", {"LockWindow=on"}, {"Chat window is now locked."});
    row("unlockwindow", {"LockWindow=on"}, "unlockwindow", {"LockWindow=off"},
        {"Chat window is now unlocked."});
    // Showing news that is already shown changes nothing but still gets the success reply.
    row("shownews while shown", {"News=on"}, "shownews", {}, {"Battle.Net news is now shown."});
}

void tst_ConfigurationCommands::commands() {
    QFETCH(QStringList, start);
    QFETCH(QString, command);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, replies);
    StartProfile();
    Apply(start);
    const QStringList before = Snapshot();
    ProcessChatCommand("Op", command);
    // Only entries the command changed are compared, so the start values themselves never appear
    // in changed.
    QCOMPARE(Changed(before, Snapshot()), changed);
    QCOMPARE(RepliesToOp(), replies);
}

void tst_ConfigurationCommands::changesTheStoreRefusesAreNotMade_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QString>("reply");
    const auto row = [](bool fullDisk, const QStringList& start, const QString& command,
                        const QString& reply) {
        // Rows are named by the command's first 24 characters, which keeps the 255-character row's
        // name short; changed is empty for every row made here.
        QTest::newRow(qPrintable(command.left(24)))
            << fullDisk << start << command << QStringList() << reply;
    };
    const QString notSaved = ", the change could not be saved.";
    row(true, {}, "setchannel Op Bot", "Failed to change home channel" + notSaved);
    row(true, {}, "setusername Other", "Failed to change username" + notSaved);
    row(true, {}, "setserver 127.0.0.9", "Failed to change server" + notSaved);
    row(true, {}, "setproduct w3xp", "Failed to change product" + notSaved);
    row(true, {}, "settrigger !", "Failed to change trigger" + notSaved);
    // With the write refused, a display switch reports that it is still in its old state.
    row(true, {"News=on"}, "hidenews", "Battle.Net news is still shown" + notSaved);
    row(true, {"JoinLeave=off"}, "sj",
        "Join, leave & here user events are still hidden" + notSaved);
    row(true, {"LockWindow=on"}, "ulw", "Chat window is still locked" + notSaved);
    // A text the store cannot hold whole is refused, and said to be too long.
    const QString tooLong = ", the value is too long to be saved.";
    // This row runs without the full disk, so the refusal comes from the length alone.
    row(false, {}, "setchannel " + QString(255, 'c'), "Failed to change home channel" + tooLong);
    // The password and keys are kept in memory only, as ever.
    QTest::newRow("setpassword") << true << QStringList() << "setpassword new"
                                 << QStringList{"Password=new"} << "Successfully changed password.";
    // Under a full disk these three still change and report success, and the store rows still
    // match because nothing is written.
    QTest::newRow("setcdkey") << true << QStringList() << "setcdkey abcdefghijklm"
                              << QStringList{"CDKey=ABCDEFGHIJKLM"}
                              << "Successfully changed cdkey.";
    QTest::newRow("setcdkeyex") << true << QStringList() << "setcdkeyex abcdefghijklm"
                                << QStringList{"ExpansionCdkey=ABCDEFGHIJKLM"}
                                << "Successfully changed expansion cdkey.";
}

// With the store refusing the write, a configuration or display command changes nothing, in
// memory or in the store, and says that the change could not be saved.
void tst_ConfigurationCommands::changesTheStoreRefusesAreNotMade() {
    QFETCH(bool, fullDisk);
    QFETCH(QStringList, start);
    QFETCH(QString, command);
    QFETCH(QStringList, changed);
    QFETCH(QString, reply);
    StartProfile();
    Apply(start);
    const QStringList before = Snapshot();
    const QStringList rows = testsupport::StoreRows();
    {
        // The FullDisk lives only inside this block, so the store accepts writes again before
        // StoreRows is read at the end; an empty optional leaves the disk as it is.
        std::optional<testsupport::FullDisk> disk;
        if (fullDisk)
            disk.emplace();
        // The command is taken even when its change is refused.
        QVERIFY(ProcessChatCommand("Op", command));
    }
    QCOMPARE(RepliesToOp(), QStringList{reply});
    QCOMPARE(Changed(before, Snapshot()), changed);
    QCOMPARE(testsupport::StoreRows(), rows);
}

void tst_ConfigurationCommands::windowCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("withMainWindow");
    QTest::addColumn<bool>("withTray");
    QTest::addColumn<QString>("failingStep");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("reply");
    const QString hidden = "Bot is now hidden.";
    const QString notHidden = "Bot is unable to be hidden right now, another form may be open.";
    const QString shown = "Bot is no longer hidden.";
    const QString notShown = "Bot is unable to be shown right now, another form may be open.";
    const QString inTray = "Bot minimized to tray.";
    const QString notInTray = "Bot is unable to be minimized to tray right now.";
    const auto row = [](const char* name, const QString& command, bool window, bool tray,
                        const QString& failing, const QStringList& steps, const QString& reply) {
        QTest::newRow(name) << command << window << tray << failing << steps << reply;
    };
    // hide asks the window for the focus, then unloads the tray, then hides. The first failing
    // step stops the rest and gives the unable reply, and with no tray window the unload is
    // skipped.
    row("hide", "hide", true, true, "", {"focus", "unload tray", "hide"}, hidden);
    row("hide without a tray window", "hide", true, false, "", {"focus", "hide"}, hidden);
    row("hide when the window cannot take the focus", "hide", true, true, "focus", {"focus"},
        notHidden);
    row("hide when the tray stays", "hide", true, true, "unload tray", {"focus", "unload tray"},
        notHidden);
    // Without a main window no step is tried.
    row("hide without a main window", "hide", false, true, "", {}, notHidden);
    // unhide and show both unload the tray and then show; without a tray window only show runs.
    row("unhide", "unhide", true, true, "", {"unload tray", "show"}, shown);
    row("show without a tray window", "show", true, false, "", {"show"}, shown);
    row("unhide when the tray stays", "unhide", true, true, "unload tray", {"unload tray"},
        notShown);
    row("unhide without a main window", "unhide", false, false, "", {}, notShown);
    // tray calls only SendToTray, and with no tray window it fails without any call.
    row("tray", "tray", true, true, "", {"to tray"}, inTray);
    row("tray where the desktop has none", "tray", true, true, "to tray", {"to tray"}, notInTray);
    row("tray without a tray window", "tray", true, false, "", {}, notInTray);
}

void tst_ConfigurationCommands::windowCommands() {
    QFETCH(QString, command);
    QFETCH(bool, withMainWindow);
    QFETCH(bool, withTray);
    QFETCH(QString, failingStep);
    QFETCH(QStringList, steps);
    QFETCH(QString, reply);
    QStringList taken;
    FakeMainWindow window(taken);
    FakeTray tray(taken);
    // Each fake step succeeds unless failingStep names it; an empty failingStep fails none.
    window.focusable = failingStep != "focus";
    tray.unloads = failingStep != "unload tray";
    tray.trayAvailable = failingStep != "to tray";
    // A null control means that window does not exist.
    SetMainWindowControl(withMainWindow ? &window : nullptr);
    SetTrayControl(withTray ? &tray : nullptr);
    QVERIFY(ProcessChatCommand("Op", command));
    // The shared list holds the calls of both fakes in the order they were made.
    QCOMPARE(taken, steps);
    QCOMPARE(RepliesToOp(), QStringList{reply});
}

QTEST_MAIN(tst_ConfigurationCommands)
#include "tst_ConfigurationCommands.moc"
