// The configuration profile editor against a temporary store: each field's value, default,
// mask, tool tip and what Save writes; the conversions of product, ping and verbyte; every
// refusal with its box; secrets the running program changed or that cannot be read; a Save the
// store cannot take; profiles no path reaches; loading and reloading; creating, deleting (the
// loaded profile too) and renaming profiles; the window's two heights.
#include "channel/OutgoingQueue.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "platform/SettingsFolder.h"
#include "tests/support/FailingReads.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/ProfileWindowRecorder.h"
#include "tests/ui/dialogs/StoreFaults.h"
#include "ui/dialogs/frmEditConfig.h"
#include "ui/main/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace testsupport;

namespace {

// Joins the profile's key with the Configuration subkey, where every per-field value of a profile
// is stored.
QString Path(const QString& profile) {
    return ProfileSubkey(profile, ConfigurationKey);
}

// What a control shows: a text box its text, a box "ticked" or "unticked", a list its item.
QString Shown(QWidget* control) {
    // Checks the control's type from most to least common. Anything not a line edit or check box
    // is treated as a combo box, so a control of any other type would be cast to null here.
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return box->text();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? "ticked" : "unticked";
    return qobject_cast<QComboBox*>(control)->currentText();
}

// The inverse of Shown: it takes the same words ("ticked", "unticked", an item's text), so data
// rows can give one string for both what is shown and what is typed.
void Edit(QWidget* control, const QString& value) {
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(value);
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setChecked(value == "ticked");
    else if (auto* list = qobject_cast<QComboBox*>(control))
        list->setCurrentIndex(list->findText(value));
}

// A value as stored: a secret unprotected, a text as text, a number as a number.
QVariant Stored(const QString& profile, const QString& valueName, const QVariant& like) {
    // Secret values go through ReadSecret, so the comparison is against the unprotected text and
    // not the stored protected form.
    if (IsSecretValue(valueName))
        return ReadSecret(*RegistryAccess, Path(profile), valueName);
    // The sentinels -12345 and "<missing>" make an absent value fail the comparison instead of
    // matching an expected 0 or empty text. The expected value's type picks whether it is read as
    // a number or as text.
    if (like.typeId() == QMetaType::Int)
        return RegistryAccess->ReadDWORD(Path(profile), valueName, -12345);
    return RegistryAccess->ReadString(Path(profile), valueName, "<missing>");
}

// Every value of the profile's Configuration key, for "nothing was written" checks.
QStringList Snapshot(const QString& profile) {
    // Pairs each value name with its value as "name=value". Two snapshots are then equal only if
    // the same names hold the same values in the same order.
    QStringList names, values;
    RegistryAccess->EnumValues(Path(profile), names, values, clsRegistryAccess::AnyType);
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] += "=" + values[i];
    return names;
}

QString KeyFile() {
    return QDir(SettingsFolder()).filePath("secret.key");
}

void WriteKeyFile(const QByteArray& key) {
    // Removes any old file first, so the key written is the file's whole content and nothing of a
    // longer earlier key is left behind.
    QFile::remove(KeyFile());
    QFile file(KeyFile());
    // QVERIFY and QCOMPARE in a void helper only return from the helper, but they still mark the
    // running test as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(key), key.size());
}

} // namespace

class tst_frmEditConfig : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fieldTable_data();
    void fieldTable();
    void showsStoredValues_data();
    void showsStoredValues();
    void productPositions();
    void refusals_data();
    void refusals();
    void keepsSecretsTheProgramChanged();
    void keepsSecretsThatCannotBeRead_data();
    void keepsSecretsThatCannotBeRead();
    void aKeyLostForGood_data();
    void aKeyLostForGood();
    void saveTheStoreCannotTakeKeepsEverything_data();
    void saveTheStoreCannotTakeKeepsEverything();
    void leavesOutProfilesNoPathReaches_data();
    void leavesOutProfilesNoPathReaches();
    void profilesTheStoreCannotReadAreNoEmptyList();
    void loadsAndReloads();
    void createsAndDeletesAndSizesTheWindow();
    void deletingTheLoadedProfileLeavesNothingNamingIt();
    void renamePrompt_data();
    void renamePrompt();
    void renamingTheLoadedProfileFollowsIt();
    void renameRefusedSaysWhy_data();
    void renameRefusedSaysWhy();

private:
    // Builds the editor against the recording window and runs Form_Load, so each test starts from
    // the list and fields as the editor fills them on opening.
    std::unique_ptr<frmEditConfig> Open();

    // Each test gets its own settings home, clock and scripted prompts, made in init and dropped
    // in cleanup.
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    // Records what the editor asks of the main window, such as caption changes. It is reassigned
    // in init so captions from one test never carry into the next.
    ProfileWindowRecorder window_;
};

void tst_frmEditConfig::init() {
    // The home is made first, so the global instances created below open their store inside the
    // fresh folder.
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    ResetMenuItems();
    ResetQueueState();
    // Static, so the pointer handed to SetQueueSettings stays valid for every test; cleanup clears
    // the pointer again.
    static const ProfileQueueSettings queueSettings;
    SetQueueSettings(&queueSettings);
    CreateGlobalInstances();
    window_ = ProfileWindowRecorder();
}

void tst_frmEditConfig::cleanup() {
    // Undoes init in reverse: database and queue settings, then the global instances, and the home
    // last, after nothing uses it any more.
    ClearDatabase();
    SetQueueSettings(nullptr);
    ResetGlobalInstances();
    prompts_.reset();
    clock_.reset();
    home_.reset();
}

std::unique_ptr<frmEditConfig> tst_frmEditConfig::Open() {
    auto editor = std::make_unique<frmEditConfig>(window_);
    editor->Form_Load();
    return editor;
}

