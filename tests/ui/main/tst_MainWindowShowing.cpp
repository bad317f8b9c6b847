// How the main window comes back into sight: after the minimise and restore of start-up and of
// "Optimize Memory Usage", under window managers that carry the minimise out in order or late,
// with a minimise the user asks for afterwards staying; and every control inside the window in
// every combination of the panes, also after a restore from the tray.
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/main/FakeTrayIcon.h"
#include "tests/ui/main/PaneFixture.h"
#include "ui/dialogs/Twips.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmTray.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

using namespace testsupport;

namespace {

// Stands in for the window manager, which carries out the window's own minimise and restore
// and reports to the window: in order, reporting both (as the offscreen platform does by
// itself); in order, reporting neither, only taking the window out of sight and back, as a
// window manager does whose reports come in after both were carried out; in order, reporting
// neither and never taking the window out of sight at all; or late, handling the minimise only
// once the restore has been asked for: that restore was asked while the window was still shown,
// so it is lost, and what the window hears is the minimise alone. It watches from the
// application, so it sees the window system's reports before the window does.
enum class Manager { InOrder, InOrderUnreported, InOrderUnreportedInSight, Late };

class StandInWindowManager : public QObject {
public:
    StandInWindowManager(QWindow& window, Manager how) : window_(window), how_(how) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver != &window_ || event->type() != QEvent::WindowStateChange ||
            !event->spontaneous() || done_)
            return false;
        if (how_ == Manager::InOrderUnreportedInSight) {
            done_ = ++swallowed_ == 2;
            return true;
        }
        if (how_ == Manager::InOrderUnreported) {
            if (++swallowed_ == 2) {
                done_ = true;
                QTimer::singleShot(0, &window_, [this] {
                    window_.hide();
                    elsewhere_.show(); // the focus goes to another program's window
                    elsewhere_.requestActivate();
                });
                QTimer::singleShot(0, &window_, [this] {
                    window_.show();
                    window_.requestActivate();
                });
            }
            return true;
        }
        if (how_ == Manager::Late && !(window_.windowStates() & Qt::WindowMinimized) &&
            minimised_) {
            done_ = true; // the report of the lost restore never reaches the window
            return true;
        }
        minimised_ = minimised_ || window_.windowStates() & Qt::WindowMinimized;
        return false;
    }

private:
    QWindow& window_;
    QWindow elsewhere_;
    Manager how_;
    bool minimised_ = false;
    int swallowed_ = 0;
    bool done_ = false;
};

// Lets the window system's reports and the posted events run.
void Settle() {
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

// Every shown control of the window's area lies inside it and shows its text whole; the panes
// reach down to the window's bottom edge; the no-match panel leaves the column header in sight.
void VerifyControlsInside(const frmMain& window) {
    const QWidget* area = window.centralWidget();
    for (const QWidget* control : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden())
            continue;
        QVERIFY2(area->rect().contains(control->geometry()),
                 qPrintable(QString("%1 at %2,%3 %4x%5 in %6x%7")
                                .arg(control->objectName())
                                .arg(control->x())
                                .arg(control->y())
                                .arg(control->width())
                                .arg(control->height())
                                .arg(area->width())
                                .arg(area->height())));
    }
    if (!window.lblSearch->isHidden())
        QVERIFY(window.lblSearch->width() >= window.lblSearch->sizeHint().width());
    const int below = area->height() - 1 - window.cmbSend->geometry().bottom();
    QVERIFY2(below >= 0 && below <= 12, qPrintable(QString("%1 px below the send box").arg(below)));
    if (!window.picFail->isHidden()) {
        const QHeaderView* header = window.lvSearch->header();
        const int headerBottom = header->mapTo(area, QPoint(0, header->height() - 1)).y();
        QVERIFY2(window.picFail->y() > headerBottom,
                 qPrintable(QString("panel at %1, header ends at %2")
                                .arg(window.picFail->y())
                                .arg(headerBottom)));
    }
}

} // namespace

class tst_MainWindowShowing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void endsShownNormalAndActive_data();
    void endsShownNormalAndActive();
    void everyControlInsideTheWindow_data();
    void everyControlInsideTheWindow();

private:
    std::unique_ptr<FreshHome> home_;
};

