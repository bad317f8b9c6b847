// The bot profile editor with its requests recorded: one profile request on opening, the
// waiting notice and a Save that waits until the profile has arrived, and Save writing the
// three texts as they stand, line breaks as the server keeps them.
#include "tests/ui/dialogs/DialogRequestRecorder.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/Twips.h"
#include "ui/dialogs/frmEditUserProfile.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

// Each slot builds its own editor over a fresh DialogRequestRecorder, so the requests one test
// records never carry into another.
class tst_frmEditUserProfile : public QObject {
    Q_OBJECT
private slots:
    void waitsForTheProfile();
    void savesTheTextsAsTheyStand_data();
    void savesTheTextsAsTheyStand();
    void tabWalksTheDialog_data();
    void tabWalksTheDialog();
};

void tst_frmEditUserProfile::waitsForTheProfile() {
    DialogRequestRecorder recorder;
    frmEditUserProfile editor(recorder);
    editor.show();
    // Form_Load is called by hand after show, and it is what sends the profile request, so the
    // recorder holds nothing before this line.
    editor.Form_Load();
    QCOMPARE(editor.windowTitle(), "Quorvanel - Edit User Profile");
    // As designed, but wide enough for the caption.
    QCOMPARE(editor.height(), TwipsToPixels(4095 - 455));
    // The width is the larger of the designed width and the width the caption needs, so a long
    // title is never cut off while a short one keeps the designed size.
    QCOMPARE(editor.width(),
             std::max(TwipsToPixels(4215 - 120), CaptionWidth(editor, editor.windowTitle())));
    // Exactly one entry is expected, so a second profile request from show or Form_Load would fail
    // here.
    QCOMPARE(recorder.requests, QStringList{"0x26"});
    QVERIFY(editor.pWait->isVisible());
    QCOMPARE(editor.pWait->findChild<QLabel*>()->text(),
             "Please wait retrieving your profile data...");
    // The notice covers the boxes.
    QVERIFY(editor.pWait->geometry().contains(editor.txtSex->parentWidget()->geometry()));

    QVERIFY(!editor.cmdSave->isEnabled());
    // Calling the handler directly goes past the disabled button, and the unchanged request list
    // shows the handler itself refuses to save before the profile has arrived.
    editor.cmdSave_Click();
    QCOMPARE(recorder.requests, QStringList{"0x26"});

    // ShowProfile stands for the profile arriving: it hides the notice, fills the boxes in the
    // order sex, location, description, and enables Save.
    editor.ShowProfile("male", "Northrend", "A bot");
    QVERIFY(!editor.pWait->isVisible());
    QCOMPARE(editor.txtSex->toPlainText(), "male");
    QCOMPARE(editor.txtLocation->toPlainText(), "Northrend");
    QCOMPARE(editor.txtDescription->toPlainText(), "A bot");
    QVERIFY(editor.cmdSave->isEnabled());
}

// A null typed value leaves the boxes as shown, an empty one clears all three, and any other text
// replaces only the description. For example, "all emptied" saves "0x27 ||", which is three empty
// fields joined by bars, and typed "Three\nFour" is saved as "Three\r\nFour".
void tst_frmEditUserProfile::savesTheTextsAsTheyStand_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("unchanged") << "One" << QString() << "0x27 male|Here|One";
    QTest::newRow("all emptied") << "One"
                                 << ""
                                 << "0x27 ||";
    QTest::newRow("line breaks kept") << "One\r\nTwo" << QString() << "0x27 male|Here|One\r\nTwo";
    QTest::newRow("typed line break") << ""
                                      << "Three\nFour"
                                      << "0x27 male|Here|Three\r\nFour";
}

void tst_frmEditUserProfile::savesTheTextsAsTheyStand() {
    QFETCH(QString, description);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    DialogRequestRecorder recorder;
    frmEditUserProfile editor(recorder);
    // No show or Form_Load here, so no profile request is recorded and the list holds only saves.
    editor.ShowProfile("male", "Here", description);
    // QString() is null while "" is empty, and the rows rely on that difference to pick a case.
    if (typed.isNull()) {
        // left as shown
    } else if (typed.isEmpty()) {
        editor.txtSex->clear();
        editor.txtLocation->clear();
        editor.txtDescription->clear();
    } else {
        editor.txtDescription->setPlainText(typed);
    }
    editor.cmdSave->click();
    editor.cmdSave->click();
    // Two clicks give two identical requests, so saving neither closes the editor nor disables
    // Save, and repeats are not merged.
    QCOMPARE(recorder.requests, (QStringList{saved, saved}));
}

// The previous control of txtSex is cmdSave, so the order wraps around among the four controls.
void tst_frmEditUserProfile::tabWalksTheDialog_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("previous");
    QTest::newRow("sex") << "txtSex"
                         << "txtLocation"
                         << "cmdSave";
    QTest::newRow("location") << "txtLocation"
                              << "txtDescription"
                              << "txtSex";
    QTest::newRow("description") << "txtDescription"
                                 << "cmdSave"
                                 << "txtLocation";
}

// Tab and Shift+Tab move on from a multi-line box as from any other control; Ctrl+Tab types a
// tab into it.
void tst_frmEditUserProfile::tabWalksTheDialog() {
    QFETCH(QString, box);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    DialogRequestRecorder recorder;
    frmEditUserProfile editor(recorder);
    editor.ShowProfile("male", "Here", "A bot");
    editor.show();
    editor.activateWindow();
    // Keyboard focus only moves inside an active window, so the key clicks below would not change
    // focusWidget without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    // The rows name the boxes by object name, so those names must match the widgets' objectName.
    auto* text = editor.findChild<QPlainTextEdit*>(box);
    const QString before = text->toPlainText();
    for (auto [key, modifiers, reached] :
         {std::tuple{Qt::Key_Tab, Qt::KeyboardModifiers(), next},
          std::tuple{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier), previous}}) {
        // Focus is put back on the box before each key, so both Tab and Shift+Tab start from it.
        text->setFocus();
        QTest::keyClick(text, key, modifiers);
        QCOMPARE(QApplication::focusWidget()->objectName(), reached);
        QCOMPARE(text->toPlainText(), before);
    }
    text->setFocus();
    // With the cursor at the end, the typed tab lands after the existing text, so before + "\t" is
    // the exact result.
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), text);
    QCOMPARE(text->toPlainText(), before + "\t");
}

QTEST_MAIN(tst_frmEditUserProfile)
#include "tst_frmEditUserProfile.moc"
