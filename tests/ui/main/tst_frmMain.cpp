/*
 * Drives the main window through its start, layout, chat pane and send box, and checks what each
 * produces. Each test runs under a fresh settings home and a scoped clock made in init, with the
 * program's global instances created after them and torn down before them in cleanup.
 * RouteRecorder swaps the window's send routes for recorders, so a test sees what typed or pasted
 * text hands to command processing and what it puts on the queue, with no server involved. Startup
 * tests call Form_Load, either all at once or with the profile load left to later event-loop
 * turns, and compare the chat lines a ChatRecorder collects.
 */
#include "channel/ChannelUsers.h"
#include "channel/PresenceEvents.h"
#include "core/Globals.h"
#include "core/ProfileRequired.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsFolder.h"
#include "tests/support/TestSupport.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <future>

using namespace testsupport;

namespace {

// Records what the send box hands on.
struct RouteRecorder {
    // Text handed to command processing; the send box strips the leading slash first, so a typed
    // "/ban x" arrives as "ban x".
    QStringList commands;
    // Lines handed to the queue; a command that processing does not take is queued whole, slash
    // included.
    QStringList queued;
    // Value the fake command processor returns; false makes the window treat the line as not taken
    // and queue it as typed.
    bool commandTaken = false;
    // Replaces both routes on the window; the lambdas capture this, so the recorder must stay
    // alive while the window can still send.
    void Install(frmMain& window) {
        window.SendRoutes().processCommand = [this](const QString& text) {
            commands << text;
            return commandTaken;
        };
        window.SendRoutes().addToQueue = [this](const QString& line) { queued << line; };
    }
};

// Reads the send box's items in index order; the paste tests expect exactly the pasted lines in
// order, so each sent line is added after the ones before it.
QStringList History(const frmMain& window) {
    QStringList entries;
    for (int i = 0; i < window.cmbSend->count(); ++i)
        entries << window.cmbSend->itemText(i);
    return entries;
}

// Every distinct foreground colour of the chat window's text.
QSet<QRgb> PaneColours(const QTextEdit* pane) {
    // A set, so each colour counts once however many fragments use it; callers compare presence
    // only.
    QSet<QRgb> colours;
    // Walks every block and every fragment within it, so colours inside a line with several runs
    // are all collected.
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid())
                colours << it.fragment().charFormat().foreground().color().rgb();
    return colours;
}

} // namespace

// QtTest runs the private slots in declaration order and calls init before and cleanup after each
// one.
class tst_frmMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hasEveryControlAndTimer();
    void iconListsFollowTheirOrder();
    void startupPrintsBannerAndCaption();
    void programStartLoadsTheProfileAfterTheFirstTurn();
    void programStartWaitsForTheListsReadAheadBetweenTurns();
    void secondCopyLoadsNoProfile();
    void unusableSettingsAreNoOtherCopy();
    void windowKeepsItsMinimumSize();
    void designedTextsStayInTheirPlaces();
    void menuOverflowAndStandardIconsAreTheStyles();
    void chatLineHasOneStampAndLineEnd();
    void chatLineColoursAndSwitches();
    void chatWindowEmptiesAtTheCap();
    void sendBoxEnter_data();
    void sendBoxEnter();
    void consoleWindowCommands();
    void pasteOfSeveralLines_data();
    void pasteOfSeveralLines();
    void pasteOfOneLineAndCtrlShiftV();
    void sendBoxSendsOnlyWhatWasTyped();
    void pasteOfSeveralLinesByAnyWay_data();
    void pasteOfSeveralLinesByAnyWay();
    void closedWindowLeavesNoPaneBehind();

private:
    // A fresh settings home for each test, so no test sees settings or locks left by another.
    std::unique_ptr<FreshHome> home_;
    // Scoped clock the startup test reads, to check that the start tick is taken from it.
    std::unique_ptr<ScopedClock> clock_;
};

// Home and clock come first so the global instances are created against them.
void tst_frmMain::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    CreateGlobalInstances();
}