void tst_frmEditConfig::fieldTable_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    // "shown" is what the control displays when the profile key exists but holds no values, i.e.
    // the editor's default.
    QTest::addColumn<QString>("shown"); // for a profile without values
    QTest::addColumn<bool>("masked");
    QTest::addColumn<QString>("tip");
    // An invalid QVariant here marks the profile-name row, which has no stored value of its own.
    // The expected saved values' types also choose how Stored reads the value back.
    QTest::addColumn<QVariant>("savedUnchanged");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QVariant>("savedEdited");

    // Uses the control's object name as the row tag, so a failing row names the control.
    const auto row = [](const char* control, const char* value, const char* shown, bool masked,
                        const char* tip, QVariant unchanged, const char* edit, QVariant edited) {
        QTest::newRow(control) << control << value << shown << masked << tip << unchanged << edit
                               << edited;
    };
    const QVariant none;
    // The name box shows the selected profile "P". Its row carries no saved values, because the
    // name is the key's own name.
    row("txtProfile", "", "P", false, "Name of the Configuration Profile", none, "", none);
    row("txtUsername", "Username", "", false, "The account you want to log onto Battle.Net with",
        "", "Bot", "Bot");
    row("txtPassword", "Password", "", true, "The password to the account", "", "pw", "pw");
    row("txtNewPassword", "NewPassword", "", true,
        "If this is filled out it will change your password to this account.", "", "np", "np");
    // Check boxes are stored as numbers: an untouched box saves 0 and a ticked one saves 1.
    row("chkResetPassword", "ResetPassword", "unticked", false,
        "If you check this it will reset your password", 0, "ticked", 1);
    row("txtEmail", "Email", "", false,
        "This will bind your account to this e-mail address during registration", "", "a@b.c",
        "a@b.c");
    row("txtNewEmail", "NewEmail", "", false, "Change the binded email to this one", "", "n@b.c",
        "n@b.c");
    row("txtServer", "Server", "", false, "Battle.Net server to connect to", "", "127.0.0.9",
        "127.0.0.9");
    row("txtBNLS", "bnlsServer", "", false, "BNLS server to connect to", "", "bnls.test",
        "bnls.test");
    // An empty profile shows the first product and saves its code. Choosing another item by its
    // text saves that item's code.
    row("cboProduct", "ProductID", "Diablo II", false, "Product to use for login", "D2DV",
        "WarCraft III: Frozen Throne", "W3XP");
    // The verbyte is shown and typed as hexadecimal and stored as a number. The default "CF" saves
    // 207 (0xCF), and the typed "4f" saves 79 (0x4F), so lower-case digits are taken.
    row("txtVerbyte", "Verbyte", "CF", false, "Version byte of the current Product", 207, "4f", 79);
    row("txtHashPath", "HashPath", "", false, "Hash path for Diablo II and WarCraft III only", "",
        "/games/w3", "/games/w3");
    row("txtCdkey", "Cdkey", "", true, "Cdkey to connect the product with", "", "1234567890123",
        "1234567890123");
    row("txtExpansionCdkey", "ExpansionCdkey", "", true,
        "Only required if you are using D2XP or W3XP", "", "XK", "XK");
    row("txtChannel", "Channel", "", false, "Channel to join apon logon", "", "Op Bot", "Op Bot");
    row("txtTrigger", "Trigger", "", false,
        "The trigger determines if the message is a command or just a message", "", "!!", "!!");
    // Ping is stored as the list position: no item selected saves -1, and the item "-1ms" saves 2,
    // matching Normal=0 and 0ms=1 in the rows of showsStoredValues_data.
    row("cboPing", "Ping", "", false, "Spoof ping to one of these pings.", -1, "-1ms", 2);
    row("chkLagPlug", "Lag Plug", "unticked", false, "", 0, "ticked", 1);
    row("Check1", "UseProxy", "unticked", false, "", 0, "ticked", 1);
    row("txtProxy", "ProxyIP", "", false, "Proxy server to use when logging onto Battle.Net", "",
        "10.0.0.1", "10.0.0.1");
    // The port defaults to 1080. A typed "6112.5" is stored as 6112, its whole part.
    row("txtProxyPort", "ProxyPort", "1080", false, "Port for proxy", 1080, "6112.5", 6112);
}

void tst_frmEditConfig::fieldTable() {
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(bool, masked);
    QFETCH(QString, tip);
    QFETCH(QVariant, savedUnchanged);
    QFETCH(QString, edit);
    QFETCH(QVariant, savedEdited);
    // Only the profile key is made, with no Configuration values, so every control shows its
    // default.
    RegistryAccess->CreateKey(ProfileKey("P"));
    auto editor = Open();
    auto* field = editor->findChild<QWidget*>(control);
    QVERIFY(field);
    QCOMPARE(Shown(field), shown);
    QCOMPARE(field->toolTip(), tip);
    auto* box = qobject_cast<QLineEdit*>(field);
    // A control counts as masked only if it is a line edit in Password echo mode. Check boxes and
    // lists are never masked.
    QCOMPARE(box && box->echoMode() == QLineEdit::Password, masked);

    if (!savedUnchanged.isValid()) { // the profile's name is its key's, written by no Save
        Edit(field, "Typed");
        // Typing a new name and saving must not create or rename a key: the profile list still
        // holds only "P".
        editor->cmdSave_Click();
        QStringList keys;
        RegistryAccess->EnumKeys(ProfilesKeyPrefix, keys);
        QCOMPARE(keys, QStringList{"P"});
        return;
    }
    // The first Save, with nothing edited, checks that the default shown is what gets stored. The
    // second checks the edited value.
    editor->cmdSave_Click();
    QCOMPARE(Stored("P", value, savedUnchanged), savedUnchanged);
    Edit(field, edit);
    editor->cmdSave_Click();
    QCOMPARE(Stored("P", value, savedEdited), savedEdited);
    // For masked fields the raw stored text is checked too, so a secret readable through Stored
    // must also be kept in protected form.
    if (masked) {
        const QString raw = RegistryAccess->ReadString(Path("P"), value, QString());
        QVERIFY(IsProtectedValue(raw));
    }
    // No field's Save may raise a box.
    QVERIFY(prompts_->calls.isEmpty());
}

