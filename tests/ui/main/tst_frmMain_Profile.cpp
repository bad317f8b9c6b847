// The main window's profile load: start-up loads the last used profile, a load sets the
// caption and shows the profile's menu items, and the list editors left open follow it.
#include "channel/BanLists.h"
#include "channel/ProfileLoading.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/ProfileRequired.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/FailingReads.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/frmEditClanbans.h"
#include "ui/dialogs/frmEditConfig.h"
#include "ui/dialogs/frmEditDatabase.h"
#include "ui/dialogs/frmEditPhrasebans.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

using namespace testsupport;

class tst_frmMain_Profile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startupLoadsTheLastUsedProfile_data();
    void startupLoadsTheLastUsedProfile();
    void startupLoadsTheListsAsStoredWhenItLoads_data();
    void startupLoadsTheListsAsStoredWhenItLoads();
    void startupLoadsNoOtherProfileWhenReadsFail_data();
    void startupLoadsNoOtherProfileWhenReadsFail();
    void loadSetsCaptionAndShowsProfileItems();
    void openListEditorsFollowAProfileLoad();
    void openListEditorsCloseWhenTheLoadedProfileIsDeleted();

private:
    std::unique_ptr<FreshHome> home_;
    // Each test gets a controlled clock, set up after the home and torn down before it.
    std::unique_ptr<ScopedClock> clock_;
};

void tst_frmMain_Profile::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
}