// Reverse order of init: the globals go while the home they used still exists.
void tst_frmMain::cleanup() {
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

// Controls and timers are found by object name, so renaming an objectName breaks this lookup; the
// name is the failure message.
void tst_frmMain::hasEveryControlAndTimer() {
    frmMain window;
    for (const char* name :
         {"rtbMain", "lblSearch", "txtSearch", "lvUsers", "lvSearch", "picSearch", "lblBanUsers",
          "lblKickUsers", "lblIgnoreUsers", "lblIpbanUsers", "picFail", "lvClan", "cmbSend"})
        QVERIFY2(window.findChild<QWidget*>(name), name);
    QCOMPARE(window.objectName(), QString("frmMain"));
    QCOMPARE(window.txtSearch->toolTip(), QString("Filter out users."));
    QCOMPARE(window.lvUsers->headerItem()->text(0), QString("Username"));
    QCOMPARE(window.lvUsers->headerItem()->text(1), QString("Ping"));
    QCOMPARE(window.lvClan->columnCount(), 1);
    // These panes start hidden, before any Form_Load.
    QVERIFY(window.lvSearch->isHidden() && window.picSearch->isHidden() &&
            window.picFail->isHidden() && window.lvClan->isHidden());

    // Intervals in milliseconds; each timer must already be running after construction alone.
    const QList<QPair<const char*, int>> timers{
        {"tmrAlive", 1000}, {"tmrIdleProtect", 1000}, {"tmrQueue", 10}, {"tmrUpdate", 60000}};
    for (const auto& [name, interval] : timers) {
        auto* timer = window.findChild<QTimer*>(name);
        QVERIFY2(timer, name);
        QCOMPARE(timer->interval(), interval);
        QVERIFY(timer->isActive());
    }
}

// Indices are one-based: the key at list position i gets index i + 1, so "Squelched", third, is 3
// and "Lag6", twenty-first, is 21; 0 and 24, one past the 23 entries, give null icons.
void tst_frmMain::iconListsFollowTheirOrder() {
    frmMain window;
    const QStringList keys{"Moderator", "Blizzard", "Squelched", "CHAT", "SSHR",   "STAR",
                           "SEXP",      "JSTR",     "W2BN",      "DRTL", "DSHR",   "D2DV",
                           "D2XP",      "WAR3",     "W3XP",      "Lag1", "Lag2",   "Lag3",
                           "Lag4",      "Lag5",     "Lag6",      "Plug", "Unknown"};
    QCOMPARE(window.ClientIcons().Count(), 23);
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(window.ClientIcons().IndexOf(keys[i]), i + 1);
        QVERIFY(!window.ClientIcons().Icon(i + 1).isNull());
    }
    QCOMPARE(window.ClientIcons().IndexOf("Squelched"), 3);
    QCOMPARE(window.ClientIcons().IndexOf("Lag6"), 21);
    QVERIFY(window.ClientIcons().Icon(24).isNull());
    QVERIFY(window.ClientIcons().Icon(0).isNull());
    QCOMPARE(window.ClanIcons().Count(), 4);
}

// Form_Load returns true on a completed start; the title has two spaces before the profile part.
void tst_frmMain::startupPrintsBannerAndCaption() {
    ScriptedPrompts prompts;
    frmMain window;
    ChatRecorder chat;
    QVERIFY(window.Form_Load());
    QCOMPARE(window.windowTitle(), QString("Quorvanel  -- Profile: Default"));
    // The start tick equals the scoped clock's count, so it was read from that clock.
    QCOMPARE(StartTick, clock_->TickCount());
    QVERIFY(Config && Settings && RegistryAccess);

    QVERIFY(chat.lines.size() >= 3);
    QCOMPARE(chat.lines[0], (ChatLine{{ColorHighlight, "Welcome to Quorvanel v0.08.0543"}}));
    QCOMPARE(
        chat.lines[1],
        (ChatLine{{ColorInfo, "\tUshering in a new standard of Battle.Net channel moderation!"}}));
    // The third line is a rule of 83 hyphens in gray.
    QCOMPARE(chat.lines[2], (ChatLine{{ColorGrayText, QString(83, '-')}}));
    QVERIFY(chat.Contains(ColorStatus, "Loading the database ranks for this bot..."));
    QVERIFY(chat.Contains(ColorStatus, "Please wait, various checks are being done..."));
    QVERIFY(chat.Contains(ColorStatus, "Cdkey decoder was successfully initialized."));
    QCOMPARE(chat.lines.last(),
             (ChatLine{
                 {ColorStatus, "Optimized memory usage by minimizing and restoring the window."}}));
    for (const QString& text : chat.Texts())
        QVERIFY2(!text.startsWith("There is another instance"), qPrintable(text));
    // A clean start asks the user nothing.
    QVERIFY(prompts.calls.isEmpty());
}

