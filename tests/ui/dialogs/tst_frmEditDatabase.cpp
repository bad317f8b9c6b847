// The user database editor and its copy window against a temporary store: what the list shows
// of the stored entries, adding with its refusals, removing, clearing, sorting, and copying one
// profile's database over another's; the database in memory follows every change, recoloured
// once however many entries change.
#include "channel/ChannelPane.h"
#include "channel/ListPersistence.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/ListTexts.h"
#include "ui/dialogs/ListHeadings.h"
#include "ui/dialogs/frmCopyDatabase.h"
#include "ui/dialogs/frmEditDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// Registers itself as the channel pane for as long as it lives and counts each ReColorChannelList
// call, so a test can check that one change recolours once, however many entries it touches. The
// destructor sets the pane back to null, so no test leaves a pane pointing at a destroyed stack
// object.
struct RecolorCounter : IChannelPane {
    RecolorCounter() { SetChannelPane(this); }
    ~RecolorCounter() override { SetChannelPane(nullptr); }
    void ReColorChannelList() override { ++count; }
    int count = 0;
};

// Builds one entry's store key as the profile's database subkey, a backslash and the name; for
// example, profile "Main" and name "Amy" give ProfileSubkey("Main", DatabaseKey) + "\Amy".
QString EntryKey(const QString& profile, const QString& name) {
    return ProfileSubkey(profile, DatabaseKey) + "\\" + name;
}

// Writes an entry straight into the store, past the editor and the database in memory. The key is
// created first, so an entry whose values are all empty still exists as a key. Each empty value is
// skipped, so a test can leave Rank, AddedBy or AddedTime absent rather than empty.
void Store(const QString& profile, const QString& name, const QString& rank,
           const QString& addedBy = "Op", const QString& addedTime = "1/2/26, 10:00:00") {
    const QString key = EntryKey(profile, name);
    RegistryAccess->CreateKey(key);
    if (!rank.isEmpty())
        RegistryAccess->WriteString(key, "Rank", rank);
    if (!addedBy.isEmpty())
        RegistryAccess->WriteString(key, "AddedBy", addedBy);
    if (!addedTime.isEmpty())
        RegistryAccess->WriteString(key, "AddedTime", addedTime);
}

QString Stored(const QString& profile, const QString& name, const QString& value) {
    // "<missing>" is the default, so a test can tell an absent value from an empty one.
    return RegistryAccess->ReadString(EntryKey(profile, name), value, "<missing>");
}

QStringList StoredNames(const QString& profile) {
    // The names come back in EnumKeys order, and the tests compare them in that order.
    QStringList names;
    RegistryAccess->EnumKeys(ProfileSubkey(profile, DatabaseKey), names);
    return names;
}

// Each row as "name|rank|adder", in the list's order.
QStringList Rows(const frmEditDatabase& editor) {
    QStringList rows;
    for (int i = 0; i < editor.lvDatabase->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = editor.lvDatabase->topLevelItem(i);
        rows << row->text(0) + "|" + row->text(1) + "|" + row->text(2);
    }
    return rows;
}

// The editor's changes that the rows name: "add", "remove", "double-click" and "clear".
void EditDatabase(const QString& action, frmEditDatabase& editor) {
    // Any other action string runs the clear, so callers pass only the four names above; "open"
    // never reaches here.
    if (action == "add")
        editor.Command1_Click();
    else if (action == "remove")
        editor.Command2_Click();
    else if (action == "double-click")
        editor.lvDatabase_DblClick();
    else
        editor.cmdClearDB_Click();
}

} // namespace

// Each slot runs between init and cleanup, which give it a fresh home, scripted prompts and a chat
// recorder. Each _data slot feeds rows to the slot of the same name through QFETCH.
class tst_frmEditDatabase : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void withoutProfileRefusesAndCloses_data();
    void withoutProfileRefusesAndCloses();
    void showsTheStoredEntries();
    void findsRowsCaseAside_data();
    void findsRowsCaseAside();
    void addRefusals_data();
    void addRefusals();
    void addWritesTheEntryAndTheFilledInValues();
    void enterAddsOnlyFromTheNameBox_data();
    void enterAddsOnlyFromTheNameBox();
    void removeAndDoubleClick();
    void saveBringsBackNothingRemovedElsewhere();
    void clearDeletesEveryEntryAndRecoloursOnce();
    void headingsSortAndShowPresses();
    void copyReplacesTheDestination();
    void copyRefusals_data();
    void copyRefusals();
    void changesTheStoreRefusesAreNotSaved_data();
    void changesTheStoreRefusesAreNotSaved();
    void copyAndClearStoreAsTheStepsOneByOne();

