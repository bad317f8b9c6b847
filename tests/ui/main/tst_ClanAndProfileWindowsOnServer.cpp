// The clan creator, the invitation windows and the bot profile editor used through the main
// window against the fake chat server: a tag checked and nine ticked candidates invited, an
// invitation accepted and another left to run out, and the bot's profile shown and saved.
// The window's own sockets stay unconnected here, so the test calls the openers that the
// menu items call once their guards have passed.
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "tests/support/WireBytes.h"
#include "tests/ui/main/WindowOnServer.h"
#include "ui/dialogs/frmClanCreator.h"
#include "ui/dialogs/frmEditUserProfile.h"
#include "ui/dialogs/frmShowInvite.h"
#include "ui/main/WindowHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace fakes;

namespace {

using testsupport::Le32;
using testsupport::Text;

QList<QByteArray> Candidates(int count) {
    QList<QByteArray> names;
    for (int i = 1; i <= count; ++i)
        names << "Peon" + QByteArray::number(i);
    return names;
}

} // namespace

class tst_ClanAndProfileWindowsOnServer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clanCreatorFoundsAClan();
    void invitationsAreAnswered();
    void invitationLeavesTheKeyboardWhereTheUserTypes();
    void botProfileIsShownAndSaved();

private:
    int Received(quint8 id) const { return bot_->server.ReceivedIds().count(id); }
    QList<frmShowInvite*> InvitationWindows() const {
        return bot_->window->findChildren<frmShowInvite*>();
    }

    std::unique_ptr<WindowOnServer> bot_;
};

void tst_ClanAndProfileWindowsOnServer::init() {
    frmClanCreator::AvailabilityTag.clear();
    bot_ = std::make_unique<WindowOnServer>();
    FakeClan clan;
    clan.candidates = Candidates(10);
    bot_->server.SetClan("Quorvanel", clan);
    QVERIFY(bot_->LogOn());
    Config->SetUserName("Quorvanel");
}

void tst_ClanAndProfileWindowsOnServer::cleanup() {
    bot_.reset();
}

void tst_ClanAndProfileWindowsOnServer::clanCreatorFoundsAClan() {
    Open(InstalledWindowHooks().openClanCreator);
    auto* creator = bot_->window->findChild<frmClanCreator*>("frmClanCreator");
    QVERIFY(creator && creator->isVisible());

    bot_->server.clanResults[0x70] = 1;
    creator->Text1->setText("AB");
    creator->Command1->click();
    QTRY_COMPARE(creator->Step1Result->text(), "Clan channel is already taken!");
    QVERIFY(!creator->ShowsStep2());
    QCOMPARE(bot_->server.LastReceived(0x70).body.mid(4), QByteArray("BA\0\0", 4));

    bot_->server.clanResults[0x70] = 0;
    creator->Command1->click();
    QTRY_VERIFY(creator->ShowsStep2());
    QCOMPARE(creator->Step1Result->text(), "Continue on to Step2!");
    QCOMPARE(creator->lvPotential->count(), 10);
    for (int i = 0; i < 9; ++i)
        creator->lvPotential->item(i)->setCheckState(Qt::Checked);

    creator->Text2->setText("Clan Ab");
    creator->Command2->click();
    QTRY_COMPARE(creator->Step2Result->text(), "Success, everyone accepted invitation!");
    QByteArray invited = Text("Clan Ab") + QByteArray("BA\0\0", 4) + QByteArray(1, 9);
    for (const QByteArray& name : Candidates(9))
        invited += Text(name);
    QCOMPARE(bot_->server.LastReceived(0x71).body.mid(4), invited);

    bot_->server.clanResults[0x71] = 5;
    creator->Command2->click();
    QTRY_COMPARE(creator->Step2Result->text(),
                 "Not available, not in channel or already in a clan!");
    QCOMPARE(creator->Step2List->text(), "Peon1");

    // Opened again, the open window comes forward instead of another.
    Open(InstalledWindowHooks().openClanCreator);
    QCOMPARE(bot_->window->findChildren<frmClanCreator*>().size(), 1);
}