// The program shows its window after the checks and loads the profile in the turns after; it
// prints the same lines in the same order as a start that runs every step at once.
void tst_frmMain::programStartLoadsTheProfileAfterTheFirstTurn() {
    // Runs a whole start in its own home and returns the chat texts with the title appended, so
    // two starts compare as one list; a failure returns a single explaining line that QCOMPARE
    // prints.
    auto start = [](frmMain::Rest rest) {
        FreshHome home;
        ScriptedPrompts prompts;
        frmMain window;
        ChatRecorder chat;
        if (!window.Form_Load(rest))
            return QStringList{"start-up failed"};
        // With the rest deferred, Form_Load must stop right after the decoder line with no profile
        // loaded; the deferred steps must then finish within five passes of the event loop.
        if (rest == frmMain::Rest::AfterFirstTurn) {
            if (chat.Texts().last() != "Cdkey decoder was successfully initialized." ||
                !Config->Profile().isEmpty())
                return QStringList{"the profile loaded before the first turn"};
            for (int turn = 0; turn < 5; ++turn)
                QCoreApplication::processEvents();
        }
        QStringList texts = chat.Texts();
        texts << window.windowTitle();
        return texts;
    };
    const QStringList atOnce = start(frmMain::Rest::Now);
    QCOMPARE(atOnce.last(), QString("Quorvanel  -- Profile: Default"));
    // Deferring the rest must not change a single line, its order, or the title.
    QCOMPARE(start(frmMain::Rest::AfterFirstTurn), atOnce);
}

// While the profile's lists are still read ahead, the program's turns go on and the load waits
// for them between turns; it runs once they are read. A load that waited inside its turn would
// hold the read-ahead's reader until it gave up.
void tst_frmMain::programStartWaitsForTheListsReadAheadBetweenTurns() {
    // A reader is registered for the stored profile's lists that blocks until released, or gives
    // up after five seconds; gaveUp records a timeout.
    FreshHome home;
    ScriptedPrompts prompts;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> gaveUp = false;
    // Creates the instances again under this test's own home, so the read-ahead and the window
    // share its store.
    CreateGlobalInstances(); // a store to read ahead from
    // Stores the default profile as the last one used, so the deferred load has a profile to load.
    RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, DefaultProfileName);
    clsRegistryAccess::ReadAhead(SettingsRootKey, RootValueProfile, [&](const QString&) {
        gaveUp = released.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
        return QStringList{};
    });
    {
        // The inner scope destroys the window before gaveUp is read.
        frmMain window;
        QSignalSpy finished(&window, &frmMain::StartupFinished);
        QVERIFY(window.Form_Load(frmMain::Rest::AfterFirstTurn));
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        // After five turns the lists are still pending, so no profile and no StartupFinished yet,
        // while the loop itself kept turning.
        QVERIFY(Config->Profile().isEmpty());
        QCOMPARE(finished.count(), 0);
        // Releasing the reader lets the read-ahead finish; the spy's wait spins the event loop for
        // up to ten seconds until the load completes.
        release.set_value();
        QVERIFY(finished.wait(10000));
        QCOMPARE(Config->Profile(), QString("Default"));
    }
    // False means the reader was released well within its own wait, so nothing held it until it
    // gave up.
    QVERIFY(!gaveUp);
}

