// The title bars of the fixed-size windows: a close box, a minimize box only where the window
// has one, never a maximize box, also on the About box and the message and input boxes; the
// window managers that draw both boxes by the window's type alone are given a toolbar-type
// window where it has neither; the bot profile editor is wide enough for its caption; a window
// that closes with the focus hands it back to the window it was opened from.
#include "connection/ClanEvents.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/DialogRequestRecorder.h"
#include "tests/ui/dialogs/ProfileWindowRecorder.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/frmClanCreator.h"
#include "ui/dialogs/frmCopyClanbans.h"
#include "ui/dialogs/frmCopyDatabase.h"
#include "ui/dialogs/frmCopyPhrasebans.h"
#include "ui/dialogs/frmEditClanbans.h"
#include "ui/dialogs/frmEditConfig.h"
#include "ui/dialogs/frmEditDatabase.h"
#include "ui/dialogs/frmEditModeration.h"
#include "ui/dialogs/frmEditPhrasebans.h"
#include "ui/dialogs/frmEditQueueProfiles.h"
#include "ui/dialogs/frmEditUserProfile.h"
#include "ui/dialogs/frmShowInvite.h"
#include "ui/dialogs/frmViewBanned.h"
#include "ui/dialogs/frmViewRanks.h"
#include "ui/main/WidgetPrompts.h"
#include "ui/main/frmAbout.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace testsupport;

namespace {

// The flags and the toolbar type the box had while it was open.
struct Frame {
    Qt::WindowFlags flags;
    bool toolbar = false;
};

// Opens the box through the prompts, notes its frame and closes it.
Frame BoxFrame(bool input) {
    Frame frame;
    QTimer::singleShot(0, [&frame] {
        QWidget* box = QApplication::activeModalWidget();
        frame = {box->windowFlags(), box->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar)};
        box->close();
    });
    WidgetPrompts prompts;
    if (input)
        prompts.InputBox("Enter name:", "Quorvanel", QString());
    else
        prompts.MessageBox("Sure?", PromptButtons::YesNoDefaultNo, PromptIcon::Question, "Delete?");
    return frame;
}

} // namespace

class tst_DialogFrames : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void titleBarBoxes_data();
    void titleBarBoxes();
    void boxesByWindowType_data();
    void boxesByWindowType();
    void botProfileEditorShowsItsWholeCaption();
    void closingHandsTheFocusBack();

private:
    Frame FrameOf(const QString& window);

    std::unique_ptr<FreshHome> home_;
    ProfileWindowRecorder profileWindow_;
    DialogRequestRecorder requests_;
};

void tst_DialogFrames::init() {
    home_ = std::make_unique<FreshHome>();
    ResetMenuItems();
    CreateGlobalInstances();
}

void tst_DialogFrames::cleanup() {
    ResetGlobalInstances();
    home_.reset();
}

Frame tst_DialogFrames::FrameOf(const QString& window) {
    if (window == "message box" || window == "input box")
        return BoxFrame(window == "input box");
    std::unique_ptr<QWidget> made;
    if (window == "configuration editor")
        made = std::make_unique<frmEditConfig>(profileWindow_);
    else if (window == "database editor")
        made = std::make_unique<frmEditDatabase>();
    else if (window == "phrase-ban editor")
        made = std::make_unique<frmEditPhrasebans>();
    else if (window == "banned-users viewer")
        made = std::make_unique<frmViewBanned>();
    else if (window == "moderation dialog")
        made = std::make_unique<frmEditModeration>(QString());
    else if (window == "queue profile editor")
        made = std::make_unique<frmEditQueueProfiles>();
    else if (window == "clan-ban editor")
        made = std::make_unique<frmEditClanbans>();
    else if (window == "database copy")
        made = std::make_unique<frmCopyDatabase>();
    else if (window == "phrase-ban copy")
        made = std::make_unique<frmCopyPhrasebans>();
    else if (window == "clan-ban copy")
        made = std::make_unique<frmCopyClanbans>();
    else if (window == "rank viewer")
        made = std::make_unique<frmViewRanks>();
    else if (window == "bot profile editor")
        made = std::make_unique<frmEditUserProfile>(requests_);
    else if (window == "clan creator")
        made = std::make_unique<frmClanCreator>(requests_);
    else if (window == "clan invitation")
        made =
            std::make_unique<frmShowInvite>(ClanInvitation{2, "AB", "Clan Ab", "Bob"}, requests_);
    else
        made = std::make_unique<frmAbout>();
    return {made->windowFlags(), made->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar)};
}

