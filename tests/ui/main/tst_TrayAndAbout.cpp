// "Minimize to Tray" and "Restore" with and without a tray on the desktop, the tray menu, and
// the About box with and without its change log.
#include "connection/modBNCSutil.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/main/FakeTrayIcon.h"
#include "ui/main/MainLayout.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmTray.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace testsupport;

namespace {

// Writes "close" into the log when the watched window is closed.
class CloseLogger : public QObject {
public:
    explicit CloseLogger(QStringList& log) : log_(log) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close)
            log_ << "close";
        return false;
    }

private:
    QStringList& log_;
};

} // namespace

class tst_TrayAndAbout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void minimizeToTrayAndBack_data();
    void minimizeToTrayAndBack();
    void withoutTrayTheWindowStaysInSight();
    void aboutShowsVersionsAndChangeLog();
    void aboutWithoutChangeLog();
    void aboutItemOpensTheBoxModal();
    // Last: closing the main window ends the application's event loops for good.
    void trayMenuAndExit();

private:
    std::unique_ptr<FreshHome> home_;
};

void tst_TrayAndAbout::init() {
    home_ = std::make_unique<FreshHome>();
    ResetMenuItems();
    CreateGlobalInstances();
}

void tst_TrayAndAbout::cleanup() {
    ResetGlobalInstances();
    home_.reset();
}

void tst_TrayAndAbout::minimizeToTrayAndBack_data() {
    QTest::addColumn<bool>("byCommand"); // "/tray" typed in the send box, else the menu item
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("Restore item") << false << false;
    QTest::newRow("double-click on the icon") << false << true;
    QTest::newRow("tray command, Restore item") << true << false;
}

void tst_TrayAndAbout::minimizeToTrayAndBack() {
    QFETCH(bool, byCommand);
    QFETCH(bool, byDoubleClick);
    FakeTrayIcon tray;
    frmMain window;
    window.show();
    if (byCommand) {
        window.cmbSend->setEditText("/tray");
        window.SendBoxEnter();
    } else {
        MenuItem("mnuMinimize")->trigger();
    }
    QVERIFY(tray.shown);
    QCOMPARE(tray.tip, QString("Quorvanel"));
    QVERIFY(!tray.picture.isNull());
    // The menu item hides the window; the command only minimises it.
    QVERIFY(byCommand ? window.isMinimized() : !window.isVisible());
    QVERIFY(!window.Tray().isVisible()); // the tray window is never shown

    // A second send adds nothing new.
    window.Tray().SendToTray();
    QCOMPARE(tray.log, QStringList{"add"});

    if (byDoubleClick)
        tray.doubleClicked();
    else
        tray.menu->findChild<QAction*>("mnuRestore")->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QCOMPARE(tray.log, (QStringList{"add", "remove"}));
}

void tst_TrayAndAbout::withoutTrayTheWindowStaysInSight() {
    FakeTrayIcon tray;
    tray.available = false;
    frmMain window;
    ChatRecorder chat;
    window.show();
    MenuItem("mnuMinimize")->trigger();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    // The operator learns why nothing happened.
    QCOMPARE(chat.lines, (QList<ChatLine>{{{ColorInfo, "Bot is unable to be minimized to tray "
                                                       "right now: this desktop has no "
                                                       "notification area to hold its icon."}}}));

    window.showMinimized();
    QVERIFY(!window.Tray().SendToTray());
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized()); // brought back to normal, since no icon could
    QVERIFY(tray.log.isEmpty());
}

void tst_TrayAndAbout::trayMenuAndExit() {
    FakeTrayIcon tray;
    frmMain window;
    window.show();
    CloseLogger closes(tray.log);
    window.installEventFilter(&closes);
    window.mnuMinimize_Click();
    QCOMPARE(window.Tray().windowTitle(), QString("Tray"));
    QCOMPARE(tray.menu->title(), QString("Tray"));
    const QList<QAction*> items = tray.menu->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QString("Restore"));
    QVERIFY(items[0]->font().bold());
    QCOMPARE(tray.menu->defaultAction(), items[0]);
    QCOMPARE(items[1]->text(), QString("Exit"));

    items[1]->trigger();
    // The icon goes before the window closes, so no dead icon stays behind.
    QCOMPARE(tray.log, (QStringList{"add", "remove", "close"}));
    QVERIFY(!window.isVisible());
}

void tst_TrayAndAbout::aboutShowsVersionsAndChangeLog() {
    // The build puts the shipped change log beside the tests, as beside the program.
    QFile shipped(QCoreApplication::applicationDirPath() + "/Changes.txt");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QString changeLog = QString::fromUtf8(shipped.readAll());
    QVERIFY(changeLog.contains("Minimize to Tray"));

    frmAbout about;
    QCOMPARE(about.windowTitle(), QString("About Quorvanel"));
    QCOMPARE(about.lblVersion->text(), QString("Version: 0.08.0543"));
    QVERIFY(about.lblVersion->font().bold());
    QVERIFY(!GetHashLibraryVersionString().isEmpty());
    QCOMPARE(about.lblBNCSutil->text(),
             "BNCSutil Library (bncsutil.dll) v" + GetHashLibraryVersionString());
    // Right-aligned at the top right, ending within the rule below it whatever the face.
    QVERIFY(about.lblBNCSutil->geometry().right() < TwipsToPixels(8760));
    QVERIFY(about.lblBNCSutil->x() > about.lblVersion->x());
    QCOMPARE(about.rtbChanges->toPlainText(), changeLog);
    QVERIFY(about.rtbChanges->isReadOnly());
    QCOMPARE(about.minimumSize(), about.maximumSize()); // not resizable
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void tst_TrayAndAbout::aboutWithoutChangeLog() {
    QTemporaryDir empty;
    frmAbout about(nullptr, empty.path());
    QCOMPARE(about.rtbChanges->toPlainText(), QString("Changes.txt does not exist!"));
    QCOMPARE(about.lblVersion->text(), QString("Version: 0.08.0543"));
}

void tst_TrayAndAbout::aboutItemOpensTheBoxModal() {
    frmMain window;
    window.show();
    QString opened;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        opened = box->objectName() + (box->parentWidget() == &window ? " over frmMain" : "");
        box->close();
    });
    MenuItem("mnuAbout")->trigger();
    QCOMPARE(opened, QString("frmAbout over frmMain"));
    QCOMPARE(MenuItem("mnuAbout")->shortcut(), QKeySequence(Qt::Key_F1));
}

QTEST_MAIN(tst_TrayAndAbout)
#include "tst_TrayAndAbout.moc"