private:
    // All three are created in init for each test and released by cleanup in reverse order. The
    // tests read prompts_->calls for each prompt's text, title, buttons and icon, and set
    // prompts_->answers to reply to questions.
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    std::unique_ptr<ChatRecorder> chat_;
};

// Writes a rank file with three ranks, Owner, Friend and Banned, in that order, and loads it. The
// editor's rank list follows that file order, and the Owner row's red colour comes from it. The
// database in memory is then emptied, so each test starts from only what it stores.
void tst_frmEditDatabase::init() {
    home_ = std::make_unique<FreshHome>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    chat_ = std::make_unique<ChatRecorder>();
    CreateGlobalInstances();
    // The file goes into the fresh home because LoadDatabaseConfig is given that home's path.
    QFile rankFile(home_->Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write("{\nRank=Owner\nColor=RED\n}\n{\nRank=Friend\nColor=WHITE\n}\n"
                   "{\nRank=Banned\nColor=GREEN\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(home_->Path()));
    Config->SetProfile("Main");
    ClearDatabase();
}

void tst_frmEditDatabase::cleanup() {
    // Memory and the global instances go before the home they were created against is released.
    ClearDatabase();
    ResetGlobalInstances();
    chat_.reset();
    prompts_.reset();
    home_.reset();
}

void tst_frmEditDatabase::withoutProfileRefusesAndCloses_data() {
    // The "open" row is handled in the test itself; the other four go through EditDatabase.
    QTest::addColumn<QString>("action");
    QTest::newRow("opening") << "open";
    QTest::newRow("add") << "add";
    QTest::newRow("remove") << "remove";
    QTest::newRow("double-click") << "double-click";
    QTest::newRow("clear") << "clear";
}

// Opened without a profile, or left open when the loaded profile was deleted: nothing is
// changed, in memory or in the store, and the window closes.
void tst_frmEditDatabase::withoutProfileRefusesAndCloses() {
    QFETCH(QString, action);
    // Amy is stored and read into memory before the refusal, so the counts afterwards show nothing
    // was removed. Bob is typed into the name box so that an add would have a name to add.
    Store("Main", "Amy", "Owner");
    ReadDatabaseValues(false);
    frmEditDatabase editor;
    // The window is shown first, so isVisible being false afterwards proves the refusal closed it.
    editor.show();
    if (action == "open") {
        // The profile is emptied before Form_Load, so the load itself meets the refusal.
        Config->SetProfile("");
        editor.Form_Load();
    } else {
        editor.Form_Load();
        ReplaceProfileInstances(); // as deleting the loaded profile does
        editor.txtUsername->setText("Bob");
        EditDatabase(action, editor);
    }
    // Exactly one prompt: for the clear, no "are you sure" question comes before the refusal.
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text,
             QString("Unable to edit database when no profile is loaded."));
    QCOMPARE(prompts_->calls[0].title, QString("No Profile Loaded"));
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    QVERIFY(!editor.isVisible());
    QCOMPARE(DatabaseUsers().Count(), 1);
    QCOMPARE(GetUserRank("Bob"), QString());
    QCOMPARE(StoredNames("Main"), QStringList{"Amy"});
}

void tst_frmEditDatabase::showsTheStoredEntries() {
    Store("Main", "Amy", "Owner");
    // NoRank has no Rank value and is not listed. Old has no adder or time, yet it is listed with
    // "<Bot Console>". Zed's rank is not in the rank file, but it is still listed. Rows come in
    // name order: Amy, Old, Zed.
    Store("Main", "NoRank", "");
    Store("Main", "Old", "Friend", "", "");
    Store("Main", "Zed", "Nobody");
    frmEditDatabase editor;
    editor.Form_Load();
    QCOMPARE(Items(editor.cboRank), (QStringList{"Owner", "Friend", "Banned"}));
    QCOMPARE(editor.cboRank->currentText(), QString("Owner"));
    QCOMPARE(Rows(editor),
             (QStringList{"Amy|Owner|Op", "Old|Friend|<Bot Console>", "Zed|Nobody|Op"}));
    // Old has no stored time, but its time column is filled in with text containing ", ", like the
    // stored form "1/2/26, 10:00:00".
    QVERIFY(editor.lvDatabase->topLevelItem(1)->text(3).contains(", "));
    // Only the Owner row takes a colour here; the Friend row and Zed's unknown rank stay black.
    QCOMPARE(editor.lvDatabase->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    QCOMPARE(editor.lvDatabase->topLevelItem(1)->foreground(0).color(), QColor(Qt::black));
    QCOMPARE(editor.lvDatabase->topLevelItem(2)->foreground(0).color(), QColor(Qt::black));
    // The first row starts out current, which the Remove button relies on in removeAndDoubleClick.
    QCOMPARE(editor.lvDatabase->currentItem(), editor.lvDatabase->topLevelItem(0));
    QVERIFY(editor.Exists("AMY"));
    QCOMPARE(Stored("Main", "Old", "AddedBy"), QString("<missing>")); // until the next save
}

void tst_frmEditDatabase::findsRowsCaseAside_data() {
    // The pairs check folding both ways: the Kelvin sign U+212A matches k whichever side it is on,
    // while Ä with an umlaut matches only its own lower case, never a plain A.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("ascii") << "Amy"
                           << "aMY" << true;
    QTest::newRow("ascii, not letters") << "User[1]_x"
                                        << "USER[1]_X" << true;
    QTest::newRow("other letter") << "Amy"
                                  << "Amz" << false;
    QTest::newRow("umlaut") << QString("\u00C4rger") << QString("\u00E4RGER") << true;
    QTest::newRow("umlaut is no a") << QString("\u00C4rger") << "Arger" << false;
    QTest::newRow("Kelvin sign folds to k") << QString("\u212Aay") << "KAY" << true;
    QTest::newRow("k finds the Kelvin sign") << "kay" << QString("\u212AAY") << true;
}

// A row is found by its name in any letter case, as case folding has it.
void tst_frmEditDatabase::findsRowsCaseAside() {
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    // With one stored entry there is one row; Exists(stored) checks that the name also finds
    // itself.
    Store("Main", stored, "Owner");
    frmEditDatabase editor;
    editor.Form_Load();
    QCOMPARE(Rows(editor), QStringList{stored + "|Owner|Op"});
    QCOMPARE(editor.Exists(asked), found);
    QVERIFY(editor.Exists(stored));
}

void tst_frmEditDatabase::addRefusals_data() {
    // "typed" is what goes into the name box; "shown" is what the box holds after the refusal.
    // Blanks and slashes are stripped before any check: " a/my" becomes "amy", which matches Amy
    // with case set aside, and " / /" becomes empty, which counts as no name.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty") << ""
                           << ""
                           << "Please enter a username."
                           << "No Username Entered!";
    QTest::newRow("only blanks and slashes") << " / /"
                                             << ""
                                             << "Please enter a username."
                                             << "No Username Entered!";
    QTest::newRow("listed in another case") << " a/my"
                                            << "amy"
                                            << "Username is already in the list."
                                            << "Already in List";
    // Cmd is added in the test body after Form_Load, so it is in memory and the store but not in
    // the rows; the check therefore looks past the rows.
    QTest::newRow("added by a command since the list was loaded")
        << "Cmd"
        << "Cmd"
        << "Username is already in the list."
        << "Already in List";
    const QString unstorable =
        "A username must not be empty, be longer than 254 characters or contain a backslash.";
    // A backslash is the separator EntryKey joins keys with, and 255 characters is one over the
    // 254 the message names.
    QTest::newRow("backslash") << "Evil\\Nested"
                               << "Evil\\Nested" << unstorable << "Unable to Add!";
    QTest::newRow("longer than the store keeps")
        << QString(255, 'a') << QString(255, 'a') << unstorable << "Unable to Add!";
}

void tst_frmEditDatabase::addRefusals() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Store("Main", "Amy", "Owner");
    frmEditDatabase editor;
    editor.Form_Load();
    // AddDatabaseUser succeeds and writes Cmd to the store, as the final StoredNames check shows,
    // yet the rows are not refreshed.
    QVERIFY(AddDatabaseUser({"Cmd", "", "", "Friend"}));
    editor.txtUsername->setText(typed);
    editor.Command1_Click();
    QCOMPARE(editor.txtUsername->text(), shown);
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text, text);
    QCOMPARE(prompts_->calls[0].title, title);
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    QCOMPARE(Rows(editor), QStringList{"Amy|Owner|Op"});
    QCOMPARE(StoredNames("Main"), (QStringList{"Amy", "Cmd"}));
}