void tst_frmEditConfig::showsStoredValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("saved"); // by a Save without edits

    QTest::newRow("product code") << "ProductID" << QVariant("W2BN") << "cboProduct"
                                  << "WarCraft II" << QVariant("W2BN");
    // Codes are matched case-sensitively: "w2bn" falls back to the first item, and that item's
    // code is what the next Save writes.
    QTest::newRow("product in lower case") << "ProductID" << QVariant("w2bn") << "cboProduct"
                                           << "Diablo II" << QVariant("D2DV");
    QTest::newRow("unknown product") << "ProductID" << QVariant("XXXX") << "cboProduct"
                                     << "Diablo II" << QVariant("D2DV");
    QTest::newRow("ping 0") << "Ping" << QVariant(0) << "cboPing"
                            << "Normal" << QVariant(0);
    QTest::newRow("ping 1") << "Ping" << QVariant(1) << "cboPing"
                            << "0ms" << QVariant(1);
    // A stored ping with no matching item leaves the list empty, and the Save then writes -1 in
    // place of the 5.
    QTest::newRow("ping 5") << "Ping" << QVariant(5) << "cboPing"
                            << "" << QVariant(-1);
    QTest::newRow("verbyte") << "Verbyte" << QVariant(0x1C) << "txtVerbyte"
                             << "1C" << QVariant(0x1C);
    // A stored -2 is shown as its 32-bit hexadecimal form "FFFFFFFE" and saved back as -2, so the
    // round trip keeps all 32 bits.
    QTest::newRow("verbyte of 32 bits") << "Verbyte" << QVariant(-2) << "txtVerbyte"
                                        << "FFFFFFFE" << QVariant(-2);
    // A password stored as plain text is shown as is. The rows' Save then stores it protected, as
    // checked by the IsSecretValue branch of the test.
    QTest::newRow("plain-text password") << "Password" << QVariant("plain") << "txtPassword"
                                         << "plain" << QVariant("plain");
    // Any non-zero number ticks the box, and saving it writes 1, not the original 7.
    QTest::newRow("box on any non-zero") << "ResetPassword" << QVariant(7) << "chkResetPassword"
                                         << "ticked" << QVariant(1);
    QTest::newRow("port") << "ProxyPort" << QVariant(-1) << "txtProxyPort"
                          << "-1" << QVariant(-1);
}

void tst_frmEditConfig::showsStoredValues() {
    QFETCH(QString, value);
    QFETCH(QVariant, stored);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    QFETCH(QVariant, saved);
    // The stored value's type decides whether it is written as a number or as text, the same rule
    // Stored uses to read it back.
    if (stored.typeId() == QMetaType::Int)
        RegistryAccess->WriteDWORD(Path("P"), value, stored.toInt());
    else
        RegistryAccess->WriteString(Path("P"), value, stored.toString());
    auto editor = Open();
    QCOMPARE(Shown(editor->findChild<QWidget*>(control)), shown);
    editor->cmdSave_Click();
    QCOMPARE(Stored("P", value, saved), saved);
    if (IsSecretValue(value))
        QVERIFY(IsProtectedValue(RegistryAccess->ReadString(Path("P"), value, QString())));
}

void tst_frmEditConfig::productPositions() {
    // Both conversions are checked at every position 0 to 6, in this order.
    const QStringList codes{"D2DV", "D2XP", "STAR", "SEXP", "W2BN", "WAR3", "W3XP"};
    for (int i = 0; i < codes.size(); ++i) {
        QCOMPARE(frmEditConfig::IndexToClient(qint16(i)), codes[i]);
        QCOMPARE(frmEditConfig::ClientToIndex(codes[i]), i);
    }
    // Positions outside 0..6, below and above, both map to the first code.
    QCOMPARE(frmEditConfig::IndexToClient(-1), QString("D2DV"));
    QCOMPARE(frmEditConfig::IndexToClient(7), QString("D2DV"));
    // A code not found, including a known code in lower case or an empty text, maps to position 0.
    QCOMPARE(frmEditConfig::ClientToIndex("w3xp"), 0);
    QCOMPARE(frmEditConfig::ClientToIndex(""), 0);
}

void tst_frmEditConfig::refusals_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // The trailing hint joins every refusal made when no profile is selected. The refusals for a
    // named profile carry no hint.
    const QString hint = " A profile needs to be loaded in order for this bot to function press "
                         "Ctrl+O to create/load a profile.";
    QTest::newRow("save with none") << "save none"
                                    << "Unable to save a null profile." + hint << "Unable to Save!";
    QTest::newRow("load with none") << "load none"
                                    << "Unable to load a null profile." + hint << "Unable to Load!";
    QTest::newRow("delete with none")
        << "delete none"
        << "Unable to delete null profile." + hint << "Unable to Delete!";
    QTest::newRow("create empty") << "create "
                                  << "Unable to create a null profile." + hint
                                  << "Unable to Create!";
    QTest::newRow("create cancelled")
        << "create cancelled"
        << "Unable to create a null profile." + hint << "Unable to Create!";
    QTest::newRow("create existing, case aside") << "create MAIN"
                                                 << "Unable to add profile, it already exists."
                                                 << "Already Exists!";
    QTest::newRow("create a name with a backslash")
        << "create A\\B"
        << "A profile name can hold neither a backslash (\\) nor more than 254 characters."
        << "Unable to Create!";
    QTest::newRow("delete deleted") << "delete deleted"
                                    << "Unable to delete this profile, it seems it was already "
                                       "deleted."
                                    << "Unable to Delete!";
    QTest::newRow("show deleted")
        << "show deleted"
        << "Unable to load configuration profile, it seems it no longer exists!"
        << "Unable to Load!";
    QTest::newRow("text too long")
        << "save txtUsername"
        << "The value of \"Username:\" is longer than 254 characters, so it "
           "cannot be stored. Nothing was saved."
        << "Unable to Save!";
    QTest::newRow("secret too long")
        << "save txtCdkey"
        << "The value of \"Cdkey:\" is longer than 155 bytes, so it cannot be "
           "stored. Nothing was saved."
        << "Unable to Save!";
    QTest::newRow("verbyte too wide")
        << "save txtVerbyte"
        << "The value of \"Verbyte:\" needs more than 8 hexadecimal digits, "
           "so it cannot be stored. Nothing was saved."
        << "Unable to Save!";
}

