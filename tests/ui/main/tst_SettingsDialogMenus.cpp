// The menu items that open the settings dialogs: each moderation item opens the modal dialog on
// its page, "Edit Queue Profiles" opens its editor modally, and "Edit Configuration" opens one
// modeless editor that a second click only brings forward; deleting the loaded profile there
// takes its caption and menu items away at once.
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/frmEditConfig.h"
#include "ui/dialogs/frmEditModeration.h"
#include "ui/dialogs/frmEditQueueProfiles.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace testsupport;

namespace {

// Triggers the item and runs `inside` on the modal dialog it opens, which is then closed.
template <typename Dialog>
bool WithModalDialog(const char* item, const std::function<void(Dialog&)>& inside) {
    // seen tells the caller whether a modal dialog of the wanted type was active; if none was,
    // inside never runs and the caller's QVERIFY fails.
    bool seen = false;
    // A zero-delay timer fires only when an event loop runs, here the modal dialog's own loop
    // entered by trigger(), so the dialog is already the active modal widget then.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            seen = true;
            inside(*dialog);
            // Closing the dialog ends its loop, which lets trigger() return.
            dialog->reject();
        }
    });
    // trigger() returns only after the dialog closes, so seen holds the outcome by the time it is
    // read.
    MenuItem(item)->trigger();
    return seen;
}

} // namespace

class tst_SettingsDialogMenus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void moderationItemsOpenTheirPage_data();
    void moderationItemsOpenTheirPage();
    void queueItemOpensTheQueueEditor();
    void configurationItemOpensOneModelessEditor();
    void deletingTheLoadedProfileHidesItsItems();

private:
    // A fresh home folder per test, made first in init and dropped last in cleanup.
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<frmMain> window_;
};

void tst_SettingsDialogMenus::init() {
    home_ = std::make_unique<FreshHome>();
    // Menu items are reset and the global instances made before frmMain is built; cleanup tears
    // them down in the reverse order.
    ResetMenuItems();
    CreateGlobalInstances();
    window_ = std::make_unique<frmMain>();
}

void tst_SettingsDialogMenus::cleanup() {
    window_.reset();
    ResetGlobalInstances();
    home_.reset();
}

void tst_SettingsDialogMenus::moderationItemsOpenTheirPage_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("modMode");
    QTest::addColumn<QString>("page");
    // The general item opens on the "Ban Rotation" page and leaves ModMode empty.
    QTest::newRow("Edit Moderation Settings") << "mnuEditModeration"
                                              << ""
                                              << "Ban Rotation";
    const struct {
        const char* item;
        const char* page;
    } items[] = {
        {"mnuBanRotation", "Ban Rotation"},         {"mnuProtectEnabled", "Channel Lockdown"},
        {"mnuClanBanning", "Clan Banning"},         {"mnuClanSecurity", "Clan Security"},
        {"mnuClientBanning", "Client Banning"},     {"mnuFloodBanning", "Flood Banning"},
        {"mnuIdleKicking", "Idle Kicking"},         {"mnuMassloadBanning", "Massload Banning"},
        {"mnuPhraseBanz", "Phrase Banning"},        {"mnuPingBanning", "Ping Banning"},
        {"mnuBypassSafelist", "Safelist Checking"}, {"mnuStatsBanning", "Stats Banning"},
    };
    // Each item is named by its object name and sets ModMode to the same text as the page it
    // opens.
    for (const auto& entry : items)
        QTest::newRow(entry.item) << entry.item << entry.page << entry.page;
}

void tst_SettingsDialogMenus::moderationItemsOpenTheirPage() {
    QFETCH(QString, item);
    QFETCH(QString, modMode);
    QFETCH(QString, page);
    // A non-empty start value proves each item overwrites it, the general item included with its
    // empty value.
    window_->ModMode = "Stats Banning"; // the last value; every item sets its own
    QString shown;
    QVERIFY(WithModalDialog<frmEditModeration>(item.toLatin1(), [&](frmEditModeration& dialog) {
        shown = dialog.cboOption->currentText();
    }));
    QCOMPARE(shown, page);
    QCOMPARE(window_->ModMode, modMode);
    // The click changes no switch itself.
    QVERIFY(!MenuTick(item));
}

void tst_SettingsDialogMenus::queueItemOpensTheQueueEditor() {
    // The profile key must exist before it is chosen, or the editor's combo box would have nothing
    // named "Default" to show.
    RegistryAccess->CreateKey(QueueProfileKey("Default"));
    Config->SetQProfile("Default");
    QString shown;
    QVERIFY(WithModalDialog<frmEditQueueProfiles>(
        "mnuEditQueueIntervals",
        [&](frmEditQueueProfiles& editor) { shown = editor.cboProfiles->currentText(); }));
    QCOMPARE(shown, QString("Default"));
}

void tst_SettingsDialogMenus::configurationItemOpensOneModelessEditor() {
    RegistryAccess->CreateKey(ProfileKey("Main"));
    MenuItem("mnuConfiguration")->trigger();
    // The editor is made as a child of the main window, so findChildren counts every open
    // instance.
    const auto editors = window_->findChildren<frmEditConfig*>();
    QCOMPARE(editors.size(), 1);
    QVERIFY(editors[0]->isVisible());
    QVERIFY(!editors[0]->isModal());
    QCOMPARE(editors[0]->cboProfiles->currentText(), QString("Main"));
    QCOMPARE(MenuItem("mnuConfiguration")->shortcut(), QKeySequence("Ctrl+O"));
    // A second trigger while the editor is open makes no new one: the count stays 1.
    MenuItem("mnuConfiguration")->trigger();
    QCOMPARE(window_->findChildren<frmEditConfig*>().size(), 1);

    // Its loads set the main window's caption; closing it drops it.
    editors[0]->Command3_Click();
    QCOMPARE(window_->windowTitle(), QString("Quorvanel  -- Profile: Main"));
    // A QPointer turns null once the editor is destroyed.
    QPointer<frmEditConfig> editor = editors[0];
    editor->cmdClose_Click();
    // QTRY_VERIFY keeps the event loop running, so the editor can be destroyed after
    // cmdClose_Click returns.
    QTRY_VERIFY(editor.isNull());
}

void tst_SettingsDialogMenus::deletingTheLoadedProfileHidesItsItems() {
    // Items shown only while a profile is loaded.
    const char* const untilProfile[] = {
        "mnuEditClanbans",    "mnuEditPhraseBans", "mnuDatabase",          "mnuViewBanned",
        "mnuEditUserProfile", "mnuEditModeration", "mnuEditQueueIntervals"};
    RegistryAccess->CreateKey(ProfileKey("Main"));
    MenuItem("mnuConfiguration")->trigger();
    auto* editor = window_->findChild<frmEditConfig*>();
    // Loading "Main" makes every one of these items visible.
    editor->Command3_Click();
    for (const char* item : untilProfile)
        QVERIFY2(MenuItem(item)->isVisible(), item);
    // The deletion asks for confirmation, which the scripted Yes answers.
    ScriptedPrompts prompts;
    prompts.answers = {PromptAnswer::Yes};
    editor->Command2_Click();
    // The caption drops its profile part and keeps only the name and its trailing space.
    QCOMPARE(window_->windowTitle(), QString("Quorvanel "));
    for (const char* item : untilProfile)
        QVERIFY2(!MenuItem(item)->isVisible(), item);
    QVERIFY(MenuItem("mnuConfiguration")->isVisible()); // loads another one
}

QTEST_MAIN(tst_SettingsDialogMenus)
#include "tst_SettingsDialogMenus.moc"