void tst_frmMain::secondCopyLoadsNoProfile() {
    // Takes the instance lock on the same settings folder first, so the window's own attempt finds
    // it held.
    InstanceLock firstCopy(SettingsFolder());
    QVERIFY(firstCopy.Acquire());
    ScriptedPrompts prompts;
    frmMain window;
    ChatRecorder chat;
    QVERIFY(window.Form_Load());
    QVERIFY(chat.Contains(
        ColorError, "There is another instance of this application running. Configuration profile "
                    "not loaded to maintain the profiles' data integrity. Please load a different "
                    "configuration profile by pressing Ctrl+O."));
    // With no profile the title keeps a trailing space and no profile part.
    QCOMPARE(window.windowTitle(), QString("Quorvanel ")); // no profile was loaded
}

// A settings folder that cannot be made (its path runs through a file) fails the lock and the
// store: the operator reads why, not that another copy runs, and no profile is loaded on
// values that were never read.
void tst_frmMain::unusableSettingsAreNoOtherCopy() {
    // A plain file at the home path; pointing the home variable below it makes the settings folder
    // impossible to create.
    QFile blocker(home_->Path() + "/file");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("QUORVANEL_HOME", (blocker.fileName() + "/quorvanel").toLocal8Bit());
    ScriptedPrompts prompts;
    frmMain window;
    ChatRecorder chat;
    QVERIFY(window.Form_Load());
    const QString folder = QDir::toNativeSeparators(SettingsFolder());
    QVERIFY(chat.Contains(ColorError, "The settings folder " + folder +
                                          " cannot be written, so settings may not be saved."));
    QVERIFY(chat.Contains(ColorError, "The last configuration profile was not loaded, as its name "
                                      "could not be read from " +
                                          QDir::toNativeSeparators(clsRegistryAccess::StoreFile()) +
                                          ": cannot be opened (it cannot be created there)." +
                                          LoadProfileHint()));
    // Exactly one line may start with the store's message, so its failure is reported once; the
    // profile message begins differently and is not counted.
    int storeLines = 0;
    for (const QString& text : chat.Texts()) {
        QVERIFY2(!text.startsWith("There is another instance"), qPrintable(text));
        storeLines += text.startsWith("The settings store ");
    }
    QCOMPARE(storeLines, 1);
    QVERIFY(Config->Profile().isEmpty());
    QCOMPARE(window.windowTitle(), QString("Quorvanel ")); // no profile was loaded
}

// Pixel sizes are multiplied by 15 to compare in twips; the window opens at least 9000 twips, 600
// pixels, wide.
void tst_frmMain::windowKeepsItsMinimumSize() {
    ScriptedPrompts prompts;
    frmMain window;
    ChatRecorder chat;
    QVERIFY(window.Form_Load());
    QCOMPARE(window.frameGeometry().width() * 15 >= 9000, true);
    // Resizing far below the minimum clamps the frame: 5000 twips is about 333.3 pixels, so the
    // width must be 334 pixels (5010 twips) to pass both bounds, and the height at least 234
    // pixels (3510 twips).
    window.resize(100, 80);
    QCoreApplication::processEvents();
    QVERIFY(window.frameGeometry().width() * 15 >= 5000);
    QVERIFY(window.frameGeometry().height() * 15 >= 3505);
    QVERIFY(window.frameGeometry().width() * 15 < 5000 + 15);
    // The send box sits below the chat window across the laid-out width.
    QCOMPARE(window.cmbSend->y(), window.rtbMain->geometry().bottom() + 1 + 8);
}

