// The main window's panes against the fake chat server: users listed in their rank colours,
// "Add as" and "Database > Remove" recolouring at once, the pop-up menu's Ban and Profile and the
// search's "- Kick them" acting on the listed users through the paced queue.
#include "channel/OutgoingQueue.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "core/BotState.h"
#include "core/clsSettings.h"
#include "tests/ui/main/WindowOnServer.h"
#include "ui/main/ChannelPopupMenu.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace fakes;

namespace {

// Colour packs red into the low byte, then green, then blue, so 0x00FFFF is full red plus full
// green with no blue.
constexpr ChatColor Yellow = 0x00FFFF;

// The full name is matched against the tooltip of column 0. Returns null when nobody matches, and
// Colour dereferences the result without checking, so it needs a listed user.
QTreeWidgetItem* Item(const frmMain& window, const QString& fullName) {
    const QTreeWidget* pane = window.lvUsers;
    for (int i = 0; i < pane->topLevelItemCount(); ++i)
        if (pane->topLevelItem(i)->toolTip(0) == fullName)
            return pane->topLevelItem(i);
    return nullptr;
}

// Packs the item's text colour the same way the ChatColor constants are written. For example,
// QColor(255, 255, 0) gives 0xFF | 0xFF00 = 0x00FFFF, which is Yellow.
ChatColor Colour(const frmMain& window, const QString& fullName) {
    const QColor c = Item(window, fullName)->foreground(0).color();
    return ChatColor(c.red()) | ChatColor(c.green()) << 8 | ChatColor(c.blue()) << 16;
}

} // namespace

class tst_PanesOnServer : public QObject {
    Q_OBJECT
private slots:
    void paneMenusAndSearchActOnTheChannel();
};

// The rank file defines Banned and a yellow Admin. Loading it, clearing the database and resetting
// the queue all happen before log-on, so Alice is the only entry and the pacing starts fresh.
void tst_PanesOnServer::paneMenusAndSearchActOnTheChannel() {
    WindowOnServer bot;
    QFile rankFile(bot.home.Path() + "/Database Config.ini");
    QVERIFY(rankFile.open(QIODevice::WriteOnly));
    rankFile.write(
        "{\nRank=Banned\nBanned=Y\nBanMessage=Go away\n}\n{\nRank=Admin\nColor=YELLOW\n}\n");
    rankFile.close();
    QVERIFY(LoadDatabaseConfig(bot.home.Path()));
    ClearDatabase();
    ResetQueueState();
    QVERIFY(AddDatabaseUser({"Alice", "", "test", "Admin"}));
    Settings->SetJoinLeave(true);
    Settings->SetListVisible(true);
    QVERIFY(bot.LogOn());
    FakeChatServer& server = bot.server;
    frmMain& window = *bot.window;
    window.lvUsers->PopupMenu().SetAddAsCaptions(AddAsMenuCaptions());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The first event carries flags 0x02 and the other three carry 0. QTRY waits until all four
    // have come through the connection and the bot's own flags read 0x02.
    server.SendChatEvent(1, 0x02, 32, "Quorvanel", server.statstring);
    for (const QByteArray name : {"Alice", "Bob", "Carl"})
        server.SendChatEvent(1, 0, 50, name, "RATS 0 0 0");
    QTRY_COMPARE(window.lvUsers->topLevelItemCount(), 4);
    QTRY_COMPARE(BotFlags, 0x02);
    QCOMPARE(Colour(window, "Alice"), Yellow);
    QCOMPARE(Colour(window, "Bob"), ColorNoRank);

    // Plain QCOMPARE, with no wait, shows that "Add as" and "Remove" recolour the item within the
    // trigger itself.
    window.lvUsers->setCurrentItem(Item(window, "Bob"));
    for (QAction* item : window.findChildren<QAction*>("mnuAddAs"))
        if (item->text() == "Add as Admin")
            item->trigger();
    QCOMPARE(Colour(window, "Bob"), Yellow);
    window.lvUsers->setCurrentItem(Item(window, "Alice"));
    window.findChild<QAction*>("mnuRclickRemoveDB")->trigger();
    QCOMPARE(Colour(window, "Alice"), ColorNoRank);
    QVERIFY(bot.chat->Contains(ColorSuccess, "Removed Alice from the database."));

    // Right-click the user, then the menu's Ban.
    const QPoint carl = window.lvUsers->visualItemRect(Item(window, "Carl")).center();
    // Right-clicking the middle of Carl's row opens the menu. Its default action is Ban, and the
    // menu is closed so that it does not stay open for the rest of the test.
    QTest::mouseClick(window.lvUsers->viewport(), Qt::RightButton, {}, carl);
    QVERIFY(window.lvUsers->PopupMenu().isVisible());
    window.lvUsers->PopupMenu().defaultAction()->trigger();
    window.lvUsers->PopupMenu().close();
    QVERIFY(bot.ServerReceives("/ban Carl "));

    // "Profile" asks the server for the selected user's profile and prints the answer.
    window.lvUsers->setCurrentItem(Item(window, "Bob"));
    window.findChild<QAction*>("mnuProfile")->trigger();
    QTRY_VERIFY(bot.chat->Contains(ColorHighlight, "Profile for: Bob"));

    // "*" matches all four users, the bot included. The label reports 4 kicked, yet only three
    // "/kick" lines reach the server.
    window.txtSearch->setText("*");
    QCOMPARE(window.lvSearch->topLevelItemCount(), 4);
    QTest::mouseClick(window.lblKickUsers, Qt::LeftButton);
    QVERIFY(bot.chat->Contains(ColorInfo, "Kicked 4 users."));
    QVERIFY(bot.ServerReceives("/kick Carl "));
    QList<QByteArray> kicks;
    // Collected in the order the server got them, so the comparison also checks that the queue
    // keeps the order of the list.
    for (const QByteArray& line : server.ChatLines())
        if (line.startsWith("/kick "))
            kicks << line;
    // The bot, an operator itself, is never kicked.
    QCOMPARE(kicks, (QList<QByteArray>{"/kick Alice ", "/kick Bob ", "/kick Carl "}));
}

QTEST_MAIN(tst_PanesOnServer)
#include "tst_PanesOnServer.moc"