void tst_frmMain_Profile::cleanup() {
    // Teardown runs in the reverse of set-up: the database and globals first, then the clock, then
    // the home.
    ClearDatabase();
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

void tst_frmMain_Profile::startupLoadsTheLastUsedProfile_data() {
    QTest::addColumn<QVariant>("stored"); // the root value "Profile"
    QTest::addColumn<QString>("profile");
    // An invalid variant writes no value at all, as on a first start. Both this row and the empty
    // name must load "Default".
    QTest::newRow("first start") << QVariant() << "Default";
    QTest::newRow("empty, as a deleted profile leaves it") << QVariant("") << "Default";
    QTest::newRow("named") << QVariant("Main") << "Main";
}

void tst_frmMain_Profile::startupLoadsTheLastUsedProfile() {
    QFETCH(QVariant, stored);
    QFETCH(QString, profile);
    if (stored.isValid()) {
        clsRegistryAccess store;
        store.WriteString(SettingsRootKey, "Profile", stored.toString());
    }
    ScriptedPrompts prompts;
    frmMain window;
    ChatRecorder chat;
    // Form_Load must succeed with no prompt box, whatever the row.
    QVERIFY(window.Form_Load());
    QVERIFY(prompts.calls.isEmpty());
    QVERIFY(Ranks().Count() > 0); // the shipped rank file beside the program
    // The channel pane's pop-up menu offers one "Add as" item per rank read.
    QStringList addAs;
    for (const QAction* item : window.findChildren<QAction*>("mnuAddAs"))
        addAs << item->text();
    // The captions must match AddAsMenuCaptions in the order the ranks were read, and the first
    // must be for Owner.
    QCOMPARE(addAs, AddAsMenuCaptions());
    QCOMPARE(addAs.value(0), QString("Add as Owner"));
    QCOMPARE(Config->Profile(), profile);
    // The name loaded is written back as the root value, so the first-start and empty rows leave
    // "Default" stored.
    QCOMPARE(RegistryAccess->ReadString(SettingsRootKey, "Profile", "-"), profile);
    // The caption has two spaces before "--".
    QCOMPARE(window.windowTitle(), "Quorvanel  -- Profile: " + profile);
    const QStringList texts = chat.Texts();
    const qsizetype announced =
        texts.indexOf("Continuing to load " + profile + " configuration profile...");
    // The index must be above zero, not just found, so the announcement must follow at least one
    // earlier chat line. The line after it must be the one about reading the values.
    QVERIFY(announced > 0);
    QCOMPARE(texts.value(announced + 1), QString("Reading configuration values..."));
    // The fresh home holds no database entries, so the load reports none.
    QVERIFY(texts.contains("There are no users in the database or an error occurred."));
}

void tst_frmMain_Profile::startupLoadsTheListsAsStoredWhenItLoads_data() {
    // Chooses whether the change made after the read-ahead goes through the program's store writes
    // or straight into the store's table by SQL.
    QTest::addColumn<bool>("byAnotherCopy");
    QTest::newRow("written by this program") << false;
    QTest::newRow("committed by another copy") << true;
}

// The lists are read ahead from the program's start; a change to the store made before the
// load still shows in what the load reads.
void tst_frmMain_Profile::startupLoadsTheListsAsStoredWhenItLoads() {
    QFETCH(bool, byAnotherCopy);
    // One database entry, Someone, is ranked Friend before the read-ahead and changed to Master
    // after it.
    const QString entry = ProfileSubkey("Main", DatabaseKey) + "\\Someone";
    {
        clsRegistryAccess store;
        store.WriteString(SettingsRootKey, RootValueProfile, "Main");
        store.WriteString(entry, EntryValueRank, "Friend");
    }
    ReadProfileListsAhead(); // as the program starts
    ScriptedPrompts prompts;
    frmMain window;
    clsRegistryAccess other;
    other.WriteString("HKCU\\Software\\Elsewhere", "Value", "x"); // the lists have been read
    if (byAnotherCopy)
        ExecStoreSql("UPDATE vals SET data = 'Master' WHERE data = 'Friend'");
    else
        other.WriteString(entry, EntryValueRank, "Master");
    QVERIFY(window.Form_Load());
    QCOMPARE(DatabaseUsers().Count(), 1);
    // The load must see Master, the value after the change, and not the Friend that was read
    // ahead.
    QCOMPARE(DatabaseUsers()[1].Rank, QString("Master"));
}

// Whichever reads of start-up fail, the profile loaded is the one last used, or none and the
// chat says why: never another in its place, and the name stays as stored.
void tst_frmMain_Profile::startupLoadsNoOtherProfileWhenReadsFail_data() {
    QTest::addColumn<int>("failing");
    // Six reads in a row fail from the chosen start, and later reads succeed again.
    QTest::newRow("a run of failed reads") << 6;
    QTest::newRow("the disk failing from then on") << FailingReads::FromThenOn;
}

void tst_frmMain_Profile::startupLoadsNoOtherProfileWhenReadsFail() {
    QFETCH(int, failing);
    struct Start {
        QString loaded;
        QStringList chat;
        QString stored;
        int reads = 0;
    };
    // Runs one start-up in a fresh home holding profile Main with one entry, with reads failing
    // from read number first. It reports what was loaded, the chat, the count of reads and the
    // name left stored.
    const auto start = [failing](int first) {
        FreshHome home;
        {
            clsRegistryAccess store;
            store.WriteString(SettingsRootKey, RootValueProfile, "Main");
            store.WriteString(ProfileSubkey("Main", DatabaseKey) + "\\Boss", EntryValueRank,
                              "Owner");
        }
        Start result;
        {
            FailingReads faults(FailingReads::Of::ThisThread, first, failing);
            faults.FailWith(SQLITE_IOERR_CORRUPTFS); // what a read that failed with EIO gives
            {
                ScriptedPrompts prompts;
                // The window, prompts and chat recorder are destroyed at the end of this inner
                // scope, so the count of reads taken after it covers the whole start-up, their
                // teardown included.
                frmMain window;
                ChatRecorder chat;
                window.Form_Load();
                result.loaded = Config->Profile();
                result.chat = chat.Texts();
            }
            result.reads = faults.Reads();
            ClearDatabase();
            ResetGlobalInstances();
        }
        // Read after the faults are gone, so the stored name is checked with reads that succeed.
        clsRegistryAccess store;
        result.stored = store.ReadString(SettingsRootKey, RootValueProfile, "-");
        return result;
    };
    // A run with no failures gives the baseline: it loads Main and counts the reads a whole
    // start-up takes.
    const Start whole = start(FailingReads::Never);
    QCOMPARE(whole.loaded, QString("Main"));
    QVERIFY(whole.reads > 0);
    const QString unreadName = "The last configuration profile was not loaded, as its name could "
                               "not be read from ";
    int unread = 0;
    // Each read of that start-up becomes, in turn, the first to fail. With whole.reads at, say,
    // 40, that makes 40 runs, each in a fresh home.
    for (int first = 1; first <= whole.reads; ++first) {
        const Start s = start(first);
        const QString at = QString("reads failing from %1: ").arg(first) + s.chat.join(" / ");
        const bool toldUnread = std::any_of(s.chat.begin(), s.chat.end(), [&](const QString& l) {
            return l.startsWith(unreadName) && l.endsWith(LoadProfileHint());
        });
        unread += toldUnread;
        // Either Main loaded, or nothing loaded and the chat gave the unread-name line ending in
        // the load hint. Any other outcome fails, with the start point and the chat in the
        // message.
        QVERIFY2(s.loaded == "Main" || (s.loaded.isEmpty() && toldUnread), qPrintable(at));
        // No failure may change or clear the stored name.
        QCOMPARE(s.stored, QString("Main"));
    }
    // This is checked only when failures run on to the end. With a run of six, no start point is
    // required to hit the name's read.
    if (failing == FailingReads::FromThenOn)
        QVERIFY(unread > 0); // the name's read failed too
}

void tst_frmMain_Profile::loadSetsCaptionAndShowsProfileItems() {
    CreateGlobalInstances();
    Config->SetProfile("Main");
    RegistryAccess->WriteString(ProfileSubkey("Main", DatabaseKey) + "\\Amy", "Rank", "Owner");
    frmMain window;
    QAction* item = MenuItem("mnuDatabase");
    // Before any load, the profile's menu items stay hidden.
    QVERIFY(!item->isVisible());
    QVERIFY(!MenuItem("mnuEditQueueIntervals")->isVisible());
    ChatRecorder chat;
    window.LoadConfigurationProfile(false);
    QVERIFY(item->isVisible());
    QVERIFY(MenuItem("mnuEditQueueIntervals")->isVisible());
    QCOMPARE(window.windowTitle(), QString("Quorvanel  -- Profile: Main"));
    // The lookup by "amy" must find the entry stored as "Amy".
    QCOMPARE(DatabaseUsers()[FindDatabaseUser("amy")].Rank, QString("Owner"));
    // The count is reported in the success colour.
    QVERIFY(chat.Contains(ColorSuccess, "Loaded 1 users into the database."));
}

namespace {

// Returns the first-column texts of the top-level rows, in their shown order.
QStringList FirstColumn(const QTreeWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts << list.topLevelItem(i)->text(0);
    return texts;
}

// Returns the subkey names under a profile's list, as the store enumerates them.
QStringList StoredNames(const QString& profile, const QString& list) {
    QStringList names;
    RegistryAccess->EnumKeys(ProfileSubkey(profile, list), names);
    return names;
}

} // namespace

// An editor still showing the profile loaded before would remove the entry of the same name
// from the profile loaded now; it shows the new profile's list instead.
void tst_frmMain_Profile::openListEditorsFollowAProfileLoad() {
    CreateGlobalInstances();
    ScriptedPrompts prompts;
    // Writes one database entry ranked Owner and one phrase ban "*name*", keyed by the phrase
    // itself, into the given profile.
    const auto store = [](const QString& profile, const QString& name) {
        RegistryAccess->WriteString(ProfileSubkey(profile, DatabaseKey) + "\\" + name, "Rank",
                                    "Owner");
        RegistryAccess->WriteString(ProfileSubkey(profile, PhrasebansKey) + "\\*" + name + "*",
                                    "Phrase", "*" + name + "*");
    };
    store("Main", "Cy");
    store("Other", "Amy");
    store("Other", "Bob");
    Config->SetProfile("Main");
    frmMain window;
    ChatRecorder chat;
    window.LoadConfigurationProfile(false);
    // Both editors are opened on Main's lists before the switch.
    MenuItem("mnuDatabase")->trigger();
    MenuItem("mnuEditPhraseBans")->trigger();
    auto* database = window.findChild<frmEditDatabase*>();
    auto* phrases = window.findChild<frmEditPhrasebans*>();
    QVERIFY(database && phrases);
    QCOMPARE(FirstColumn(*database->lvDatabase), QStringList{"Cy"});
    QCOMPARE(FirstColumn(*phrases->lvPhrases), QStringList{"*Cy*"});

    Config->SetProfile("Other");
    // Loads Other while both editors stay open, after which they must list Other's entries.
    window.LoadConfigurationProfile(true);
    QCOMPARE(FirstColumn(*database->lvDatabase), (QStringList{"Amy", "Bob"}));
    QCOMPARE(FirstColumn(*phrases->lvPhrases), (QStringList{"*Amy*", "*Bob*"}));
    // The removals take Amy and "*Amy*" out of Other, as the stored names show, and leave Main's
    // Cy untouched.
    database->Command2_Click();
    phrases->cmdRemove_Click();
    QCOMPARE(StoredNames("Other", DatabaseKey), QStringList{"Bob"});
    QCOMPARE(StoredNames("Other", PhrasebansKey), QStringList{"*Bob*"});
    QCOMPARE(StoredNames("Main", DatabaseKey), QStringList{"Cy"});
    QCOMPARE(StoredNames("Main", PhrasebansKey), QStringList{"*Cy*"});
    // No removal asks anything through a prompt box.
    QVERIFY(prompts.calls.isEmpty());
    // Needed because cleanup calls ClearDatabase but not ClearPhraseBans.
    ClearPhraseBans();
}

// Deleting the loaded profile in the profile editor closes the list editors left open, as a
// load that leaves no profile does: none goes on showing, or changing, the lists of a profile
// the store no longer holds.
void tst_frmMain_Profile::openListEditorsCloseWhenTheLoadedProfileIsDeleted() {
    CreateGlobalInstances();
    ScriptedPrompts prompts;
    RegistryAccess->WriteString(ProfileSubkey("Main", DatabaseKey) + "\\Cy", "Rank", "Owner");
    Config->SetProfile("Main");
    frmMain window;
    ChatRecorder chat;
    window.LoadConfigurationProfile(false);
    for (const char* item : {"mnuDatabase", "mnuEditPhraseBans", "mnuEditClanbans"})
        MenuItem(item)->trigger();
    // A QPointer turns null when its editor is deleted, so the later check accepts an editor that
    // is either closed and deleted or only hidden.
    const QList<QPointer<QDialog>> editors{window.findChild<frmEditDatabase*>(),
                                           window.findChild<frmEditPhrasebans*>(),
                                           window.findChild<frmEditClanbans*>()};
    for (const QPointer<QDialog>& editor : editors)
        QVERIFY(editor && editor->isVisible());
    MenuItem("mnuConfiguration")->trigger();
    auto* profiles = window.findChild<frmEditConfig*>();
    QVERIFY(profiles);
    // The profile editor opens on the loaded profile, Main, so the delete below acts on it.
    QCOMPARE(profiles->cboProfiles->currentText(), QString("Main"));
    // The one prompt, which asks to confirm the delete, is answered Yes.
    prompts.answers = {PromptAnswer::Yes};
    profiles->Command2_Click();
    QVERIFY(!RegistryAccess->KeyExists(ProfileKey("Main")));
    // The delete leaves no profile loaded.
    QVERIFY(Config->Profile().isEmpty());
    for (const QPointer<QDialog>& editor : editors)
        QVERIFY(!editor || !editor->isVisible());
    QCOMPARE(prompts.calls.size(), 1); // the question only: the editors close without a box
    // The profile's menu items are hidden again, as they are before any load.
    QVERIFY(!MenuItem("mnuDatabase")->isVisible());
}

QTEST_MAIN(tst_frmMain_Profile)
#include "tst_frmMain_Profile.moc"