void tst_frmEditDatabase::addWritesTheEntryAndTheFilledInValues() {
    // Old is stored with no adder and no time. Saving the list after the add writes the filled-in
    // "<Bot Console>" for it too.
    Store("Main", "Old", "Friend", "", "");
    RecolorCounter pane;
    frmEditDatabase editor;
    editor.Form_Load();
    // The blanks and the slash are stripped, leaving "Bob"; the rank comes from the combo box.
    editor.txtUsername->setText(" B o/b ");
    editor.cboRank->setCurrentText("Banned");
    editor.Command1_Click();
    QVERIFY(prompts_->calls.isEmpty());
    QCOMPARE(editor.txtUsername->text(), QString("Bob"));
    QCOMPARE(Rows(editor), (QStringList{"Bob|Banned|<Bot Console>", "Old|Friend|<Bot Console>"}));
    QCOMPARE(Stored("Main", "Bob", "Rank"), QString("Banned"));
    QCOMPARE(Stored("Main", "Bob", "AddedBy"), QString("<Bot Console>"));
    QVERIFY(Stored("Main", "Bob", "AddedTime").contains(", "));
    QCOMPARE(Stored("Main", "Old", "AddedBy"), QString("<Bot Console>"));
    // Moderation and commands see it at once.
    QCOMPARE(GetUserRank("bob"), QString("Banned"));
    // One add gives exactly one recolour.
    QCOMPARE(pane.count, 1);
}