void tst_frmEditConfig::refusals() {
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QString, title);
    // Actions ending in " none" run with an empty store. All others start with "Main", holding two
    // values, and an empty "Second".
    const bool withProfiles = !action.endsWith(" none");
    if (withProfiles) {
        RegistryAccess->WriteString(Path("Main"), "Username", "old");
        RegistryAccess->WriteString(Path("Main"), "Email", "old@example.org");
        RegistryAccess->CreateKey(ProfileKey("Second"));
    }
    // Taken before the editor opens, so the final comparison shows no refusal wrote anything to
    // "Main".
    const QStringList before = Snapshot("Main");
    auto editor = Open();
    if (action == "save none") {
        editor->cmdSave_Click();
    } else if (action == "load none") {
        editor->Command3_Click();
    } else if (action.startsWith("delete")) {
        // For "delete deleted" the profile vanishes behind the editor's back: the Configuration
        // subkey is removed before its parent, then Yes is scripted for the confirmation.
        if (action == "delete deleted")
            RegistryAccess->DeleteKey("Software\\Quorvanel\\Profiles\\Main\\Configuration");
        if (action == "delete deleted")
            RegistryAccess->DeleteKey("Software\\Quorvanel\\Profiles\\Main");
        prompts_->answers = {PromptAnswer::Yes};
        editor->Command2_Click();
        if (action == "delete deleted") {
            QCOMPARE(prompts_->calls.size(), 2); // the question, then the refusal
            QCOMPARE(prompts_->calls.takeFirst().title, QString("Delete?"));
            // After the refusal the list is read again and holds only "Second".
            QCOMPARE(editor->cboProfiles->count(), 1); // refreshed
        }
    } else if (action.startsWith("create ")) {
        const QString name = action.mid(7);
        // "cancelled" scripts no input, so the name prompt gets no answer. The expected box is
        // then the same as for an empty name.
        if (name != "cancelled")
            prompts_->inputs = {name};
        editor->Command1_Click();
        // The name prompt is taken off the recorded calls, so the check below sees only the
        // refusal box. The key check confirms no profile was added.
        QCOMPARE(prompts_->calls.takeFirst().title, QString("New Configuration Profile"));
        QStringList keys;
        RegistryAccess->EnumKeys(ProfilesKeyPrefix, keys);
        QCOMPARE(keys, QStringList({"Main", "Second"}));
    } else if (action == "show deleted") {
        RegistryAccess->DeleteKey("Software\\Quorvanel\\Profiles\\Second");
        // Choosing "Second", whose key was just deleted, makes the editor refuse to show it and
        // refresh the list down to "Main".
        editor->cboProfiles->setCurrentIndex(1);
        QCOMPARE(editor->cboProfiles->count(), 1); // refreshed
    } else if (action.startsWith("save ")) {
        // An allowed edit is made alongside the over-long one, so the Snapshot check shows the
        // whole Save was refused and not just the long field.
        editor->txtEmail->setText("new@example.org");
        const QString field = action.mid(5);
        // Each text is one unit past its limit: 9 hexadecimal digits for the 8-digit verbyte, 156
        // characters for the 155-byte secret, and 255 characters for the 254-character text.
        const QString tooLong = field == "txtVerbyte" ? "100000000"
                                : field == "txtCdkey" ? QString(156, 'k')
                                                      : QString(255, 'u');
        editor->findChild<QLineEdit*>(field)->setText(tooLong);
        // The recorder must stay empty: a refused Save reports only through its box, never in the
        // chat.
        ChatRecorder chat;
        editor->cmdSave_Click();
        QVERIFY(chat.lines.isEmpty());
    }
    // Each refusal is exactly one box: an exclamation icon and a single Ok button.
    QCOMPARE(prompts_->calls.size(), 1);
    const PromptCall box = prompts_->calls.first();
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, title);
    QCOMPARE(box.icon, PromptIcon::Exclamation);
    QCOMPARE(box.buttons, PromptButtons::Ok);
    if (withProfiles && action != "delete deleted")
        QCOMPARE(Snapshot("Main"), before);
}

void tst_frmEditConfig::keepsSecretsTheProgramChanged() {
    // Written with WriteString and not WriteSecret, so the Cdkey is stored as plain text.
    RegistryAccess->WriteString(Path("Main"), "Cdkey", "plain-key"); // stored unprotected
    WriteSecret(*RegistryAccess, Path("Main"), "Password", "old");
    auto editor = Open();
    QCOMPARE(editor->txtPassword->text(), QString("old"));

    // A password change succeeded meanwhile and stored the new password.
    WriteSecret(*RegistryAccess, Path("Main"), "Password", "changed");
    editor->txtUsername->setText("Bot");
    editor->cmdSave_Click();
    // An untouched secret field does not overwrite the stored one, so the change made meanwhile
    // survives the Save.
    QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "Password"), QString("changed"));
    QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "Cdkey"), QString("plain-key"));
    // The plain-text Cdkey keeps its value but is stored protected after the Save.
    QVERIFY(IsProtectedValue(RegistryAccess->ReadString(Path("Main"), "Cdkey", QString())));

    // What the operator types wins.
    editor->txtPassword->setText("typed");
    editor->cmdSave_Click();
    QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "Password"), QString("typed"));
    // A later save of an unedited field writes it again.
    editor->cmdSave_Click();
    // A field once typed into stays counted as edited: the next Save writes "typed" again even
    // though it was not changed again.
    QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "Password"), QString("typed"));
}

void tst_frmEditConfig::keepsSecretsThatCannotBeRead_data() {
    QTest::addColumn<bool>("foreignKey");
    QTest::newRow("key file gone") << false;
    QTest::newRow("another user's key") << true;
}

// Untouched secret fields that could not be read are left out of the Save, and no new key takes
// the place of the lost one, so the secrets read again once it is back.
void tst_frmEditConfig::keepsSecretsThatCannotBeRead() {
    QFETCH(bool, foreignKey);
    // All four secret fields are used, so the single chat line must name each of them in this
    // order.
    const QStringList secrets{"Password", "NewPassword", "Cdkey", "ExpansionCdkey"};
    QMap<QString, QString> stored;
    for (const QString& name : secrets) {
        QVERIFY(WriteSecret(*RegistryAccess, Path("Main"), name, name + "-secret"));
        // The raw protected text is kept, so later checks can prove the stored bytes were not
        // touched.
        stored[name] = RegistryAccess->ReadString(Path("Main"), name, QString());
    }
    QFile file(KeyFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The key's bytes are kept so the file can be put back at the end and the secrets read again.
    const QByteArray key = file.readAll();
    file.close();
    QVERIFY(QFile::remove(KeyFile()));
    if (foreignKey)
        WriteKeyFile(QByteArray(32, 'z'));

    ChatRecorder chat;
    auto editor = Open();
    // The four unreadable secrets are reported together in one line in the error colour, not one
    // line each.
    QCOMPARE(chat.lines.size(), 1); // one line names them all
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY2(chat.lines[0][0].text.startsWith(
                 "The stored Password, NewPassword, Cdkey and ExpansionCdkey cannot be read: "),
             qPrintable(chat.lines[0][0].text));
    QVERIFY(chat.lines[0][0].text.endsWith(" They are kept as stored."));
    editor->txtUsername->setText("Bot");
    editor->cmdSave_Click();
    // Saving with unreadable secrets raises no box when none was typed: the Username is written
    // and the secrets stay byte for byte.
    QVERIFY(prompts_->calls.isEmpty());
    QCOMPARE(RegistryAccess->ReadString(Path("Main"), "Username", "-"), QString("Bot"));
    for (const QString& name : secrets)
        QCOMPARE(RegistryAccess->ReadString(Path("Main"), name, QString()), stored[name]);
    // No key file is created in place of the lost one. A file exists afterwards only in the row
    // that wrote the foreign key.
    QCOMPARE(QFile::exists(KeyFile()), foreignKey);
    WriteKeyFile(key);
    for (const QString& name : secrets)
        QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), name), name + "-secret");
}

