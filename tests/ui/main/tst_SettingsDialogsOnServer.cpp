// The settings dialogs used as an operator uses them, against the fake servers: a profile made
// with "+" in the configuration editor, filled, saved and loaded logs on and joins; ticking
// "Enable Channel Lockdown" bans the channel's users; a queue profile's first base delay, saved
// and put to use, paces the next two lines.
#include "channel/OutgoingQueue.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeLogon.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/frmEditConfig.h"
#include "ui/dialogs/frmEditModeration.h"
#include "ui/dialogs/frmEditQueueProfiles.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace fakes;
using namespace testsupport;

namespace {

// Triggers the item and works the modal dialog it opens.
template <typename Dialog>
bool WorkModalDialog(const char* item, const std::function<void(Dialog&)>& work) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            seen = true;
            work(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    MenuItem(item)->trigger();
    return seen;
}

} // namespace

class tst_SettingsDialogsOnServer : public QObject {
    Q_OBJECT
private slots:
    void operatorSetsUpTheBotThroughTheDialogs();

private:
    // Pumps the queue a queue delay at a time until the server has the line.
    bool ServerReceives(const QByteArray& line);

    std::unique_ptr<frmMain> window_;
    ScopedClock* clock_ = nullptr;
    FakeChatServer* server_ = nullptr;
};

bool tst_SettingsDialogsOnServer::ServerReceives(const QByteArray& line) {
    return QTest::qWaitFor(
        [&] {
            clock_->Advance(10000);
            window_->tmrQueue_Timer();
            return server_->ChatLines().contains(line);
        },
        5000);
}

void tst_SettingsDialogsOnServer::operatorSetsUpTheBotThroughTheDialogs() {
    FreshHome home;
    ScopedClock clock;
    clock_ = &clock;
    ScriptedPrompts prompts;
    ResetMenuItems();
    ResetQueueState();
    CreateGlobalInstances();

    FakeChatServer server;
    server_ = &server;
    FakeBnlsServer bnls;
    const QString address = TestAddress(1);
    QVERIFY(ListenForLogon(server, bnls, address));
    AcceptTestAccount(server);
    server.expectedVersion = bnls.version;
    server.expectedChecksum = bnls.checksum;

    window_ = std::make_unique<frmMain>();
    // The test drives the window's timers itself, with its own clock.
    for (QTimer* timer :
         {window_->tmrAlive, window_->tmrIdleProtect, window_->tmrQueue, window_->tmrUpdate})
        timer->stop();
    ChatRecorder chat;

    // Ctrl+O, "+", the fake servers' values, Save, Load.
    MenuItem("mnuConfiguration")->trigger();
    auto* editor = window_->findChild<frmEditConfig*>();
    QVERIFY(editor);
    QCOMPARE(editor->HeightTwips(), 1410);
    prompts.inputs = {QString("Bot")};
    editor->Command1->click();
    QCOMPARE(editor->cboProfiles->currentText(), QString("Bot"));
    editor->txtUsername->setText("Quorvanel");
    editor->txtPassword->setText("Secret");
    editor->txtServer->setText(address);
    editor->txtBNLS->setText(address);
    editor->cboProduct->setCurrentText("WarCraft III");
    editor->txtVerbyte->setText("1C");
    editor->txtCdkey->setText("1234567890123");
    editor->txtChannel->setText("Op Quorvanel");
    editor->cmdSave->click();
    editor->Command3->click();
    QCOMPARE(Config->Profile(), QString("Bot"));
    QCOMPARE(window_->windowTitle(), QString("Quorvanel  -- Profile: Bot"));
    QVERIFY(prompts.calls.size() == 1); // the name's input box only
    // A loaded profile hashes locally unless told otherwise, and the fake servers expect BNLS;
    // the operator unticks "Use Local Hashing (D2/W3 only)", whose click is the menu bar's.
    Settings->SetLocalHashing(false);

    // F2: the bot logs on and joins its channel.
    MenuItem("mnuConnect")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(server.channelJoined, QByteArray("Op Quorvanel"), 5000);
    QTRY_VERIFY(chat.Contains(ColorHighlight, "Joined Channel: Op Quorvanel"));

    // With the bot an operator, lockdown ticked in the dialog bans who is there.
    server.SendChatEvent(1, 0x02, 32, "Quorvanel", server.statstring);
    server.SendChatEvent(1, 0, 50, "Visitor", "RATS 0 0 0");
    QTRY_COMPARE(BotFlags, 0x02);
    QTRY_COMPARE(window_->lvUsers->topLevelItemCount(), 2);
    QVERIFY(WorkModalDialog<frmEditModeration>("mnuProtectEnabled", [](frmEditModeration& d) {
        QCOMPARE(d.cboOption->currentText(), QString("Channel Lockdown"));
        d.findChild<QCheckBox*>("chkChannelLock")->setChecked(true);
        d.cmdSave->click();
    }));
    QVERIFY(Settings->LockDown());
    QVERIFY(ServerReceives("/ban Visitor LockDown"));
    QTRY_VERIFY(Queue().OutgoingQueue.isEmpty());

    // A queue profile with a slow first base delay, saved and put to use.
    QVERIFY(WorkModalDialog<frmEditQueueProfiles>("mnuEditQueueIntervals",
                                                  [&](frmEditQueueProfiles& q) {
                                                      prompts.inputs = {QString("Slow")};
                                                      q.Command1->click();
                                                      q.cboProfiles->setCurrentText("Slow");
                                                      q.txtBase1->setText("5000");
                                                      q.Command3->click();
                                                      q.Command4->click();
                                                  }));
    QCOMPARE(Config->QProfile(), QString("Slow"));
    QVERIFY(chat.Contains(ColorInfo, "Using Queue Profile: Slow"));

    clock.Advance(60000);
    AddToQueue("first line"); // 10 characters: 5000 + 40 * 10 ms after it goes the next
    AddToQueue("second line");
    window_->tmrQueue_Timer();
    QCOMPARE(Queue().OutgoingQueue, QStringList{"second line"});
    QTRY_VERIFY(server_->ChatLines().contains("first line"));
    clock.Advance(5400);
    window_->tmrQueue_Timer();
    QCOMPARE(Queue().OutgoingQueue, QStringList{"second line"});
    clock.Advance(1);
    window_->tmrQueue_Timer();
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    QTRY_VERIFY(server_->ChatLines().contains("second line"));

    window_.reset();
    ResetGlobalInstances();
}

QTEST_MAIN(tst_SettingsDialogsOnServer)
#include "tst_SettingsDialogsOnServer.moc"