void tst_frmEditDatabase::enterAddsOnlyFromTheNameBox_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("rows");
    // Each "focus" value is an object name that findChild looks up, so it must match the widget's
    // objectName.
    QTest::newRow("name box") << "txtUsername" << QStringList{"Bob|Banned|<Bot Console>"};
    QTest::newRow("list") << "lvDatabase" << QStringList{};
    QTest::newRow("rank list") << "cboRank" << QStringList{};
}

// Enter in the name box adds the user as the Add button does: Add is the default button while
// the name box has the focus, and only then.
void tst_frmEditDatabase::enterAddsOnlyFromTheNameBox() {
    QFETCH(QString, focus);
    QFETCH(QStringList, rows);
    frmEditDatabase editor;
    editor.Form_Load();
    editor.show();
    editor.activateWindow();
    // The window must be active for keyClick to reach the focused widget.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.txtUsername->setText("Bob");
    editor.cboRank->setCurrentText("Banned");
    // Through a button first, which is the default while it has the focus.
    editor.cmdClone->setFocus();
    auto* focused = editor.findChild<QWidget*>(focus);
    focused->setFocus();
    // Command1 is the default button exactly when the name box has the focus.
    QCOMPARE(editor.Command1->isDefault(), focus == "txtUsername");
    // Return in the list or in the rank combo adds nothing and raises no prompt.
    QTest::keyClick(focused, Qt::Key_Return);
    QCOMPARE(Rows(editor), rows);
    QVERIFY(prompts_->calls.isEmpty());
}