void tst_frmEditConfig::aKeyLostForGood_data() {
    QTest::addColumn<QString>("typed");        // into the password field; empty: no secret typed
    QTest::addColumn<PromptAnswer>("answer");  // to the question about a new key
    QTest::addColumn<QString>("failingValue"); // a value the store then refuses to write
    QTest::newRow("secrets left alone") << "" << PromptAnswer::No << "";
    QTest::newRow("typed, no new key") << "typed" << PromptAnswer::No << "";
    QTest::newRow("typed, a new key") << "typed" << PromptAnswer::Yes << "";
    QTest::newRow("typed, a new key the store refuses")
        << "typed" << PromptAnswer::Yes << "NewPassword";
}

// secret.key is gone while the store holds values protected with it. The other fields are
// saved, a secret left alone stays as stored (the plain-text one too), and a secret typed anew
// asks once whether to give up the unreadable secrets for a new key: only Yes loses them.
void tst_frmEditConfig::aKeyLostForGood() {
    QFETCH(QString, typed);
    QFETCH(PromptAnswer, answer);
    QFETCH(QString, failingValue);
    QVERIFY(WriteSecret(*RegistryAccess, Path("Main"), "Password", "pw-secret"));
    QVERIFY(WriteSecret(*RegistryAccess, Path("Main"), "NewPassword", "np-secret"));
    QVERIFY(WriteSecret(*RegistryAccess, Path("Other"), "Password", "other-secret"));
    RegistryAccess->WriteString(Path("Main"), "Cdkey", "plain-key"); // stored unprotected
    QFile file(KeyFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    file.close();
    QVERIFY(QFile::remove(KeyFile()));
    // Reads the raw stored text of Main's three secret values and Other's password, with "-" for a
    // missing value. This detects any secret rewritten or cleared, in either profile.
    const auto storedSecrets = [] {
        QStringList values;
        for (const char* name : {"Password", "NewPassword", "Cdkey"})
            values << RegistryAccess->ReadString(Path("Main"), name, "-");
        return values << RegistryAccess->ReadString(Path("Other"), "Password", "-");
    };
    // Both snapshots are taken after the key file is gone, before the editor opens.
    const QStringList secretsBefore = storedSecrets(), main = Snapshot("Main");

    auto editor = Open();
    QCOMPARE(editor->cboProfiles->currentText(), QString("Main"));
    editor->txtUsername->setText("Bot");
    if (!typed.isEmpty())
        editor->txtPassword->setText(typed);
    prompts_->answers = {answer};
    {
        // The fault lives only inside this block, so it covers just this Save. The checks that
        // follow read the store normally.
        std::optional<StoreFault> fault;
        if (!failingValue.isEmpty())
            fault.emplace(failingValue);
        editor->cmdSave_Click();
    }
    // A new key is started only on Yes, and only when the store then takes the write. A refused
    // write leaves no key file.
    const bool newKey = answer == PromptAnswer::Yes && failingValue.isEmpty();
    const bool saved = failingValue.isEmpty();
    if (typed.isEmpty()) {
        QVERIFY(prompts_->calls.isEmpty());
    } else {
        // value(0) gives an empty call if no box was shown, so the checks below fail instead of
        // reading past the list.
        const PromptCall question = prompts_->calls.value(0);
        QCOMPARE(question.title, QString("Start a New Key?"));
        QCOMPARE(question.buttons, PromptButtons::YesNoDefaultNo);
        QCOMPARE(question.icon, PromptIcon::Exclamation);
        QVERIFY2(question.text.startsWith("The new Password cannot be protected for storing: the "
                                          "key file " +
                                          QDir::toNativeSeparators(KeyFile())),
                 qPrintable(question.text));
        // On a failed write a second box follows the question and says nothing was saved.
        QCOMPARE(prompts_->calls.size(), saved ? 1 : 2);
        if (!saved)
            QCOMPARE(prompts_->calls[1].text,
                     QString("No new key was started: the settings could not be written. The "
                             "stored secrets are kept. The profile was not saved."));
    }
    QCOMPARE(QFile::exists(KeyFile()), newKey);
    QCOMPARE(RegistryAccess->ReadString(Path("Main"), "Username", "-"),
             saved ? QString("Bot") : QString("-"));
    if (newKey) {
        // Every value protected with the lost key is given up, in every profile; the typed
        // secret and the one stored as plain text are stored protected with the new key.
        QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "Password"), typed);
        // The given-up secrets remain as empty values: they read as an empty text, not as the "-"
        // of a missing value.
        QCOMPARE(RegistryAccess->ReadString(Path("Main"), "NewPassword", "-"), QString());
        QCOMPARE(RegistryAccess->ReadString(Path("Other"), "Password", "-"), QString());
        QVERIFY(IsProtectedValue(RegistryAccess->ReadString(Path("Main"), "Cdkey", "-")));
        QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "Cdkey"), QString("plain-key"));
        // With the new key in place, the next Save has nothing to ask.
        prompts_->calls.clear();
        editor->cmdSave_Click();
        QVERIFY(prompts_->calls.isEmpty());
        return;
    }
    // Nothing of the secrets was lost: they read again once the key file is back.
    QCOMPARE(storedSecrets(), secretsBefore);
    // After a refused write, even Main's non-secret values, such as Username, are as they were
    // before the Save.
    if (!saved)
        QCOMPARE(Snapshot("Main"), main);
    // Answering No leaves the typed password unsaved, so each later Save asks the question again.
    if (saved && !typed.isEmpty()) { // the typed secret is still to be saved: asked again
        prompts_->calls.clear();
        prompts_->answers = {PromptAnswer::No};
        editor->cmdSave_Click();
        QCOMPARE(prompts_->calls.size(), 1);
    }
    // Restoring the original key file must make all three protected secrets readable with their
    // first values.
    WriteKeyFile(key);
    QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "Password"), QString("pw-secret"));
    QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "NewPassword"), QString("np-secret"));
    QCOMPARE(ReadSecret(*RegistryAccess, Path("Other"), "Password"), QString("other-secret"));
}

