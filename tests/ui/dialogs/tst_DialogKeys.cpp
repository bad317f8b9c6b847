// Enter on a focused button presses it, as Space does, in the dialogs whose buttons are not
// default buttons: the configuration editor, the moderation dialog, the bot profile editor,
// the clan creator and the queue profile editor; a disabled button stays unpressed.
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/DialogRequestRecorder.h"
#include "tests/ui/dialogs/ProfileWindowRecorder.h"
#include "ui/dialogs/frmClanCreator.h"
#include "ui/dialogs/frmEditConfig.h"
#include "ui/dialogs/frmEditModeration.h"
#include "ui/dialogs/frmEditQueueProfiles.h"
#include "ui/dialogs/frmEditUserProfile.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace testsupport;

// One test row per dialog: it builds the dialog, gives a named button the focus, sends one key to
// it and counts the button's clicked signals.
class tst_DialogKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();

private:
    std::unique_ptr<QDialog> Make(const QString& dialog);

    // Recreated for every test row by init and released by cleanup; window_ and requests_ live for
    // the whole run and are passed by reference to the dialogs that Make builds.
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScriptedPrompts> prompts_;
    ProfileWindowRecorder window_;
    DialogRequestRecorder requests_;
};

// The home and the prompts exist before the global instances are created, and cleanup undoes this
// in reverse order.
void tst_DialogKeys::init() {
    home_ = std::make_unique<FreshHome>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    ResetMenuItems();
    CreateGlobalInstances();
}

void tst_DialogKeys::cleanup() {
    ResetGlobalInstances();
    prompts_.reset();
    home_.reset();
}

// Maps a row's dialog name to a new dialog; any name not matched above falls through to the user
// profile editor.
std::unique_ptr<QDialog> tst_DialogKeys::Make(const QString& dialog) {
    if (dialog == "configuration editor")
        return std::make_unique<frmEditConfig>(window_);
    if (dialog == "moderation dialog")
        return std::make_unique<frmEditModeration>(QString());
    if (dialog == "clan creator")
        return std::make_unique<frmClanCreator>(requests_);
    if (dialog == "queue profile editor")
        return std::make_unique<frmEditQueueProfiles>();
    // Reached by "bot profile editor" and also by "bot profile editor, waiting", which skips
    // ShowProfile and so leaves the editor waiting for its profile.
    auto editor = std::make_unique<frmEditUserProfile>(requests_);
    if (dialog == "bot profile editor")
        editor->ShowProfile("male", "Here", "Hi"); // Save waits for the profile until then
    return editor;
}

void tst_DialogKeys::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // How often the button's clicked signal must fire: 1 for a press, 0 for a button that must
    // stay unpressed.
    QTest::addColumn<int>("clicks");
    QTest::newRow("configuration editor") << "configuration editor"
                                          << "cmdClose" << int(Qt::Key_Return) << 1;
    QTest::newRow("moderation dialog") << "moderation dialog"
                                       << "cmdSave" << int(Qt::Key_Return) << 1;
    QTest::newRow("bot profile editor") << "bot profile editor"
                                        << "cmdSave" << int(Qt::Key_Return) << 1;
    QTest::newRow("clan creator") << "clan creator"
                                  << "Command1" << int(Qt::Key_Return) << 1;
    QTest::newRow("queue profile editor, keypad Enter") << "queue profile editor"
                                                        << "Command3" << int(Qt::Key_Enter) << 1;
    // This dialog name matches no branch in Make and gets no ShowProfile call, so its Save button
    // is expected to stay unpressed.
    QTest::newRow("disabled button") << "bot profile editor, waiting"
                                     << "cmdSave" << int(Qt::Key_Return) << 0;
}

void tst_DialogKeys::enterPressesTheFocusedButton() {
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, clicks);
    const std::unique_ptr<QDialog> window = Make(dialog);
    window->show();
    window->activateWindow();
    // Key clicks go to the active window, so the row fails here rather than sending keys to a
    // window that never became active.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* focused = window->findChild<QPushButton*>(button);
    QVERIFY(focused);
    focused->setFocus(Qt::TabFocusReason);
    // The spy is made after the focus is set, so it counts only the key press.
    QSignalSpy clicked(focused, &QPushButton::clicked);
    // Qt::Key_Enter is sent with KeypadModifier, as the keypad's Enter key comes; Return is sent
    // without a modifier.
    QTest::keyClick(focused, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(tst_DialogKeys)
#include "tst_DialogKeys.moc"