void tst_frmEditDatabase::removeAndDoubleClick() {
    Store("Main", "Amy", "Owner");
    Store("Main", "Bob", "Friend");
    // Bob gets a nested subkey, "Inner", so the double-click below also shows that an entry is
    // removed together with whatever lies under it.
    RegistryAccess->WriteString(EntryKey("Main", "Bob") + "\\Inner", "Rank", "Owner");
    frmEditDatabase editor;
    editor.Form_Load();
    editor.Command2_Click(); // the first row is chosen until the operator chooses another
    QCOMPARE(Rows(editor), QStringList{"Bob|Friend|Op"});
    QCOMPARE(StoredNames("Main"), QStringList{"Bob"});
    QCOMPARE(GetUserRank("Amy"), QString());

    // A double-click moves the entry into the boxes; Add puts it back with the rank chosen.
    editor.lvDatabase_DblClick();
    QCOMPARE(editor.txtUsername->text(), QString("Bob"));
    QCOMPARE(editor.cboRank->currentText(), QString("Friend"));
    QVERIFY(Rows(editor).isEmpty());
    QVERIFY(StoredNames("Main").isEmpty()); // its subkey went first
    // Bob is added back with Owner in place of Friend; his adder becomes "<Bot Console>" because
    // the old adder is not carried over.
    editor.cboRank->setCurrentText("Owner");
    editor.Command1_Click();
    QCOMPARE(Rows(editor), QStringList{"Bob|Owner|<Bot Console>"});
    QCOMPARE(GetUserRank("Bob"), QString("Owner"));

    // With no rows Remove removes nothing.
    editor.Command2_Click();
    editor.Command2_Click();
    QVERIFY(Rows(editor).isEmpty());
    QVERIFY(prompts_->calls.isEmpty());
}

// Entries removed or changed by commands or a copy while the editor is open keep their
// state when the editor next saves.
void tst_frmEditDatabase::saveBringsBackNothingRemovedElsewhere() {
    // Behind the open editor, Amy and Bob are deleted from the store and Cy is rewritten as Banned
    // by "Copier". Adding Dee saves the list: the deleted entries are not written back, Cy keeps
    // the values the store now holds, and the rows are refreshed to match. Dee gets Owner, the
    // first rank, because the combo box was left at its default.
    Store("Main", "Amy", "Owner");
    Store("Main", "Bob", "Friend", "", "");
    Store("Main", "Cy", "Friend");
    frmEditDatabase editor;
    editor.Form_Load();
    RegistryAccess->DeleteKey(EntryKey("Main", "Amy").mid(5));
    RegistryAccess->DeleteKey(EntryKey("Main", "Bob").mid(5));
    Store("Main", "Cy", "Banned", "Copier");
    editor.txtUsername->setText("Dee");
    editor.Command1_Click();
    QCOMPARE(StoredNames("Main"), (QStringList{"Cy", "Dee"}));
    QCOMPARE(Stored("Main", "Cy", "Rank"), QString("Banned"));
    QCOMPARE(Rows(editor), (QStringList{"Cy|Banned|Copier", "Dee|Owner|<Bot Console>"}));
}

void tst_frmEditDatabase::clearDeletesEveryEntryAndRecoloursOnce() {
    // Fifty ranked entries plus NoRank make 51 keys. NoRank is not listed, but the clear still
    // deletes it from the store.
    for (int i = 0; i < 50; ++i)
        Store("Main", "User" + QString::number(i), "Friend");
    Store("Main", "NoRank", "");
    frmEditDatabase editor;
    editor.Form_Load();
    // Memory is read after Form_Load, and the pane is created after that, so neither the load nor
    // the read is counted as a recolour.
    ReadDatabaseValues(false);
    RecolorCounter pane;
    prompts_->answers = {PromptAnswer::No};
    editor.cmdClearDB_Click();
    QCOMPARE(StoredNames("Main").size(), 51);
    QCOMPARE(prompts_->calls[0].text,
             QString("Are you sure you want to delete all users from this database?"));
    QCOMPARE(prompts_->calls[0].title, QString("Delete Database?"));
    QCOMPARE(prompts_->calls[0].buttons, PromptButtons::YesNoDefaultNo);
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Question);
    editor.cmdClearDB_Click(); // Enter: No, the default
    QCOMPARE(StoredNames("Main").size(), 51);

    // Yes deletes all 51 keys, empties memory and the rows, and recolours exactly once.
    prompts_->answers = {PromptAnswer::Yes};
    editor.cmdClearDB_Click();
    QVERIFY(StoredNames("Main").isEmpty());
    QCOMPARE(DatabaseUsers().Count(), 0);
    QVERIFY(Rows(editor).isEmpty());
    QCOMPARE(pane.count, 1);

    // Clearing an already empty database leaves no rows; the recolour count is not checked here.
    prompts_->answers = {PromptAnswer::Yes};
    editor.cmdClearDB_Click(); // an empty database
    QVERIFY(Rows(editor).isEmpty());
}