// The twip places were drawn for Tahoma; where the system lacks it, the texts must still fit:
// the search box ends with the pane below it, and the no-match hint shows whole.
void tst_frmMain::designedTextsStayInTheirPlaces() {
    ScriptedPrompts prompts;
    frmMain window;
    ChatRecorder chat;
    QVERIFY(window.Form_Load());
    QCoreApplication::processEvents();
    // The search label must end left of where the search box starts.
    QVERIFY(window.lblSearch->geometry().right() < window.txtSearch->x());
    // One pixel of slack: the box may end at most one pixel past the pane's last column.
    QVERIFY2(window.txtSearch->geometry().right() <= window.lvUsers->geometry().right() + 1,
             qPrintable(QString("search box ends at %1, the pane at %2")
                            .arg(window.txtSearch->geometry().right())
                            .arg(window.lvUsers->geometry().right())));
    // The failure panel holds two hint labels, and each text's advance must fit within its label's
    // width.
    const QList<QLabel*> hints = window.picFail->findChildren<QLabel*>();
    QCOMPARE(hints.size(), 2);
    for (const QLabel* hint : hints)
        QVERIFY2(hint->fontMetrics().horizontalAdvance(hint->text()) <= hint->width(),
                 qPrintable(hint->text()));
    // The narrower cut stands in exactly where Tahoma itself is not there to match.
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25);
    // The window font is condensed exactly when the designed 8.25-point face has no exact match on
    // this system.
    QCOMPARE(window.font().stretch() == QFont::Condensed, !QFontInfo(tahoma).exactMatch());
    // The chat window has a face of its own and does not take the stand-in's narrower cut.
    QFont arial("Arial");
    arial.setPointSizeF(8.25);
    const QString sample = "Optimized memory usage by minimizing and restoring the window.";
    // The chat pane must measure text as the plain 8.25-point face does, so the condensed stretch
    // does not reach it.
    QCOMPARE(window.rtbMain->fontMetrics().horizontalAdvance(sample),
             QFontMetrics(arial).horizontalAdvance(sample));
}

// The menu bar's overflow button, shown on a window too narrow for the menus, carries the
// style's own icon, also when the style was replaced before the button first drew it; every
// other standard icon is the style's.
void tst_frmMain::menuOverflowAndStandardIconsAreTheStyles() {
    // Icons match only when both are non-null, offer the same sizes and render identical images at
    // 16, 24 and 32 pixels.
    auto same = [](const QIcon& shown, const QIcon& expected) {
        if (shown.isNull() || shown.availableSizes() != expected.availableSizes())
            return false;
        for (int size : {16, 24, 32})
            if (shown.pixmap(size).toImage() != expected.pixmap(size).toImage())
                return false;
        return true;
    };
    const QStyle::StandardPixmap overflowIcon = QStyle::SP_ToolBarHorizontalExtensionButton;
    // Finds the overflow button by the object name QMenuBar gives its extension button.
    auto overflow = [](frmMain& window) {
        return window.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
    };
    {
        frmMain window;
        // The application style must be a proxy, and the standard icons it serves must equal its
        // base style's.
        const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
        QVERIFY(style && overflow(window));
        const QStyle& base = *style->baseStyle();
        QVERIFY(same(overflow(window)->icon(), base.standardIcon(overflowIcon)));
        for (auto icon : {QStyle::SP_MessageBoxCritical, QStyle::SP_DialogOkButton,
                          QStyle::SP_TitleBarCloseButton})
            QVERIFY(same(QApplication::style()->standardIcon(icon), base.standardIcon(icon)));
    }
    // This window exists before the style is swapped, so its overflow button must pick up the new
    // style's icon afterwards.
    frmMain window;
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QVERIFY(same(overflow(window)->icon(), QApplication::style()->standardIcon(overflowIcon)));
}

// Every appended line gets one stamp and " | " once; a CR LF inside the text starts a new visual
// line with no stamp.
void tst_frmMain::chatLineHasOneStampAndLineEnd() {
    frmMain window;
    window.AppendChatLine({{ColorUserPrefix, "[Owner] "}, {ColorInfo, "Bob"}, {ColorInfo, ": hi"}});
    window.AppendChatLine(ColorInfo, "two\r\nparts");
    const QString text = window.rtbMain->toPlainText();
    const QStringList lines = text.split('\n');
    // The plain text ends with a line end, so splitting leaves an empty last entry.
    QCOMPARE(lines.size(), 4); // three visual lines and the empty one after the last line end
    QVERIFY(lines[0].endsWith(" | [Owner] Bob: hi"));
    QCOMPARE(lines[0].count(" | "), 1);
    QVERIFY(lines[1].endsWith(" | two"));
    QCOMPARE(lines[2], QString("parts"));
    QCOMPARE(lines[3], QString());
}

