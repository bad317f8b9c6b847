// The list editors and the banned-users viewer opened from the main window's menu, with the
// bot in a channel of the fake chat server: a rank given in the database editor lets its user
// command the bot and taking the entry out silences him; a phrase added in the phrase-ban
// editor bans the next user who says it; the banned-users viewer follows the server's ban line
// and its Unban reaches the server.
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/MenuItems.h"
#include "core/clsConfig.h"
#include "core/clsSettings.h"
#include "tests/ui/main/WindowOnServer.h"
#include "ui/dialogs/frmEditDatabase.h"
#include "ui/dialogs/frmEditPhrasebans.h"
#include "ui/dialogs/frmViewBanned.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace fakes;

class tst_ListDialogsOnServer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void databaseEditorGivesAndTakesCommands();
    void phraseBanEditorBansTheNextSpeaker();
    void bannedUsersViewerFollowsTheServer();

private:
    bool WhisperShown(const QString& text) const;
    void PumpQueue(int ticks);
    template <typename Dialog> Dialog* Open(const char* item);

    std::unique_ptr<WindowOnServer> bot_;
};

void tst_ListDialogsOnServer::init() {
    bot_ = std::make_unique<WindowOnServer>();
    QFile rankFile(bot_->home.Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write("{\nRank=Boss\nFriend=Y\nCommands=ban\n}\n{\nRank=Nobody\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(bot_->home.Path()));
    ClearDatabase();
    Config->SetProfile("Test");
    QVERIFY(bot_->LogOn());
    bot_->server.SendChatEvent(1, 0x02, 32, "Quorvanel", bot_->server.statstring);
    QTRY_COMPARE(BotFlags, 0x02);
}

void tst_ListDialogsOnServer::cleanup() {
    bot_.reset();
}

bool tst_ListDialogsOnServer::WhisperShown(const QString& text) const {
    for (const QString& line : bot_->chat->Texts())
        if (line.endsWith("<From: Boss> " + text))
            return true;
    return false;
}

void tst_ListDialogsOnServer::PumpQueue(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        bot_->clock.Advance(10000);
        bot_->window->tmrQueue_Timer();
    }
}

template <typename Dialog> Dialog* tst_ListDialogsOnServer::Open(const char* item) {
    MenuItem(item)->trigger();
    return bot_->window->findChild<Dialog*>();
}

void tst_ListDialogsOnServer::databaseEditorGivesAndTakesCommands() {
    auto* editor = Open<frmEditDatabase>("mnuDatabase");
    QVERIFY(editor && editor->isVisible());
    // A second opening brings the one window forward.
    MenuItem("mnuDatabase")->trigger();
    QCOMPARE(bot_->window->findChildren<frmEditDatabase*>().size(), 1);

    // Before the entry the bot only shows the whisper.
    bot_->server.SendChatEvent(4, 0, 60, "Boss", ".ban Villain first");
    QTRY_VERIFY(WhisperShown(".ban Villain first"));
    PumpQueue(5);
    QVERIFY(bot_->server.ChatLines().isEmpty());

    editor->txtUsername->setText("Boss");
    editor->cboRank->setCurrentText("Boss");
    editor->Command1_Click();
    bot_->server.SendChatEvent(4, 0, 60, "Boss", ".ban Villain go away");
    QVERIFY(bot_->ServerReceives("/ban Villain go away"));

    editor->Command2_Click();
    QCOMPARE(editor->lvDatabase->topLevelItemCount(), 0);
    bot_->server.SendChatEvent(4, 0, 60, "Boss", ".ban Other again");
    QTRY_VERIFY(WhisperShown(".ban Other again"));
    PumpQueue(5);
    QCOMPARE(bot_->server.ChatLines(), QList<QByteArray>{"/ban Villain go away"});
}

void tst_ListDialogsOnServer::phraseBanEditorBansTheNextSpeaker() {
    Settings->SetPhraseBanning(true);
    auto* editor = Open<frmEditPhrasebans>("mnuEditPhraseBans");
    QVERIFY(editor && editor->isVisible());
    editor->txtPhrase->setText("*cheap gold*");
    editor->cmdAdd_Click();
    QCOMPARE(editor->lvPhrases->topLevelItemCount(), 1);
    bot_->server.SendChatEvent(5, 0, 60, "Seller", "Buy CHEAP GOLD here");
    QVERIFY(bot_->ServerReceives("/ban Seller PhraseBan"));
}

void tst_ListDialogsOnServer::bannedUsersViewerFollowsTheServer() {
    auto* viewer = Open<frmViewBanned>("mnuViewBanned");
    QVERIFY(viewer && viewer->isVisible());
    viewer->Check1->setChecked(true);
    bot_->server.SendChatEvent(0x12, 0, 0, "", "Villain was banned by Quorvanel (go away).");
    QTRY_COMPARE(viewer->lvBan->topLevelItemCount(), 1);
    QCOMPARE(viewer->lvBan->topLevelItem(0)->text(0), QString("Villain"));
    QCOMPARE(viewer->lvBan->topLevelItem(0)->text(3), QString("go away"));
    viewer->cmdUnban_Click();
    QVERIFY(bot_->ServerReceives("/unban Villain"));
}

QTEST_MAIN(tst_ListDialogsOnServer)
#include "tst_ListDialogsOnServer.moc"
