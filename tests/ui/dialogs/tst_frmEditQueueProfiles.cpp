// The queue profile editor against a temporary store: the values it shows (its own defaults for
// missing ones), Save writes the ten values in one transaction, "Use Queue" selects the queue
// profile, and every refusal with its box.
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/StoreFaults.h"
#include "ui/dialogs/frmEditQueueProfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;

namespace {

// The eight timing value names, in the order savesTheTenValues expects the saved key to list them.
// They match Timings field by field.
const QStringList TimingValues{"BaseDelay1", "BaseDelay2", "BaseDelay3",    "CharDelay1",
                               "CharDelay2", "CharDelay3", "ConstantCount", "ConstantDelay"};

// The eight timing fields, in the same order as TimingValues.
QList<QLineEdit*> Timings(frmEditQueueProfiles& editor) {
    return {editor.txtBase1, editor.txtBase2, editor.txtBase3, editor.txtChar1,
            editor.txtChar2, editor.txtChar3, editor.txtSends, editor.txtSendsDelay};
}

// What the ten fields show: the timings, then "Do not double send", then "Do not double ban".
QStringList Fields(frmEditQueueProfiles& editor) {
    QStringList shown;
    for (QLineEdit* field : Timings(editor))
        shown << field->text();
    // Check2 comes before Check1 so that the two switches line up with AccessorValues, which lists
    // QRemDupe and then QRemBanned.
    shown << (editor.Check2->isChecked() ? "on" : "off")
          << (editor.Check1->isChecked() ? "on" : "off");
    return shown;
}

// What the queue uses, in the same form.
QStringList AccessorValues() {
    // Each accessor returns a qint16, so a stored value beyond 16 bits appears here as whatever
    // the queue reads, such as 32767.
    const clsSettings& s = *Settings;
    QStringList values;
    for (qint16 v : {s.BaseDelay1(), s.BaseDelay2(), s.BaseDelay3(), s.CharDelay1(), s.CharDelay2(),
                     s.CharDelay3(), s.ConstantCount(), s.ConstantDelay()})
        values << QString::number(v);
    values << (s.QRemDupe() ? "on" : "off") << (s.QRemBanned() ? "on" : "off");
    return values;
}

// The profile names in the list, in the order the list holds them.
QStringList Listed(frmEditQueueProfiles& editor) {
    QStringList items;
    for (int i = 0; i < editor.cboProfiles->count(); ++i)
        items << editor.cboProfiles->itemText(i);
    return items;
}

} // namespace

// Every slot runs against a fresh home and new globals with profile "Main", and every prompt is
// scripted.
class tst_frmEditQueueProfiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsItsDefaultsAndTheStoredValues();
    void withNoQueueProfileShowsTheLoadedValues();
    void savesTheTenValues();
    void useQueueSelectsTheShownProfile();
    void createsAndDeletes();
    void refusals_data();
    void refusals();
    void saveTheStoreCannotTakeKeepsTheProfile_data();
    void saveTheStoreCannotTakeKeepsTheProfile();
    void useQueueTheStoreCannotTakeChangesNothing_data();
    void useQueueTheStoreCannotTakeChangesNothing();

private:
    std::unique_ptr<FreshHome> home_;
    // Created per test, so every prompt is recorded from index 0 and each test's answers and
    // inputs start empty.
    std::unique_ptr<ScriptedPrompts> prompts_;
};

// No queue profile is selected here; tests that need one create its key and call SetQProfile.
void tst_frmEditQueueProfiles::init() {
    home_ = std::make_unique<FreshHome>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    CreateGlobalInstances();
    Config->SetProfile("Main");
}

// Releases in reverse order: the globals first, then the prompts, then the home.
void tst_frmEditQueueProfiles::cleanup() {
    ResetGlobalInstances();
    prompts_.reset();
    home_.reset();
}