void tst_frmEditConfig::saveTheStoreCannotTakeKeepsEverything_data() {
    QTest::addColumn<QString>("failingValue");
    // An empty value name makes the store refuse the write as a whole. "HashPath" makes it refuse
    // only at that value, after earlier ones would have gone in.
    QTest::newRow("disk full") << "";
    QTest::newRow("store fails at the last value") << "HashPath";
}

// One Save is one transaction: refused by the store, it leaves the profile as it was, says so,
// and reloads nothing; taken, it stores everything.
void tst_frmEditConfig::saveTheStoreCannotTakeKeepsEverything() {
    QFETCH(QString, failingValue);
    RegistryAccess->WriteString(Path("Main"), "Username", "old");
    // WriteSecret creates the key file, so the Password typed below can be protected and the Save
    // fails only through the fault.
    QVERIFY(WriteSecret(*RegistryAccess, Path("Main"), "Cdkey", "key")); // the key file is there
    auto editor = Open();
    editor->Command3_Click(); // loaded: a stored Save reloads it
    QCOMPARE(Config->UserName(), QString("old"));
    const QStringList before = Snapshot("Main");
    // The number of captions so far counts the loads. An unchanged count after the refused Save
    // proves the profile was not reloaded.
    const qsizetype loads = window_.captions.size();
    editor->txtUsername->setText("new");
    editor->txtPassword->setText("pw");
    editor->txtHashPath->setText("/games");
    {
        StoreFault fault(failingValue);
        editor->cmdSave_Click();
    }
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text,
             QString("Unable to save this profile, the settings could not be written. Nothing "
                     "was saved."));
    QCOMPARE(prompts_->calls[0].title, QString("Unable to Save!"));
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    // Neither row leaves a partial write: the store is the same as before, and the loaded settings
    // still hold "old".
    QCOMPARE(Snapshot("Main"), before);
    QCOMPARE(Config->UserName(), QString("old"));
    QCOMPARE(window_.captions.size(), loads);

    // The same edits, saved again without a fault, go in whole: the loaded profile reloads and no
    // further box appears.
    editor->cmdSave_Click();
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(Config->UserName(), QString("new"));
    QCOMPARE(ReadSecret(*RegistryAccess, Path("Main"), "Password"), QString("pw"));
    QCOMPARE(RegistryAccess->ReadString(Path("Main"), "HashPath", "-"), QString("/games"));
}

void tst_frmEditConfig::leavesOutProfilesNoPathReaches_data() {
    QTest::addColumn<QString>("damage");
    // The SQL edits the store's key table directly. It makes "A" a key whose name no profile path
    // can reach.
    QTest::newRow("a backslash in the name") << "UPDATE keys SET name = 'A\\B' WHERE name = 'A'";
    QTest::newRow("a name stored unlike its folded form")
        << "UPDATE keys SET fold = '0' WHERE name = 'A'";
}

void tst_frmEditConfig::leavesOutProfilesNoPathReaches() {
    QFETCH(QString, damage);
    // "A" would sort before "Main". If the damaged key were listed, it and not "Main" would be
    // selected first.
    RegistryAccess->CreateKey(ProfileKey("A")); // listed first
    RegistryAccess->WriteString(Path("Main"), "Username", "Bot");
    testsupport::ExecStoreSql(damage);
    auto editor = Open();
    QVERIFY(prompts_->calls.isEmpty());
    // The unreachable profile is left out silently: no box, only "Main" in the list, and its
    // values shown.
    QCOMPARE(editor->cboProfiles->count(), 1);
    QCOMPARE(editor->cboProfiles->currentText(), QString("Main"));
    QCOMPARE(editor->txtUsername->text(), QString("Bot"));
}

void tst_frmEditConfig::profilesTheStoreCannotReadAreNoEmptyList() {
    RegistryAccess->WriteString(Path("Main"), "Username", "Bot");
    // The globals are made again after the failing reads are installed, so the store is opened
    // under them.
    ResetGlobalInstances();
    testsupport::FailingReads failing(testsupport::FailingReads::Of::ThisThread, 1,
                                      testsupport::FailingReads::FromThenOn);
    CreateGlobalInstances();
    ChatRecorder chat;
    auto editor = Open();
    // A failed read leaves the list empty and writes a chat line naming the store file and the
    // failure. The editor does not pretend there are no profiles without saying so.
    QCOMPARE(editor->cboProfiles->count(), 0);
    const QStringList lines = chat.Texts();
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [](const QString& line) {
                             return line.startsWith(
                                 "The list of profiles could not be read from " +
                                 QDir::toNativeSeparators(clsRegistryAccess::StoreFile()) + ": ");
                         }),
             qPrintable(lines.join(" / ")));
    editor.reset();
    ResetGlobalInstances(); // closed before the failing reads go
}

void tst_frmEditConfig::loadsAndReloads() {
    RegistryAccess->WriteString(Path("A"), "Username", "Amy");
    RegistryAccess->WriteString(Path("B"), "Username", "Bob");
    RegistryAccess->CreateKey(ProfileKey("b2"));
    // "A" is the loaded profile, so the Load button reads "Reload Profile" while "A" is selected.
    Config->SetProfile("A");
    auto editor = Open();
    QCOMPARE(editor->Command3->text(), QString("Reload Profile"));
    // Selecting another profile shows its values and turns the button back into "Load Profile".
    editor->cboProfiles->setCurrentText("B");
    QCOMPARE(editor->Command3->text(), QString("Load Profile"));
    QCOMPARE(editor->txtUsername->text(), QString("Bob"));

    // A queued line shows whether loading keeps or empties the outgoing queue.
    AddToQueue("waiting line");
    QCOMPARE(Queue().OutgoingQueue.size(), 1);
    editor->Command3_Click();
    QCOMPARE(Config->Profile(), QString("B"));
    QCOMPARE(Config->UserName(), QString("Bob"));
    // Loading also records the profile under the settings root, sets the window caption to name
    // it, and empties the queue.
    QCOMPARE(RegistryAccess->ReadString(SettingsRootKey, "Profile", ""), QString("B"));
    QCOMPARE(window_.captions, QStringList{"Quorvanel  -- Profile: B"});
    QVERIFY(Queue().OutgoingQueue.isEmpty()); // another profile: the lists start empty
    QCOMPARE(editor->Command3->text(), QString("Reload Profile"));

    // Saving the loaded profile reloads it at once and keeps the lists.
    AddToQueue("waiting line");
    editor->txtUsername->setText("Robert");
    // Saving the selected profile while it is loaded reloads it: the new Username is in Config at
    // once, and a second caption is recorded, while the queued line stays.
    editor->cmdSave_Click();
    QCOMPARE(Config->UserName(), QString("Robert"));
    QCOMPARE(Queue().OutgoingQueue, QStringList{"waiting line"});
    QCOMPARE(window_.captions.size(), 2);

    // Saving another profile loads nothing.
    editor->cboProfiles->setCurrentText("b2");
    editor->txtUsername->setText("Other");
    editor->cmdSave_Click();
    QCOMPARE(Config->Profile(), QString("B"));
    QCOMPARE(window_.captions.size(), 2);
}