void tst_ClanAndProfileWindowsOnServer::invitationsAreAnswered() {
    bot_->server.SendInvitation(false, "AB", "Clan Ab", "Bob");
    QTRY_COMPARE(InvitationWindows().size(), 1);
    frmShowInvite* accepted = InvitationWindows()[0];
    accepted->tmrKill->stop();
    QCOMPARE(accepted->ClanName->text(), "Clan AB");
    QCOMPARE(accepted->ClanInviter->text(), "by Bob");
    accepted->Command1->click();
    QTRY_COMPARE(Received(0x79), 1);
    QCOMPARE(bot_->server.LastReceived(0x79).body.mid(4),
             QByteArray("BA\0\0", 4) + Text("Bob") + QByteArray(1, 6));

    bot_->server.SendInvitation(false, "XYZ", "Clan Xyz", "Cy");
    QTRY_COMPARE(InvitationWindows().size(), 2);
    frmShowInvite* ignored = InvitationWindows().value(1);
    QVERIFY(ignored != accepted);
    ignored->tmrKill->stop();
    for (int tick = 1; tick < 39; ++tick)
        ignored->tmrKill_Timer();
    QVERIFY(ignored->isVisible());
    QCOMPARE(Received(0x79), 1);
    ignored->tmrKill_Timer();
    QVERIFY(!ignored->isVisible());
    QTRY_COMPARE(Received(0x79), 2);
    QCOMPARE(bot_->server.LastReceived(0x79).body.mid(4),
             QByteArray("ZYX\0", 4) + Text("Cy") + QByteArray(1, 4));
    QTRY_COMPARE(InvitationWindows().size(), 1);
}

// An invitation that arrives while the user types in the send box shows without taking the
// keyboard: the line goes out whole on Enter, and only a choice in its window answers it.
void tst_ClanAndProfileWindowsOnServer::invitationLeavesTheKeyboardWhereTheUserTypes() {
    frmMain& window = *bot_->window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.cmbSend->setFocus();
    QWidget* sendBox = QApplication::focusWidget();
    QCOMPARE(sendBox->window(), &window);
    QTest::keyClicks(sendBox, "hello ");

    bot_->server.SendInvitation(false, "AB", "Clan Ab", "Bob");
    QTRY_COMPARE(InvitationWindows().size(), 1);
    QVERIFY(InvitationWindows()[0]->isVisible());
    QCOMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), sendBox);

    QTest::keyClicks(QApplication::focusWidget(), "there");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(bot_->ServerReceives("hello there"));
    QCOMPARE(Received(0x79), 0);
}

void tst_ClanAndProfileWindowsOnServer::botProfileIsShownAndSaved() {
    bot_->server.SetUserData("Quorvanel", "profile\\sex", "male");
    bot_->server.SetUserData("Quorvanel", "profile\\location", "Northrend");
    bot_->server.SetUserData("Quorvanel", "profile\\description", "Says hello");
    // The bot's own account data, asked for at chat entry, is in first.
    QTRY_VERIFY(bot_->chat->Contains(ColorStatus, "Received Read Account Data"));
    const int asked = Received(0x26);
    Open(InstalledWindowHooks().openBotProfileEditor);
    auto* editor = bot_->window->findChild<frmEditUserProfile*>("frmEditUserProfile");
    QVERIFY(editor && editor->isVisible());
    QVERIFY(editor->pWait->isVisible());
    QTRY_COMPARE(editor->txtSex->toPlainText(), "male");
    QCOMPARE(Received(0x26), asked + 1);
    QCOMPARE(bot_->server.LastReceived(0x26).body.mid(4, 4), Le32(4)); // the four profile keys
    QCOMPARE(bot_->server.LastReceived(0x26).body.mid(12, 10), Text("Quorvanel"));
    QVERIFY(!editor->pWait->isVisible());
    QCOMPARE(editor->txtLocation->toPlainText(), "Northrend");
    QCOMPARE(editor->txtDescription->toPlainText(), "Says hello");
    QVERIFY(!bot_->chat->Contains(ColorHighlight, "Profile for: Quorvanel"));

    editor->txtLocation->setPlainText("Outland");
    editor->cmdSave->click();
    QTRY_COMPARE(Received(0x27), 1);
    QCOMPARE(bot_->server.LastReceived(0x27).body,
             Le32(1) + Le32(3) + Text("Quorvanel") + Text("profile\\sex") +
                 Text("profile\\location") + Text("profile\\description") + Text("male") +
                 Text("Outland") + Text("Says hello"));

    // The editor closed, a reply for the bot's own account is dropped; one for another user
    // is printed, and after it the first has arrived too.
    QPointer<frmEditUserProfile> closed = editor;
    editor->close();
    InstalledWindowHooks().requestProfile("Quorvanel");
    InstalledWindowHooks().requestProfile("Other");
    QTRY_VERIFY(bot_->chat->Contains(ColorHighlight, "Profile for: Other"));
    QTRY_VERIFY(closed.isNull());
    QVERIFY(!bot_->chat->Contains(ColorHighlight, "Profile for: Quorvanel"));
    QVERIFY(!bot_->window->findChild<frmEditUserProfile*>());
}

QTEST_MAIN(tst_ClanAndProfileWindowsOnServer)
#include "tst_ClanAndProfileWindowsOnServer.moc"