// The first click sorts in descending order, every later click flips it.
void tst_frmEditDatabase::headingsSortAndShowPresses() {
    // The adders, Cy, Al and Bo, are chosen so that sorting by adder gives a different order from
    // sorting by name.
    Store("Main", "Amy", "Friend", "Cy");
    Store("Main", "Bob", "Owner", "Al");
    Store("Main", "Cat", "Banned", "Bo");
    frmEditDatabase editor;
    editor.Form_Load();
    const auto column = [&](int c) {
        QStringList texts;
        for (int i = 0; i < editor.lvDatabase->topLevelItemCount(); ++i)
            texts << editor.lvDatabase->topLevelItem(i)->text(c);
        return texts;
    };
    editor.Label1->Click(1);
    QCOMPARE(column(1), (QStringList{"Owner", "Friend", "Banned"}));
    editor.Label1->Click(1);
    QCOMPARE(column(1), (QStringList{"Banned", "Friend", "Owner"}));
    // A first click on a different column sorts descending again, whatever order the last column
    // was in.
    editor.Label1->Click(2);
    QCOMPARE(column(2), (QStringList{"Cy", "Bo", "Al"}));
    // Rows added later take their place in the order.
    editor.txtUsername->setText("Dan");
    editor.Command1_Click();
    // "<" sorts before every letter, so in descending order Dan's "<Bot Console>" goes last.
    QCOMPARE(column(2), (QStringList{"Cy", "Bo", "Al", "<Bot Console>"}));

    // This is the heading label for column 2. Pressing it shows it red and underlined; releasing
    // it shows it blue with no underline.
    QLabel* label = editor.Label1->Labels()[2];
    editor.Label1->MouseDown(2);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(label->font().underline());
    editor.Label1->MouseUp(2);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(!label->font().underline());
}

// Copying a profile of 3 entries over the loaded one of 5: exactly the 3 remain, a shared
// name takes the source's values, and the database in memory is read once.
void tst_frmEditDatabase::copyReplacesTheDestination() {
    // Source has 3 entries and Main has 5, with Bob in both. The profile "Empty" has a profile key
    // but no database key. Each combo box lists every profile by name with its entry count, and
    // both start at index 0.
    for (const char* name : {"Amy", "Bob", "Cy"})
        Store("Source", name, "Owner", "Src", "3/3/26, 3:00:00");
    for (const char* name : {"Bob", "V", "W", "X", "Y"})
        Store("Main", name, "Friend");
    RegistryAccess->CreateKey(ProfileKey("Empty"));
    ReadDatabaseValues(false);
    frmCopyDatabase copy;
    copy.Form_Load();
    QCOMPARE(Items(copy.Combo1), (QStringList{"Empty (0)", "Main (5)", "Source (3)"}));
    QCOMPARE(Items(copy.Combo2), Items(copy.Combo1));
    QCOMPARE(copy.Combo1->currentIndex(), 0);
    QCOMPARE(copy.Combo2->currentIndex(), 0);

    RecolorCounter pane;
    // Combo1 picks the source (index 2, "Source") and Combo2 the destination (index 1, "Main").
    copy.Combo1->setCurrentIndex(2);
    copy.Combo2->setCurrentIndex(1);
    copy.cmdCloneReset_Click();
    QVERIFY(prompts_->calls.isEmpty());
    QCOMPARE(StoredNames("Main"), (QStringList{"Amy", "Bob", "Cy"}));
    QCOMPARE(Stored("Main", "Bob", "Rank"), QString("Owner"));
    QCOMPARE(Stored("Main", "Bob", "AddedBy"), QString("Src"));
    QCOMPARE(Stored("Main", "Bob", "AddedTime"), QString("3/3/26, 3:00:00"));
    // After the copy, the counts in the list are read again, so Main shows 3.
    QCOMPARE(Items(copy.Combo1), (QStringList{"Empty (0)", "Main (3)", "Source (3)"}));
    QCOMPARE(DatabaseUsers().Count(), 3);
    QCOMPARE(GetUserRank("V"), QString());
    QCOMPARE(pane.count, 1);

    // From a profile whose Database key has no entries: the destination is emptied.
    copy.Combo1->setCurrentIndex(0);
    copy.Combo2->setCurrentIndex(1);
    RegistryAccess->CreateKey(ProfileSubkey("Empty", DatabaseKey));
    copy.cmdCloneReset_Click();
    QVERIFY(prompts_->calls.isEmpty());
    QVERIFY(StoredNames("Main").isEmpty());
    QCOMPARE(DatabaseUsers().Count(), 0);
}

