// How the main window comes back into sight: after the minimise and restore of start-up and of
// "Optimize Memory Usage", also under a window manager that carries the minimise out late.
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "tests/support/TestSupport.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <QWindowStateChangeEvent>

using namespace testsupport;

namespace {

// Stands in for a window manager that handles a minimise only once the restore that follows it
// has been asked for: the restore was asked while the window was still shown, so it is lost,
// and what the window hears is the minimise alone.
class LateMinimisingManager : public QObject {
public:
    explicit LateMinimisingManager(QWindow& window) : window_(window) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange || !event->spontaneous())
            return false;
        if (window_.windowStates() & Qt::WindowMinimized) {
            minimised_ = true;
            return false;
        }
        // The report of the lost restore, coming after the minimise, never reaches the window.
        return minimised_ && !std::exchange(restoreDropped_, true);
    }

private:
    QWindow& window_;
    bool minimised_ = false;
    bool restoreDropped_ = false;
};

// Lets the window system's reports and the posted events run.
void Settle() {
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

class tst_MainWindowShowing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void endsShownNormalAndActive_data();
    void endsShownNormalAndActive();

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
    QTest::addColumn<bool>("lateManager");
    QTest::newRow("start-up") << false << false;
    QTest::newRow("start-up, late window manager") << false << true;
    QTest::newRow("Optimize Memory Usage") << true << false;
    QTest::newRow("Optimize Memory Usage, late window manager") << true << true;
}

void tst_MainWindowShowing::endsShownNormalAndActive() {
    QFETCH(bool, byMenu);
    QFETCH(bool, lateManager);
    ScriptedPrompts prompts;
    frmMain window;
    ChatRecorder chat;
    window.winId(); // the platform window, for the manager to watch
    std::unique_ptr<LateMinimisingManager> manager;
    if (lateManager)
        manager = std::make_unique<LateMinimisingManager>(*window.windowHandle());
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

    // A minimise the user asks for later stays.
    window.windowHandle()->setWindowStates(Qt::WindowMinimized);
    Settle();
    QVERIFY(window.isMinimized());
}

QTEST_MAIN(tst_MainWindowShowing)
#include "tst_MainWindowShowing.moc"