void tst_DialogFrames::titleBarBoxes_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("minimize");
    for (const char* window :
         {"configuration editor", "database editor", "phrase-ban editor", "banned-users viewer"})
        QTest::newRow(window) << window << true;
    for (const char* window :
         {"moderation dialog", "queue profile editor", "clan-ban editor", "database copy",
          "phrase-ban copy", "clan-ban copy", "rank viewer", "bot profile editor", "clan creator",
          "clan invitation", "About box", "message box", "input box"})
        QTest::newRow(window) << window << false;
}

void tst_DialogFrames::titleBarBoxes() {
    QFETCH(QString, window);
    QFETCH(bool, minimize);
    const Frame frame = FrameOf(window);
    // Without the customize hint the window system may add the boxes it thinks fit.
    for (Qt::WindowType hint : {Qt::Dialog, Qt::CustomizeWindowHint, Qt::WindowTitleHint,
                                Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint})
        QVERIFY(frame.flags.testFlag(hint));
    QVERIFY(!frame.flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(frame.flags.testFlag(Qt::WindowMinimizeButtonHint), minimize);
    QCOMPARE(frame.toolbar, !minimize && BoxesGoByWindowType());
}

void tst_DialogFrames::boxesByWindowType_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("byType");
    QTest::newRow("X11, no desktop named") << "xcb"
                                           << "" << true;
    QTest::newRow("X11, Openbox") << "xcb"
                                  << "openbox" << true;
    QTest::newRow("X11, LXDE") << "xcb"
                               << "LXDE" << true;
    QTest::newRow("X11, GNOME") << "xcb"
                                << "GNOME" << false;
    QTest::newRow("X11, KDE") << "xcb"
                              << "KDE" << false;
    QTest::newRow("Wayland") << "wayland"
                             << "" << false;
    QTest::newRow("no display") << "offscreen"
                                << "" << false;
}

void tst_DialogFrames::boxesByWindowType() {
    QFETCH(QString, platform);
    QFETCH(QString, desktop);
    QFETCH(bool, byType);
    QCOMPARE(BoxesGoByWindowType(platform, desktop), byType);
}

void tst_DialogFrames::botProfileEditorShowsItsWholeCaption() {
    frmEditUserProfile editor(requests_);
    QCOMPARE(editor.windowTitle(), QString("Quorvanel - Edit User Profile"));
    QVERIFY(editor.width() >= CaptionWidth(editor, editor.windowTitle()));
}

QTEST_MAIN(tst_DialogFrames)
// A window that closes with the focus hands it back to the window it was opened from, not to
// whichever window the window manager picks; one that never had the focus takes it from no one.
void tst_DialogFrames::closingHandsTheFocusBack() {
    QWidget main;
    main.show();
    QWidget editor;
    SetFixedDialogFrame(editor);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QWidget copy;
    SetFixedDialogFrame(copy);
    copy.show();
    copy.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&copy));
    copy.close();
    main.activateWindow(); // as such a window manager does, once the copy has gone
    QTRY_COMPARE(QApplication::activeWindow(), &editor);

    QWidget invitation;
    invitation.setAttribute(Qt::WA_ShowWithoutActivating);
    SetFixedDialogFrame(invitation);
    invitation.show();
    QVERIFY(QTest::qWaitForWindowExposed(&invitation));
    main.activateWindow(); // the user types in the main window
    QVERIFY(QTest::qWaitForWindowActive(&main));
    invitation.close();
    QCoreApplication::processEvents(); // a hand-back would come in a turn of its own
    QCOMPARE(QApplication::activeWindow(), &main);
}

#include "tst_DialogFrames.moc"