void tst_frmEditDatabase::copyRefusals_data() {
    // The only items are "Main (1)" and "New (0)". Index 0 in both boxes copies Main onto itself;
    // index 1 copies from New, which has a profile key but no database key.
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("onto itself") << 0 << "Destination database is the same as source database."
                                 << "Cannot Copy";
    QTest::newRow("from a profile without a database") << 1 << "Cannot copy an empty database!"
                                                       << "Quorvanel";
}

// A refused copy deletes nothing, and the database in memory is still read from the store.
void tst_frmEditDatabase::copyRefusals() {
    QFETCH(int, source);
    QFETCH(QString, text);
    QFETCH(QString, title);
    Store("Main", "Amy", "Owner");
    RegistryAccess->CreateKey(ProfileKey("New"));
    // OnlyInMemory is added and then deleted from the store, so memory holds 2 entries and the
    // store holds 1. A memory count of 1 after the refusal shows that memory was read again.
    QVERIFY(AddDatabaseUser({"OnlyInMemory", "", "", "Owner"}));
    RegistryAccess->DeleteKey(EntryKey("Main", "OnlyInMemory").mid(5));
    frmCopyDatabase copy;
    copy.Form_Load();
    copy.Combo1->setCurrentIndex(source);
    copy.Combo2->setCurrentIndex(0);
    copy.cmdCloneReset_Click();
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text, text);
    QCOMPARE(prompts_->calls[0].title, title);
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    QCOMPARE(StoredNames("Main"), QStringList{"Amy"});
    QCOMPARE(DatabaseUsers().Count(), 1);
    QCOMPARE(Items(copy.Combo1), (QStringList{"Main (1)", "New (0)"}));
}

void tst_frmEditDatabase::changesTheStoreRefusesAreNotSaved_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    // The remove and the double-click both act on Amy, the first row. The copy is Source onto
    // Main, Combo2's index 0.
    QTest::newRow("add") << "add"
                         << "Dee was not added to the database: the change could not be saved.";
    QTest::newRow("remove") << "remove"
                            << "Amy was not removed from the database: the change could not "
                               "be saved.";
    QTest::newRow("double-click") << "double-click"
                                  << "Amy was not removed from the database: the change could "
                                     "not be saved.";
    QTest::newRow("clear") << "clear"
                           << "The database was not cleared: the change could not be saved.";
    QTest::newRow("copy") << "copy"
                          << "The database was not copied: the change could not be saved.";
}

// The box says what was not done; the rows, the store and the database in memory stay as
// they were.
void tst_frmEditDatabase::changesTheStoreRefusesAreNotSaved() {
    QFETCH(QString, action);
    QFETCH(QString, text);
    Store("Main", "Amy", "Owner");
    Store("Main", "Bob", "Friend");
    Store("Source", "Cy", "Owner");
    ReadDatabaseValues(false);
    frmEditDatabase editor;
    editor.Form_Load();
    frmCopyDatabase copy;
    copy.Form_Load();
    copy.Combo1->setCurrentIndex(1); // Source
    // Lists each user in memory as "name|rank", in the order DatabaseUsers gives them.
    const auto memory = [] {
        QStringList names;
        for (const DatabaseUser& user : DatabaseUsers())
            names << user.Username + "|" + user.Rank;
        return names;
    };
    const QStringList rows = Rows(editor), inMemory = memory();
    // The Yes lets the clear get past its question and reach the save, so the last prompt is the
    // refusal rather than the question.
    prompts_->answers = {PromptAnswer::Yes}; // to the clear's question
    {
        // The full disk lives only inside this scope, so only the action runs against the refusing
        // store, while the checks below read it normally.
        FullDisk disk;
        editor.txtUsername->setText("Dee");
        if (action == "copy")
            copy.cmdCloneReset_Click();
        else
            EditDatabase(action, editor);
    }
    QVERIFY(!prompts_->calls.isEmpty());
    QCOMPARE(prompts_->calls.last().text, text);
    QCOMPARE(prompts_->calls.last().title, QString("Not Saved!"));
    QCOMPARE(prompts_->calls.last().icon, PromptIcon::Exclamation);
    QCOMPARE(Rows(editor), rows);
    QCOMPARE(StoredNames("Main"), (QStringList{"Amy", "Bob"}));
    QCOMPARE(memory(), inMemory);
}