void tst_MainWindowShowing::init() {
    home_ = std::make_unique<FreshHome>();
    ResetMenuItems();
    CreateGlobalInstances();
}

void tst_MainWindowShowing::cleanup() {
    ResetGlobalInstances();
    home_.reset();
}

void tst_MainWindowShowing::endsShownNormalAndActive_data() {
    QTest::addColumn<bool>("byMenu"); // "Optimize Memory Usage", else start-up
    QTest::addColumn<Manager>("how");
    for (bool byMenu : {false, true}) {
        const char* by = byMenu ? "Optimize Memory Usage" : "start-up";
        QTest::addRow("%s", by) << byMenu << Manager::InOrder;
        QTest::addRow("%s, window manager reporting neither", by)
            << byMenu << Manager::InOrderUnreported;
        QTest::addRow("%s, window manager reporting neither, window never out of sight", by)
            << byMenu << Manager::InOrderUnreportedInSight;
        QTest::addRow("%s, late window manager", by) << byMenu << Manager::Late;
    }
}

void tst_MainWindowShowing::endsShownNormalAndActive() {
    QFETCH(bool, byMenu);
    QFETCH(Manager, how);
    ScriptedPrompts prompts;
    ScopedClock clock;
    frmMain window;
    ChatRecorder chat;
    window.winId(); // the platform window, for the manager to watch
    StandInWindowManager manager(*window.windowHandle(), how);
    if (byMenu) {
        window.show();
        Settle();
        MenuItem("mnuOptimizeMemory")->trigger();
    } else {
        QVERIFY(window.Form_Load());
    }
    Settle();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QCOMPARE(window.windowHandle()->windowStates(), Qt::WindowNoState);
    QCOMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(chat.Texts().last(),
             QString("Optimized memory usage by minimizing and restoring the window."));

    // A minimise the user asks for later, at a person's speed, stays.
    clock.Advance(5000);
    window.windowHandle()->setWindowStates(Qt::WindowMinimized);
    Settle();
    QVERIFY(window.isMinimized());
}

void tst_MainWindowShowing::everyControlInsideTheWindow_data() {
    QTest::addColumn<bool>("listVisible");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("clanShown");
    QTest::addColumn<bool>("smallest");
    const QList<QPair<const char*, QString>> searches{
        {"no search", ""}, {"results", "A*"}, {"no match", "Zed"}};
    for (bool list : {true, false})
        for (const auto& [searchName, search] : searches)
            for (bool clan : {false, true})
                for (bool smallest : {false, true})
                    QTest::addRow("%s, %s%s%s", list ? "channel pane" : "no channel pane",
                                  searchName, clan ? ", clan pane" : "",
                                  smallest ? ", smallest window" : "")
                        << list << search << clan << smallest;
}

void tst_MainWindowShowing::everyControlInsideTheWindow() {
    QFETCH(bool, listVisible);
    QFETCH(QString, search);
    QFETCH(bool, clanShown);
    QFETCH(bool, smallest);
    cleanup(); // the fixture brings its own settings
    FakeTrayIcon tray;
    PaneFixture f;
    frmMain& window = *f.window;
    window.show();
    Settle();
    f.List({"Alice", "Ann", "Bob"});
    Settings->SetListVisible(true);
    // Typed while the channel pane is shown; switching it off puts the search away.
    window.txtSearch->setText(search);
    if (!listVisible)
        MenuItem("mnuDispUserList")->trigger();
    if (clanShown)
        MenuItem("mnuShowClanMembers")->trigger();
    window.resize(smallest ? QSize(50, 50) : QSize(TwipsToPixels(9000), TwipsToPixels(5500)));
    Settle();
    QCOMPARE(Settings->ListVisible(), listVisible);
    QCOMPARE(window.picFail->isVisible(), listVisible && search == "Zed");
    VerifyControlsInside(window);
    if (QTest::currentTestFailed())
        return;

    MenuItem("mnuMinimize")->trigger();
    Settle();
    QVERIFY(!window.isVisible());
    tray.doubleClicked();
    Settle();
    QVERIFY(window.isVisible());
    VerifyControlsInside(window);
    init();
}

QTEST_MAIN(tst_MainWindowShowing)
#include "tst_MainWindowShowing.moc"