// A new queue profile shows the editor's defaults, which a Save stores; the queue uses its own
// for the two that differ until then.
void tst_frmEditQueueProfiles::showsItsDefaultsAndTheStoredValues() {
    // Records chat output while the new profile is put to use.
    ChatRecorder chat;
    frmEditQueueProfiles editor;
    editor.Form_Load();
    // The input box is answered with "Fresh". After creation the list goes back to the profile in
    // use, so the test selects "Fresh" itself.
    prompts_->inputs = {QString("Fresh")};
    editor.Command1_Click();
    editor.cboProfiles->setCurrentText("Fresh");
    const QStringList defaults{"1600", "1800", "3200", "40", "40", "40", "16", "4000", "on", "off"};
    QCOMPARE(Fields(editor), defaults);
    // Still unsaved, "Fresh" has no stored values, so the queue falls back to its own defaults.
    // BaseDelay3 reads 2300 against the 3200 shown, and duplicate removal is off against the "on"
    // shown.
    editor.Command4_Click(); // put to use before it is ever saved
    ReadMenuValues();        // a profile load reads its switches
    QCOMPARE(Settings->BaseDelay3(), qint16(2300));
    QVERIFY(!Settings->QRemDupe());
    // Saving stores the shown defaults. After the next load, the queue reads exactly what the
    // fields show.
    editor.Command3_Click();
    QCOMPARE(RegistryAccess->ReadDWORD(QueueProfileKey("Fresh"), "BaseDelay3", 0), 3200);
    QCOMPARE(RegistryAccess->ReadDWORD(QueueProfileKey("Fresh"), "RemoveDuplicates", 0), 1);
    ReadMenuValues();
    QCOMPARE(Fields(editor), AccessorValues());

    // Stored values, one beyond 16 bits, show as the queue reads them.
    RegistryAccess->WriteDWORD(QueueProfileKey("Fresh"), "BaseDelay3", 70000);
    RegistryAccess->WriteDWORD(QueueProfileKey("Fresh"), "CharDelay1", 7);
    RegistryAccess->WriteDWORD(QueueProfileKey("Fresh"), "RemoveDuplicates", 0);
    ReadMenuValues();
    // Reloading selects "Fresh", the queue profile put to use above.
    editor.Form_Load();
    QCOMPARE(editor.cboProfiles->currentText(), QString("Fresh"));
    QCOMPARE(Fields(editor), AccessorValues());
    QCOMPARE(editor.txtBase3->text(), QString("32767"));
}

void tst_frmEditQueueProfiles::withNoQueueProfileShowsTheLoadedValues() {
    Settings->SetQRemDupe(true); // as loaded; with no queue profile selected nothing is written
    Settings->SetQRemBanned(false);
    // "Gone" has no key, so the list is empty and the fields fall back to the values already in
    // memory.
    Config->SetQProfile("Gone");
    frmEditQueueProfiles editor;
    editor.Form_Load();
    QCOMPARE(editor.cboProfiles->count(), 0);
    QCOMPARE(Fields(editor), AccessorValues());
    QCOMPARE(editor.Check2->isChecked(), true);
}

void tst_frmEditQueueProfiles::savesTheTenValues() {
    RegistryAccess->CreateKey(QueueProfileKey("Alpha"));
    RegistryAccess->CreateKey(QueueProfileKey("Beta"));
    // Beta is in use, so the editor opens on it rather than on Alpha.
    Config->SetQProfile("Beta");
    frmEditQueueProfiles editor;
    editor.Form_Load();
    QCOMPARE(editor.cboProfiles->currentText(), QString("Beta")); // the one in use
    // Typed against stored: "200.5" becomes 200, "7x" becomes 7, an empty field becomes 0, and
    // each ticked box becomes 1.
    const QStringList typed{"100", "200.5", "-300", "4", "5", "6", "7x", "", "on", "on"};
    const QList<int> stored{100, 200, -300, 4, 5, 6, 7, 0, 1, 1};
    for (int i = 0; i < 8; ++i)
        Timings(editor)[i]->setText(typed[i]);
    editor.Check1->setChecked(true);
    editor.Check2->setChecked(true);
    editor.Command3_Click();
    QStringList names, values;
    RegistryAccess->EnumValues(QueueProfileKey("Beta"), names, values,
                               clsRegistryAccess::TypeDWORD);
    QStringList expectedNames = TimingValues;
    expectedNames << "RemoveDuplicates"
                  << "RemoveBanned";
    // Exactly ten DWORD values, in this order and with these names.
    QCOMPARE(names, expectedNames);
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(values[i], QString::number(stored[i]));
    QCOMPARE(editor.result(), 0); // Save alone keeps the window open
    // A saved timing of the queue profile in use applies at once; the switches wait for a load.
    QCOMPARE(Settings->BaseDelay1(), qint16(100));
    QVERIFY(!Settings->QRemDupe());

    // Saving Alpha with Save && Close writes it and accepts the dialog, but leaves Beta as the
    // queue profile in use.
    editor.cboProfiles->setCurrentText("Alpha");
    editor.txtBase1->setText("999");
    editor.cmdClose_Click(); // Save && Close
    QCOMPARE(RegistryAccess->ReadDWORD(QueueProfileKey("Alpha"), "BaseDelay1", 0), 999);
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(Config->QProfile(), QString("Beta"));
}