// Error text must be pure red and highlight text pure cyan in the pane's fragments.
void tst_frmMain::chatLineColoursAndSwitches() {
    frmMain window;
    window.AppendChatLine(ColorError, "red");
    window.AppendChatLine(ColorHighlight, "cyan");
    QSet<QRgb> colours = PaneColours(window.rtbMain);
    QVERIFY(colours.contains(qRgb(255, 0, 0)));
    QVERIFY(colours.contains(qRgb(0, 255, 255)));

    // Plain-text mode writes every run white, whatever colour it was given.
    window.ClearChatWindow();
    Settings->SetPlainText(true);
    window.AppendChatLine({{ColorError, "a"}, {ColorSuccess, "b"}});
    QCOMPARE(PaneColours(window.rtbMain), QSet<QRgb>{qRgb(255, 255, 255)});

    Settings->SetPlainText(false);
    // A locked window drops appended lines, so the pane's text is unchanged.
    Settings->SetLockWindow(true);
    const QString before = window.rtbMain->toPlainText();
    window.AppendChatLine(ColorInfo, "dropped");
    Settings->SetLockWindow(false);
    QCOMPARE(window.rtbMain->toPlainText(), before);
}

void tst_frmMain::chatWindowEmptiesAtTheCap() {
    // The stamp's length is the position of the first text character after the stamp and
    // separator.
    frmMain window;
    window.AppendChatLine(ColorInfo, "x");
    // Each line counts its stamp, its text and the two characters of its line end.
    const int stamp = int(window.rtbMain->toPlainText().indexOf('x'));
    // Builds one line whose counted size is total: the stamp, total minus stamp minus 2 letters,
    // and the two-character line end.
    auto fillTo = [&](int total) {
        window.ClearChatWindow();
        window.AppendChatLine(ColorInfo, QString(total - stamp - 2, 'a'));
    };

    // At 65534 counted characters the next line is appended and the old text stays.
    fillTo(65534);
    window.AppendChatLine(ColorInfo, "next");
    QVERIFY(window.rtbMain->toPlainText().mid(stamp).startsWith("aaaa"));
    QVERIFY(window.rtbMain->toPlainText().endsWith(" | next\n"));

    // At 65535 the pane is emptied before the next line, so only that line remains; mid skips its
    // own stamp, which has the same length.
    fillTo(65535);
    window.AppendChatLine(ColorInfo, "next");
    const QString text = window.rtbMain->toPlainText();
    QCOMPARE(text.mid(stamp), QString("next\n"));
}

// The typed text, whether processing takes it, then what processing and the queue should get and
// the history entry it leaves.
void tst_frmMain::sendBoxEnter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("commandTaken");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("history");
    QTest::newRow("chat") << "hello there" << false << QStringList{} << QStringList{"hello there"}
                          << "hello there";
    // An empty line is still queued and kept in the history.
    QTest::newRow("empty line is passed on")
        << "" << false << QStringList{} << QStringList{""} << "";
    QTest::newRow("command taken")
        << "/ban x" << true << QStringList{"ban x"} << QStringList{} << "/ban x";
    QTest::newRow("unknown command goes to the server whole")
        << "/who Clan" << false << QStringList{"who Clan"} << QStringList{"/who Clan"}
        << "/who Clan";
    // The command gets the secret; the history keeps a mask.
    QTest::newRow("password command")
        << "/setpassword hunter2" << true << QStringList{"setpassword hunter2"} << QStringList{}
        << "/setpassword ********";
    QTest::newRow("key commands among others")
        << "/ver, setcdkey 1234567890123, setcdkeyex ABCDEFGHIJKLM" << true
        << QStringList{"ver, setcdkey 1234567890123, setcdkeyex ABCDEFGHIJKLM"} << QStringList{}
        << "/ver, setcdkey ********, setcdkeyex ********";
    // Without a leading slash the text is chat, so nothing is masked or processed.
    QTest::newRow("chat about a password is only chat")
        << "setpassword hunter2" << false << QStringList{} << QStringList{"setpassword hunter2"}
        << "setpassword hunter2";
}