// A copy over another profile and a clear of the loaded one leave the store row for row, ids
// included, as their steps taken one store call at a time.
void tst_frmEditDatabase::copyAndClearStoreAsTheStepsOneByOne() {
    // Source covers edge cases: an adder with leading blanks, a lower-case name, a rank stored as
    // a DWORD, and an entry with no rank. Other holds AMY, which differs from Amy only in case,
    // and Old. Main holds Eve and Fay, for the clear.
    Store("Source", "Amy", "Owner", "  Src", ""); // read without the blanks; no time
    Store("Source", "bob", "Friend", "", "then");
    RegistryAccess->WriteDWORD(EntryKey("Source", "Cy"), "Rank", 3); // no text rank
    Store("Source", "Dee", "", "Op");
    Store("Other", "AMY", "Banned");
    Store("Other", "Old", "Friend");
    RegistryAccess->CreateKey(EntryKey("Other", "Old") + "\\Inner"); // Old stays
    for (const char* name : {"Eve", "Fay"})
        Store("Main", name, "Friend");
    ResetGlobalInstances(); // the last close leaves everything in the file itself
    // The store file's bytes are kept, so the hand-made steps below can start from exactly the
    // state the windows started from.
    QFile store(clsRegistryAccess::StoreFile());
    QVERIFY(store.open(QIODevice::ReadOnly));
    const QByteArray before = store.readAll();
    store.close();

    CreateGlobalInstances();
    Config->SetProfile("Main");
    {
        frmCopyDatabase copy;
        copy.Form_Load();
        // MatchStartsWith is used because each item carries its count, such as "Source (4)".
        copy.Combo1->setCurrentIndex(copy.Combo1->findText("Source", Qt::MatchStartsWith));
        copy.Combo2->setCurrentIndex(copy.Combo2->findText("Other", Qt::MatchStartsWith));
        copy.cmdCloneReset_Click();
        frmEditDatabase editor;
        editor.Form_Load();
        prompts_->answers = {PromptAnswer::Yes};
        editor.cmdClearDB_Click();
    }
    // The rows the two windows left are recorded for the comparison at the end.
    const QStringList rows = StoreRows();
    QVERIFY(prompts_->calls.size() == 1); // the clear's question
    ResetGlobalInstances();

    // The kept bytes are written as the store file of a new home before the instances are created
    // again.
    FreshHome plainHome;
    QFile copy(clsRegistryAccess::StoreFile());
    QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(before) == before.size());
    copy.close();
    CreateGlobalInstances();
    const QString from = ProfileSubkey("Source", DatabaseKey);
    const QString to = ProfileSubkey("Other", DatabaseKey);
    QStringList names;
    RegistryAccess->EnumKeys(to, names);
    // The steps by hand: delete each entry under Other, write each Source entry's three values as
    // the text ReadString returns (with "" where a value is absent), then delete each entry under
    // Main.
    for (const QString& name : names)
        RegistryAccess->DeleteKey((to + "\\" + name).mid(5));
    RegistryAccess->EnumKeys(from, names);
    for (const QString& name : names)
        for (const char* value : {"Rank", "AddedBy", "AddedTime"})
            RegistryAccess->WriteString(to + "\\" + name, value,
                                        RegistryAccess->ReadString(from + "\\" + name, value, ""));
    for (const QString& name : StoredNames("Main"))
        RegistryAccess->DeleteKey(EntryKey("Main", name).mid(5));
    // The store must match the windows' result row for row.
    QCOMPARE(StoreRows(), rows);
    QCOMPARE(StoredNames("Other"), (QStringList{"Amy", "bob", "Cy", "Dee", "Old"}));
    QVERIFY(StoredNames("Main").isEmpty());
    ResetGlobalInstances();
}

// QTEST_MAIN supplies main and runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(tst_frmEditDatabase)
#include "tst_frmEditDatabase.moc"