void tst_frmEditConfig::createsAndDeletesAndSizesTheWindow() {
    auto editor = Open();
    // With no profiles the window is at its short height of 1410 twips, and the fields are not
    // shown.
    QCOMPARE(editor->HeightTwips(), 1410);
    QVERIFY(editor->txtUsername->isHidden() || !editor->txtUsername->isVisibleTo(editor.get()));

    // Two names are scripted, one for each create. The window grows to 9135 twips once a profile
    // exists.
    prompts_->inputs = {QString("Zed"), QString("Alpha")};
    editor->Command1_Click();
    QCOMPARE(editor->HeightTwips(), 9135);
    QVERIFY(editor->txtUsername->isVisibleTo(editor.get()));
    editor->Command1_Click();
    QCOMPARE(editor->cboProfiles->currentText(), QString("Alpha")); // the first, not the new one
    QCOMPARE(editor->cboProfiles->count(), 2);
    // The pixel height is the twip height less 455, divided by 15 and rounded to nearest: (9135 -
    // 455 + 7) / 15 = 8687 / 15 = 579.
    QCOMPARE(editor->height(), (9135 - 455 + 7) / 15);
    QVERIFY(RegistryAccess->KeyExists(ProfileKey("Zed")));
    // Only the two name prompts were shown: the creates raised no refusal.
    QVERIFY(prompts_->calls.size() == 2 && prompts_->calls[1].title == "New Configuration Profile");

    // A profile with values two levels down goes whole; one holding more stays listed.
    editor->cmdSave_Click();
    // "Alpha" gets values two levels below its key, while "Zed" gets a key three levels down. The
    // two deletes below then differ.
    RegistryAccess->WriteDWORD(ProfileSubkey("Alpha", "Moderation\\LockDown"), "Enabled", 1);
    RegistryAccess->CreateKey(ProfileSubkey("Zed", "Database\\amy\\deeper"));
    prompts_->calls.clear();
    prompts_->answers = {PromptAnswer::No};
    editor->Command2_Click();
    // Answering No deletes nothing, and the box asks a Yes/No question with No as its default.
    QCOMPARE(editor->cboProfiles->count(), 2);
    QCOMPARE(prompts_->calls[0].text,
             QString("Are you sure you want to delete this configuration profile?"));
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Question);
    QCOMPARE(prompts_->calls[0].buttons, PromptButtons::YesNoDefaultNo);
    editor->Command2_Click(); // Enter: No, the default
    QVERIFY(RegistryAccess->KeyExists(ProfileKey("Alpha")));
    prompts_->answers = {PromptAnswer::Yes};
    editor->Command2_Click();
    QVERIFY(!RegistryAccess->KeyExists(ProfileKey("Alpha")));
    // After "Alpha" goes the selection moves to the remaining "Zed".
    QCOMPARE(editor->cboProfiles->currentText(), QString("Zed"));
    prompts_->answers = {PromptAnswer::Yes};
    editor->Command2_Click();
    // Deleting "Zed" is confirmed with Yes, yet it stays listed and its deep key remains.
    QCOMPARE(editor->cboProfiles->count(), 1);
    QVERIFY(RegistryAccess->KeyExists(ProfileSubkey("Zed", "Database\\amy\\deeper")));
}

void tst_frmEditConfig::deletingTheLoadedProfileLeavesNothingNamingIt() {
    // One name is scripted for the create inside the block. The block scope then destroys the
    // editor before the main window starts.
    prompts_->inputs = {QString("Main")};
    {
        auto editor = Open();
        editor->Command1_Click();
        editor->Command3_Click(); // loads it: the loader writes its defaults back
        // Loading the new profile ticks these menu items and writes its defaults back, including
        // the LockDown subkey, so the delete below must remove values the loader made.
        QVERIFY(MenuTick("mnuUseLocalHashing"));
        QVERIFY(MenuTick("mnuDisplayAccount"));
        QVERIFY(RegistryAccess->KeyExists(ProfileSubkey("Main", "Moderation\\LockDown")));
        prompts_->answers = {PromptAnswer::Yes};
        editor->Command2_Click();
        QVERIFY(!RegistryAccess->KeyExists(ProfileKey("Main")));
        // Deleting the loaded profile also clears the loaded name, both menu ticks, the caption
        // and the stored Profile value.
        QVERIFY(Config->Profile().isEmpty());
        QVERIFY(!MenuTick("mnuUseLocalHashing"));
        QVERIFY(!MenuTick("mnuDisplayAccount"));
        QCOMPARE(window_.captions.last(), QString("no profile"));
        QCOMPARE(RegistryAccess->ReadString(SettingsRootKey, "Profile", "-"), QString());
    }
    // The next start loads "Default", as on a first start, and never the deleted one.
    frmMain window;
    ChatRecorder chat;
    // A fresh main window then finds no recorded profile and creates and loads "Default". It
    // reports no null profile in the chat.
    QVERIFY(window.Form_Load());
    QCOMPARE(Config->Profile(), QString("Default"));
    QCOMPARE(window.windowTitle(), QString("Quorvanel  -- Profile: Default"));
    QStringList keys;
    RegistryAccess->EnumKeys(ProfilesKeyPrefix, keys);
    QCOMPARE(keys, QStringList{"Default"});
    QVERIFY(!chat.Texts().join('\n').contains("null configuration profile"));
}