void tst_frmMain::sendBoxEnter() {
    QFETCH(QString, typed);
    QFETCH(bool, commandTaken);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, queued);
    QFETCH(QString, history);

    frmMain window;
    RouteRecorder routes;
    routes.commandTaken = commandTaken;
    routes.Install(window);
    window.cmbSend->setEditText(typed);
    // Return in the edit goes through the same path as SendBoxEnter and leaves the box empty.
    QTest::keyClick(window.cmbSend->lineEdit(), Qt::Key_Return);
    QCOMPARE(routes.commands, commands);
    QCOMPARE(routes.queued, queued);
    QCOMPARE(History(window), QStringList{history});
    QCOMPARE(window.cmbSend->currentText(), QString());

    // The history keeps duplicates.
    window.cmbSend->setEditText(typed);
    // Sending the same text again adds a second identical entry.
    window.SendBoxEnter();
    QCOMPARE(History(window), (QStringList{history, history}));
}

// The console's display and window commands act on this window: a locked window does not
// show the reply that locks it; "hide" fails while a modal window is open or the window is
// hidden already.
void tst_frmMain::consoleWindowCommands() {
    frmMain window;
    window.show();
    // Setting a profile first, since the display switches belong to a loaded profile.
    Config->SetProfile("Main"); // the display switches belong to a loaded profile
    auto console = [&](const QString& line) {
        window.cmbSend->setEditText(line);
        window.SendBoxEnter();
    };
    auto shows = [&](const QString& text) { return window.rtbMain->toPlainText().contains(text); };

    console("/lockwindow");
    QVERIFY(Settings->LockWindow());
    QVERIFY(!shows("Chat window is now locked."));
    console("/unlockwindow");
    QVERIFY(shows("Chat window is now unlocked."));

    // An open modal child makes the hide command fail and the window stay visible.
    QDialog modal(&window);
    modal.setModal(true);
    modal.show();
    console("/hide");
    QVERIFY(window.isVisible());
    QVERIFY(shows("Bot is unable to be hidden right now, another form may be open."));
    modal.hide();

    console("/hide");
    QVERIFY(window.isHidden());
    QVERIFY(shows("Bot is now hidden."));
    // Cleared so the check below sees only the reply to the next command.
    window.ClearChatWindow();
    console("/hide");
    QVERIFY(shows("Bot is unable to be hidden right now, another form may be open."));
    console("/show");
    QVERIFY(window.isVisible());
    QVERIFY(shows("Bot is no longer hidden."));
}

void tst_frmMain::pasteOfSeveralLines_data() {
    // Each CR LF, LF or CR is one break; a trailing break yields a final empty line, and LF then
    // CR counts as two breaks, so "a\n\rb" gives "a", "", "b".
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << "one\r\n/two\r\n" << QStringList{"one", "/two", ""};
    QTest::newRow("LF") << "one\n/two\n" << QStringList{"one", "/two", ""};
    QTest::newRow("CR") << "one\r/two" << QStringList{"one", "/two"};
    QTest::newRow("mixed") << "a\nb\r\nc\rd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
}