void tst_frmEditQueueProfiles::useQueueSelectsTheShownProfile() {
    // Writing a value creates the "Slow" key with a delay distinct from Default's.
    RegistryAccess->WriteDWORD(QueueProfileKey("Slow"), "BaseDelay1", 5000);
    RegistryAccess->CreateKey(QueueProfileKey("Default"));
    Config->SetQProfile("Default");
    frmEditQueueProfiles editor;
    editor.Form_Load();
    editor.cboProfiles->setCurrentText("Slow");
    ChatRecorder chat;
    // Use Queue changes the profile in memory, writes it as "Profile" under the Queues key,
    // announces it in chat and applies Slow's timing at once.
    editor.Command4_Click();
    QCOMPARE(Config->QProfile(), QString("Slow"));
    QCOMPARE(RegistryAccess->ReadString(QueuesKeyPrefix, "Profile", ""), QString("Slow"));
    QVERIFY(chat.Contains(ColorInfo, "Using Queue Profile: Slow"));
    QCOMPARE(Settings->BaseDelay1(), qint16(5000));
}

void tst_frmEditQueueProfiles::createsAndDeletes() {
    RegistryAccess->CreateKey(QueueProfileKey("Default"));
    Config->SetQProfile("Default");
    frmEditQueueProfiles editor;
    editor.Form_Load();
    prompts_->inputs = {QString("Fast")};
    // The first prompt is the name input box, so the delete confirmation is recorded at index 1.
    editor.Command1_Click();
    QCOMPARE(prompts_->calls[0].text, QString("Enter name for new queue profile"));
    QCOMPARE(prompts_->calls[0].title, QString("New Queue Profile"));
    // The new name sits after Default, while the selection returns to Default, the profile in use.
    QCOMPARE(Listed(editor), QStringList({"Default", "Fast"}));
    QCOMPARE(editor.cboProfiles->currentText(), QString("Default")); // the one in use again

    editor.cboProfiles->setCurrentText("Fast");
    // Answering No keeps the profile; the confirmation is a question with No as its default
    // button.
    prompts_->answers = {PromptAnswer::No};
    editor.Command2_Click();
    QCOMPARE(Listed(editor), QStringList({"Default", "Fast"}));
    QCOMPARE(prompts_->calls[1].text,
             QString("Are you sure you want to delete this queue profile?"));
    QCOMPARE(prompts_->calls[1].icon, PromptIcon::Question);
    QCOMPARE(prompts_->calls[1].buttons, PromptButtons::YesNoDefaultNo);
    editor.Command2_Click(); // Enter: No, the default
    QCOMPARE(Listed(editor), QStringList({"Default", "Fast"}));
    // Answering Yes removes Fast from the list and its key from the store.
    prompts_->answers = {PromptAnswer::Yes};
    editor.Command2_Click();
    QCOMPARE(Listed(editor), QStringList{"Default"});
    QVERIFY(!RegistryAccess->KeyExists(QueueProfileKey("Fast")));
}

