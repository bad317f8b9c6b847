// The main window's clan creator and bot profile editor without a connection: one window of
// each at a time, requests dropped while there is no connection, and a reply that arrives
// after its window was closed dropped without a window.
#include "connection/ClanEvents.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/frmClanCreator.h"
#include "ui/dialogs/frmEditUserProfile.h"
#include "ui/dialogs/frmShowInvite.h"
#include "ui/main/ClanAndProfileWindows.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class tst_ClanAndProfileWindows : public QObject {
    Q_OBJECT
private slots:
    void lateRepliesFindNoWindow();
};

void tst_ClanAndProfileWindows::lateRepliesFindNoWindow() {
    testsupport::FreshHome home;
    QWidget owner;
    ClanAndProfileWindows windows(owner);

    windows.OpenClanCreator();
    windows.OpenClanCreator();
    QCOMPARE(owner.findChildren<frmClanCreator*>().size(), 1);
    QPointer<frmClanCreator> creator = owner.findChild<frmClanCreator*>();
    creator->Text1->setText("QV");
    creator->Command1->click(); // no connection: nothing is sent
    windows.ShowClanAvailability({true, "Continue on to Step2!", {"Amy"}});
    QVERIFY(creator->ShowsStep2());

    windows.OpenBotProfileEditor();
    QPointer<frmEditUserProfile> editor = owner.findChild<frmEditUserProfile*>();
    QVERIFY(editor && editor->isVisible());

    creator->close();
    editor->close();
    windows.ShowClanAvailability({true, "Continue on to Step2!", {"Bob"}});
    windows.ShowClanInvitations({true, "Success, everyone accepted invitation!", {}});
    windows.ShowBotProfile("male", "Here", "Late");
    QTRY_VERIFY(creator.isNull() && editor.isNull());
    windows.ShowClanAvailability({true, "Continue on to Step2!", {"Cy"}});
    windows.ShowBotProfile("male", "Here", "Later");
    QVERIFY(!owner.findChild<frmClanCreator*>());
    QVERIFY(!owner.findChild<frmEditUserProfile*>());

    // Opened again: step 1 with no candidates, and the editor waits for its own reply.
    windows.OpenClanCreator();
    creator = owner.findChild<frmClanCreator*>();
    QVERIFY(!creator->ShowsStep2());
    QCOMPARE(creator->lvPotential->count(), 0);
    windows.OpenBotProfileEditor();
    editor = owner.findChild<frmEditUserProfile*>();
    QVERIFY(editor->txtDescription->toPlainText().isEmpty());
    QVERIFY(!editor->ProfileArrived());

    windows.ShowClanInvitation({2, "AB", "Clan Ab", "Bob"});
    QCOMPARE(owner.findChildren<frmShowInvite*>().size(), 1);
}

QTEST_MAIN(tst_ClanAndProfileWindows)
#include "tst_ClanAndProfileWindows.moc"