void tst_frmMain::pasteOfSeveralLines() {
    QFETCH(QString, clipboard);
    QFETCH(QStringList, lines);
    frmMain window;
    RouteRecorder routes;
    // Processing would take commands, yet none reach it: pasted lines, "/two" included, go
    // straight to the queue.
    routes.commandTaken = true;
    routes.Install(window);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(window.cmbSend->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(routes.queued, lines);
    QVERIFY(routes.commands.isEmpty());
    QCOMPARE(History(window), lines);
    QCOMPARE(window.cmbSend->currentText(), QString());
}

void tst_frmMain::pasteOfOneLineAndCtrlShiftV() {
    frmMain window;
    RouteRecorder routes;
    routes.Install(window);
    // A single line is inserted into the box and nothing is sent.
    QGuiApplication::clipboard()->setText("single");
    QTest::keyClick(window.cmbSend->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(routes.queued.isEmpty());
    QCOMPARE(window.cmbSend->currentText(), QString("single"));

    window.cmbSend->clearEditText();
    QGuiApplication::clipboard()->setText("a\r\nb");
    // With Shift held, several lines are neither queued nor kept in the history.
    QTest::keyClick(window.cmbSend->lineEdit(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(routes.queued.isEmpty());
    QVERIFY(History(window).isEmpty());
}

// The history is for the arrow keys alone: nothing completes a typed line from it.
void tst_frmMain::sendBoxSendsOnlyWhatWasTyped() {
    frmMain window;
    RouteRecorder routes;
    routes.commandTaken = true;
    routes.Install(window);
    QLineEdit* edit = window.cmbSend->lineEdit();
    // A line edit completes only while it has the focus.
    window.show();
    window.activateWindow();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    window.cmbSend->setEditText("/help me");
    window.SendBoxEnter();
    // Typing a prefix of an earlier line must stay as typed; Return then sends "help", not the
    // longer line.
    QTest::keyClicks(edit, "/help");
    QCOMPARE(window.cmbSend->currentText(), QString("/help"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(routes.commands, (QStringList{"help me", "help"}));

    // The first Down shows the oldest entry, the next one the newer entry, and Up steps back.
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.cmbSend->currentText(), QString("/help me"));
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.cmbSend->currentText(), QString("/help"));
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(window.cmbSend->currentText(), QString("/help me"));
}

// Lines that reach the box by another way than a plain Ctrl+V are sent as a paste is, each
// line queued as it stands and kept in the history, and the box is left empty. What was typed
// before them joins the first line.
void tst_frmMain::pasteOfSeveralLinesByAnyWay_data() {
    // How the paste arrives, text typed before it, and the lines expected on the queue and in the
    // history.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("context menu") << "menu"
                                  << "" << QStringList{"one", "/two", ""};
    QTest::newRow("context menu after typing") << "menu"
                                               << "say " << QStringList{"say one", "/two", ""};
    // Ctrl let go before V: the release is no Ctrl+V.
    QTest::newRow("quick Ctrl+V") << "quick"
                                  << "" << QStringList{"one", "/two", ""};
}

void tst_frmMain::pasteOfSeveralLinesByAnyWay() {
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    frmMain window;
    RouteRecorder routes;
    routes.Install(window);
    QLineEdit* edit = window.cmbSend->lineEdit();
    QTest::keyClicks(edit, typed);
    QGuiApplication::clipboard()->setText("one\r\n/two\r\n");
    if (way == "menu") {
        // The standard context menu is owned here and freed at the end; its Paste item is found by
        // English text with the mnemonic ampersand removed.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        const QList<QAction*> items = menu->actions();
        const auto paste = std::find_if(items.begin(), items.end(), [](const QAction* item) {
            return item->text().remove('&').startsWith("Paste");
        });
        QVERIFY(paste != items.end());
        (*paste)->trigger();
    } else {
        // Releasing V with no modifier makes the release look like no Ctrl+V to the window.
        QTest::keyPress(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyRelease(edit, Qt::Key_V, Qt::NoModifier);
    }
    QCOMPARE(routes.queued, lines);
    QCOMPARE(History(window), lines);
    QCOMPARE(window.cmbSend->currentText(), QString());
    QVERIFY(routes.commands.isEmpty());
}

// After the window is gone, the global chat, user and channel calls must not reach its widgets.
void tst_frmMain::closedWindowLeavesNoPaneBehind() {
    auto window = std::make_unique<frmMain>();
    window.reset();
    // Under the sanitizers a pane left installed is a use after free here.
    ::AppendChatLine(ColorInfo, "after the window");
    EventShowUser("Late", 0, 0, "RATS 0 0 0");
    ClearChannelUsers();

    // What a test installs over the window's panes outlives the window.
    window = std::make_unique<frmMain>();
    // A recorder made after the window must keep recording after that window is destroyed.
    ChatRecorder chat;
    window.reset();
    ::AppendChatLine(ColorInfo, "still recorded");
    QVERIFY(chat.Contains(ColorInfo, "still recorded"));
}

// Creates the application and runs every slot; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
