// The main window's profile load: start-up loads the last used profile, and a load sets the
// caption and shows the profile's menu items.
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/TestSupport.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QTest>

using namespace testsupport;

class tst_frmMain_Profile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startupLoadsTheLastUsedProfile_data();
    void startupLoadsTheLastUsedProfile();
    void loadSetsCaptionAndShowsProfileItems();

private:
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
};

void tst_frmMain_Profile::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
}

void tst_frmMain_Profile::cleanup() {
    ClearDatabase();
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

void tst_frmMain_Profile::startupLoadsTheLastUsedProfile_data() {
    QTest::addColumn<QVariant>("stored"); // the root value "Profile"
    QTest::addColumn<QString>("profile");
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
    QVERIFY(window.Form_Load());
    QVERIFY(prompts.calls.isEmpty());
    QVERIFY(Ranks().Count() > 0); // the shipped rank file beside the program
    // The channel pane's pop-up menu offers one "Add as" item per rank read.
    QStringList addAs;
    for (const QAction* item : window.findChildren<QAction*>("mnuAddAs"))
        addAs << item->text();
    QCOMPARE(addAs, AddAsMenuCaptions());
    QCOMPARE(addAs.value(0), QString("Add as Owner"));
    QCOMPARE(Config->Profile(), profile);
    QCOMPARE(RegistryAccess->ReadString(SettingsRootKey, "Profile", "-"), profile);
    QCOMPARE(window.windowTitle(), "Quorvanel  -- Profile: " + profile);
    const QStringList texts = chat.Texts();
    const qsizetype announced =
        texts.indexOf("Continuing to load " + profile + " configuration profile...");
    QVERIFY(announced > 0);
    QCOMPARE(texts.value(announced + 1), QString("Reading configuration values..."));
    QVERIFY(texts.contains("There are no users in the database or an error occurred."));
}

void tst_frmMain_Profile::loadSetsCaptionAndShowsProfileItems() {
    CreateGlobalInstances();
    Config->SetProfile("Main");
    RegistryAccess->WriteString(ProfileSubkey("Main", DatabaseKey) + "\\Amy", "Rank", "Owner");
    frmMain window;
    QAction* item = MenuItem("mnuDatabase");
    QVERIFY(!item->isVisible());
    QVERIFY(!MenuItem("mnuEditQueueIntervals")->isVisible());
    ChatRecorder chat;
    window.LoadConfigurationProfile(false);
    QVERIFY(item->isVisible());
    QVERIFY(MenuItem("mnuEditQueueIntervals")->isVisible());
    QCOMPARE(window.windowTitle(), QString("Quorvanel  -- Profile: Main"));
    QCOMPARE(DatabaseUsers()[FindDatabaseUser("amy")].Rank, QString("Owner"));
    QVERIFY(chat.Contains(ColorSuccess, "Loaded 1 users into the database."));
}

QTEST_MAIN(tst_frmMain_Profile)
#include "tst_frmMain_Profile.moc"