// Each action string encodes a step. "create X" answers the input box with X, and "create
// cancelled" gives no input. "delete none" and "save none" run with nothing stored, "delete
// deleted" removes Default after loading, and "save N" types N into the second base delay. The
// last two rows sit one step outside the qint16 range on each side.
void tst_frmEditQueueProfiles::refusals_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("create empty") << "create "
                                  << "Unable to create a null queue profile."
                                  << "Unable to Create!";
    QTest::newRow("create cancelled") << "create cancelled"
                                      << "Unable to create a null queue profile."
                                      << "Unable to Create!";
    QTest::newRow("create existing, case aside")
        << "create DEFAULT"
        << "Unable to add queue profile, it already exists."
        << "Already Exists!";
    QTest::newRow("delete with none")
        << "delete none"
        << "Unable to delete null profile. A profile needs to be loaded in order for this bot to "
           "function press Ctrl+O to create/load a profile."
        << "Unable to Delete!";
    QTest::newRow("delete deleted")
        << "delete deleted"
        << "Unable to delete this profile, it seems it was already deleted."
        << "Unable to Delete!";
    QTest::newRow("save with none") << "save none"
                                    << "Unable to save a null queue profile."
                                    << "Unable to Save!";
    QTest::newRow("timing too high")
        << "save 32768"
        << "The base delay after lines of 101 to 200 characters must be a whole number from "
           "-32768 to 32767. Nothing was saved."
        << "Unable to Save!";
    QTest::newRow("timing too low")
        << "save -32769"
        << "The base delay after lines of 101 to 200 characters must be a whole number from "
           "-32768 to 32767. Nothing was saved."
        << "Unable to Save!";
}

void tst_frmEditQueueProfiles::refusals() {
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QString, title);
    // Unless the row runs with nothing stored, Default holds BaseDelay1 = 1234, which every
    // refusal must leave as it is.
    if (!action.endsWith(" none"))
        RegistryAccess->WriteDWORD(QueueProfileKey("Default"), "BaseDelay1", 1234);
    frmEditQueueProfiles editor;
    editor.Form_Load();
    if (action.startsWith("create ")) {
        // Drops the seven characters of "create ". "create " alone therefore gives an empty name.
        const QString name = action.mid(7);
        if (name != "cancelled")
            prompts_->inputs = {name};
        editor.Command1_Click();
        // Drops the input box's record so that calls[0] is the refusal.
        prompts_->calls.takeFirst(); // the input box
    } else if (action.startsWith("delete")) {
        if (action == "delete deleted") {
            // The key is deleted after Form_Load has listed Default, so the editor still offers
            // it.
            RegistryAccess->DeleteKey("Software\\Quorvanel\\Queues\\Default");
            prompts_->answers = {PromptAnswer::Yes};
            editor.Command2_Click();
            QCOMPARE(prompts_->calls.takeFirst().title, QString("Delete?"));
        } else {
            editor.Command2_Click();
        }
    } else if (action.startsWith("save ")) {
        // The first base delay is valid, so refusing the second one shows that the whole Save is
        // refused. BaseDelay1 is checked below to still be 1234.
        editor.txtBase1->setText("10");
        editor.txtBase2->setText(action.mid(5));
        editor.cmdClose_Click();
        QVERIFY(editor.result() != QDialog::Accepted);
    }
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text, text);
    QCOMPARE(prompts_->calls[0].title, title);
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    // Nothing was written: not under the Queues key itself, not half a profile.
    QStringList names, values;
    // The Queues key itself holds no value other than "Profile".
    RegistryAccess->EnumValues(QueuesKeyPrefix, names, values, clsRegistryAccess::AnyType);
    QVERIFY(names.isEmpty() || names == QStringList{"Profile"});
    QStringList keys;
    RegistryAccess->EnumKeys(QueuesKeyPrefix, keys);
    // Where Default existed, it remains the only profile and keeps its original value.
    if (action != "delete deleted" && !action.endsWith(" none")) {
        QCOMPARE(keys, QStringList{"Default"});
        QCOMPARE(RegistryAccess->ReadDWORD(QueueProfileKey("Default"), "BaseDelay1", 0), 1234);
    }
}