void tst_frmEditConfig::renamePrompt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<PromptAnswer>("answer");
    QTest::addColumn<QString>("refusal"); // the title of a second box
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("boxAfter");

    const QStringList unchanged{"Main", "Other"};
    // No and Cancel both leave the name as it was, and the box goes back to showing "Main".
    QTest::newRow("no") << "New" << PromptAnswer::No << "" << unchanged << "Main";
    QTest::newRow("cancel") << "New" << PromptAnswer::Cancel << "" << unchanged << "Main";
    QTest::newRow("yes") << "New" << PromptAnswer::Yes << "" << QStringList{"New", "Other"}
                         << "New";
    // The profile's own name in other letters is not a clash: the key takes the new spelling.
    QTest::newRow("own name in other letters")
        << "MAIN" << PromptAnswer::Yes << "" << QStringList{"MAIN", "Other"} << "MAIN";
    // Another profile's name differing only in case is refused with a second box, and nothing is
    // renamed.
    QTest::newRow("another's name, case aside")
        << "other" << PromptAnswer::Yes << "Already Exists!" << unchanged << "Main";
    QTest::newRow("empty") << "" << PromptAnswer::Yes << "Unable to Rename!" << unchanged << "Main";
}

void tst_frmEditConfig::renamePrompt() {
    QFETCH(QString, typed);
    QFETCH(PromptAnswer, answer);
    QFETCH(QString, refusal);
    QFETCH(QStringList, listed);
    QFETCH(QString, boxAfter);
    RegistryAccess->WriteString(Path("Main"), "Username", "Bot");
    // A value one subkey below Configuration checks that a rename moves the whole profile, not
    // just its Configuration values.
    RegistryAccess->WriteDWORD(ProfileSubkey("Main", "Moderation\\LockDown"), "Enabled", 1);
    RegistryAccess->CreateKey(ProfileKey("Other"));
    auto editor = Open();
    editor->txtProfile->setText(typed);
    prompts_->answers = {answer};
    editor->txtProfile_LostFocus();
    // Leaving the name box asks a Yes/No/Cancel question with no icon, quoting the old and the new
    // name.
    QCOMPARE(prompts_->calls[0].text, "Rename profile from \"Main\" to \"" + typed + "\" ?");
    QCOMPARE(prompts_->calls[0].title, QString("Rename Profile?"));
    QCOMPARE(prompts_->calls[0].buttons, PromptButtons::YesNoCancel);
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::None);
    QCOMPARE(prompts_->calls.size(), refusal.isEmpty() ? 1 : 2);
    if (!refusal.isEmpty())
        QCOMPARE(prompts_->calls[1].title, refusal);
    QStringList keys;
    RegistryAccess->EnumKeys(ProfilesKeyPrefix, keys);
    QCOMPARE(keys, listed);
    QCOMPARE(editor->txtProfile->text(), boxAfter);
    QCOMPARE(editor->cboProfiles->currentText(), boxAfter);
    // listed[0] is the profile's name after the rename or the refusal. Its Configuration value and
    // its LockDown value must both be there.
    QCOMPARE(RegistryAccess->ReadString(Path(listed[0]), "Username", "-"), QString("Bot"));
    QCOMPARE(
        RegistryAccess->ReadDWORD(ProfileSubkey(listed[0], "Moderation\\LockDown"), "Enabled", 0),
        1);
    // The box now holds the chosen name: leaving it again asks nothing.
    editor->txtProfile_LostFocus();
    QCOMPARE(prompts_->calls.size(), refusal.isEmpty() ? 1 : 2);
}

void tst_frmEditConfig::renamingTheLoadedProfileFollowsIt() {
    RegistryAccess->WriteString(Path("Main"), "Username", "Bot");
    // The profile is loaded in Config and recorded under the settings root, so the rename must
    // update both.
    Config->SetProfile("Main");
    RegistryAccess->WriteString(SettingsRootKey, "Profile", "Main");
    auto editor = Open();
    editor->txtProfile->setText("Renamed");
    editor->txtProfile_LostFocus();
    QCOMPARE(Config->Profile(), QString("Renamed"));
    QCOMPARE(RegistryAccess->ReadString(SettingsRootKey, "Profile", "-"), QString("Renamed"));
    QCOMPARE(window_.captions, QStringList{"Quorvanel  -- Profile: Renamed"});
    QCOMPARE(editor->Command3->text(), QString("Reload Profile"));
    // The settings in memory now write to the renamed profile.
    Config->SetChannel("Op Bot");
    QCOMPARE(RegistryAccess->ReadString(Path("Renamed"), "Channel", "-"), QString("Op Bot"));
    QVERIFY(!RegistryAccess->KeyExists(ProfileKey("Main")));
}

// A rename the store cannot write, or of a profile gone meanwhile, says which in its box and
// leaves the profile as it was.
void tst_frmEditConfig::renameRefusedSaysWhy_data() {
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("told");
    QTest::newRow("store cannot be written")
        << true << "Unable to rename this profile, the settings store could not be written.";
    QTest::newRow("profile gone") << false
                                  << "Unable to rename this profile, it seems it no longer exists!";
}

void tst_frmEditConfig::renameRefusedSaysWhy() {
    QFETCH(bool, fullDisk);
    QFETCH(QString, told);
    RegistryAccess->WriteString(Path("Main"), "Username", "Bot");
    RegistryAccess->CreateKey(ProfileKey("Other"));
    auto editor = Open();
    if (!fullDisk) { // gone behind the editor's back
        // ProfileKey carries a leading "HKCU\" that DeleteKey is called without. The test expects
        // 0 from each delete.
        const QString gone = ProfileKey("Main").mid(int(strlen("HKCU\\")));
        QCOMPARE(RegistryAccess->DeleteKey(gone + "\\" + ConfigurationKey), 0);
        QCOMPARE(RegistryAccess->DeleteKey(gone), 0);
    }
    editor->txtProfile->setText("New");
    prompts_->answers = {PromptAnswer::Yes};
    {
        std::optional<StoreFault> fault;
        // An empty value name makes every write fail, as in the disk-full row of the Save test.
        if (fullDisk)
            fault.emplace(QString());
        editor->txtProfile_LostFocus();
    }
    // The confirmation is followed by a refusal box whose text names the cause. No "New" key is
    // made either way.
    QCOMPARE(prompts_->calls.size(), 2);
    QCOMPARE(prompts_->calls[1].text, told);
    QCOMPARE(prompts_->calls[1].title, QString("Unable to Rename!"));
    QVERIFY(!RegistryAccess->KeyExists(ProfileKey("New")));
    // Only with a full store does "Main" still exist to be checked: its value must be untouched.
    if (fullDisk)
        QCOMPARE(RegistryAccess->ReadString(Path("Main"), "Username", "-"), QString("Bot"));
}

QTEST_MAIN(tst_frmEditConfig)
#include "tst_frmEditConfig.moc"