// In the second row the store fails at RemoveBanned, which the row calls the last value written.
void tst_frmEditQueueProfiles::saveTheStoreCannotTakeKeepsTheProfile_data() {
    QTest::addColumn<QString>("failingValue");
    QTest::newRow("disk full") << "";
    QTest::newRow("store fails at the last value") << "RemoveBanned";
}

// Refused by the store, Save && Close says so, keeps the window open and leaves every value as
// it was; taken, it stores all ten.
void tst_frmEditQueueProfiles::saveTheStoreCannotTakeKeepsTheProfile() {
    QFETCH(QString, failingValue);
    // Default starts with this single value, which is all that should remain after the refused
    // Save.
    RegistryAccess->WriteDWORD(QueueProfileKey("Default"), "BaseDelay1", 1234);
    frmEditQueueProfiles editor;
    editor.Form_Load();
    editor.txtBase1->setText("10");
    editor.Check1->setChecked(true);
    {
        // The fault lasts only for this block, so the second Save && Close runs against a working
        // store.
        StoreFault fault(failingValue);
        editor.cmdClose_Click();
    }
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text,
             QString("Unable to save this queue profile, the settings could not be written. "
                     "Nothing was saved."));
    QCOMPARE(prompts_->calls[0].title, QString("Unable to Save!"));
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    QVERIFY(editor.result() != QDialog::Accepted);
    QStringList names, values;
    RegistryAccess->EnumValues(QueueProfileKey("Default"), names, values,
                               clsRegistryAccess::AnyType);
    // Neither the new BaseDelay1 nor any of the other nine values were written, so no partial
    // profile remains.
    QCOMPARE(names, QStringList{"BaseDelay1"});
    QCOMPARE(values, QStringList{"1234"});

    // Taken this time, the Save stores 10 and sets RemoveBanned from Check1, then accepts the
    // dialog.
    editor.cmdClose_Click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(RegistryAccess->ReadDWORD(QueueProfileKey("Default"), "BaseDelay1", 0), 10);
    QCOMPARE(RegistryAccess->ReadDWORD(QueueProfileKey("Default"), "RemoveBanned", 0), 1);
}

// In the second row the store refuses only the "Profile" value, which Use Queue writes.
void tst_frmEditQueueProfiles::useQueueTheStoreCannotTakeChangesNothing_data() {
    QTest::addColumn<QString>("failingValue");
    QTest::newRow("disk full") << "";
    QTest::newRow("store refuses the choice") << "Profile";
}

// Refused by the store, "Use Queue" says so as Save does, and the queue profile in use stays
// the one the store still names, in memory as after the next start; the chat window never
// told of the choice.
void tst_frmEditQueueProfiles::useQueueTheStoreCannotTakeChangesNothing() {
    QFETCH(QString, failingValue);
    RegistryAccess->WriteDWORD(QueueProfileKey("Slow"), "BaseDelay1", 5000);
    // Default and Slow have different delays, so the BaseDelay1 in memory shows which profile is
    // applied.
    RegistryAccess->WriteDWORD(QueueProfileKey("Default"), "BaseDelay1", 1000);
    Config->SetQProfile("Default");
    frmEditQueueProfiles editor;
    editor.Form_Load();
    editor.cboProfiles->setCurrentText("Slow");
    ChatRecorder chat;
    {
        StoreFault fault(failingValue);
        editor.Command4_Click();
    }
    // No chat line announces the refused choice.
    for (const QString& line : chat.Texts())
        QVERIFY2(!line.startsWith("Using Queue Profile:"), qPrintable(line));
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text,
             QString("Unable to use this queue profile, the choice could not be written. "
                     "Nothing was changed."));
    QCOMPARE(prompts_->calls[0].title, QString("Unable to Save!"));
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    // The store, the configuration and the timing all stay with Default's 1000 rather than Slow's
    // 5000.
    QCOMPARE(RegistryAccess->ReadString(QueuesKeyPrefix, "Profile", ""), QString("Default"));
    QCOMPARE(Config->QProfile(), QString("Default"));
    QCOMPARE(Settings->BaseDelay1(), qint16(1000));
}

// Supplies main for the test binary. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(tst_frmEditQueueProfiles)
#include "tst_frmEditQueueProfiles.moc"
