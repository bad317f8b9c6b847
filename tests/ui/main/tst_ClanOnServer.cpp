// The bot in its clan on the fake chat server: the clan information after logon sets the tag
// and rank and brings the message of the day and the member list into the clan pane; requests
// get the server's answer; the server's notices change the rank, the pane and the list.
#include "channel/ClanList.h"
#include "channel/ClanPane.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "tests/ui/main/WindowOnServer.h"

#include <QTreeWidget>

using namespace fakes;

namespace {

struct ShownMember {
    QString text;
    int icon;
    ChatColor color;
    QString toolTip;
};

QColor ColourOf(ChatColor color) {
    const Rgb rgb = ToRgb(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QList<ClanMember> Members() {
    return {ClanList().begin(), ClanList().end()};
}

} // namespace

class tst_ClanOnServer : public QObject {
    Q_OBJECT
private slots:
    void clanRunsEndToEnd();

private:
    // Compares every pane item with the expected text, picture, colour and tooltip.
    void VerifyPane(const QList<ShownMember>& expected);

    WindowOnServer* bot_ = nullptr;
};

void tst_ClanOnServer::VerifyPane(const QList<ShownMember>& expected) {
    QTreeWidget* pane = bot_->window->lvClan;
    QCOMPARE(pane->topLevelItemCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QTreeWidgetItem* item = pane->topLevelItem(i);
        QCOMPARE(item->text(0), expected[i].text);
        QCOMPARE(item->icon(0).cacheKey(),
                 bot_->window->ClanIcons().Icon(expected[i].icon).cacheKey());
        QCOMPARE(item->foreground(0).color(), ColourOf(expected[i].color));
        QCOMPARE(item->toolTip(0), expected[i].toolTip);
    }
}

void tst_ClanOnServer::clanRunsEndToEnd() {
    WindowOnServer bot;
    bot_ = &bot;
    FakeClan clan;
    clan.tag = "QV";
    clan.rank = 3;
    clan.motd = "Welcome to QV";
    clan.members = {
        {"Quorvanel", 3, 1, "Op Quorvanel"}, {"Alice", 4, 0, ""}, {"Bob", 0, 1, "Clan QV"}};
    bot.server.SetClan("Quorvanel", clan);
    QVERIFY(bot.LogOn());

    QTRY_COMPARE(bot.window->lvClan->topLevelItemCount(), 3);
    QCOMPARE(BotClanTag, "QV");
    QCOMPARE(BotClanRank, 3);
    QVERIFY(bot.chat->Contains(ColorInfo, "You are the Shaman of Clan QV"));
    const QList<quint8> asked = bot.server.ReceivedIds();
    QVERIFY(asked.indexOf(0x7C) >= 0 && asked.indexOf(0x7C) < asked.indexOf(0x7D));
    QTRY_COMPARE(ClanMotd, "Welcome to QV");
    QCOMPARE(Members(), (QList<ClanMember>{{"Quorvanel", 3, 1}, {"Alice", 4, 0}, {"Bob", 0, 1}}));
    VerifyPane({{"Quorvanel", 3, ColorClanOnline, "Quorvanel is a Shaman."},
                {"Alice", 4, ColorClanOffline, "Alice is the Chieftain."},
                {"Bob", 1, ColorClanOnline, "Bob is a New Peon."}});

    bot.server.clanResults[0x77] = 9;
    Connection->Send0x77("Carol");
    QTRY_VERIFY(
        bot.chat->Contains(ColorError, "[BNET] Clan is full, cannot invite any more users!"));
    QCOMPARE(bot.server.LastReceived(0x77).body.mid(4), QByteArray("Carol\0", 6));

    bot.server.SendRankChange(3, 4, "Alice");
    QTRY_COMPARE(BotClanRank, 4);
    QVERIFY(bot.chat->Contains(
        ColorHighlight, "[BNET] Your clan rank was changed by Alice from Shaman to Chieftain."));

    bot.server.SendMemberStatus({"bob", 2, 0, ""});
    QTRY_COMPARE(bot.window->lvClan->topLevelItem(2)->toolTip(0), "bob is a Grunt.");
    VerifyPane({{"Quorvanel", 3, ColorClanOnline, "Quorvanel is a Shaman."},
                {"Alice", 4, ColorClanOffline, "Alice is the Chieftain."},
                {"Bob", 2, ColorClanOffline, "bob is a Grunt."}});
    QCOMPARE(Members()[2], (ClanMember{"Bob", 0, 1}));

    bot.server.SendMemberRemoved("ALICE");
    QTRY_COMPARE(bot.window->lvClan->topLevelItemCount(), 2);
    QCOMPARE(Members(), (QList<ClanMember>{{"Quorvanel", 3, 1}, {"Bob", 0, 1}}));

    bot.server.SendRemovedFromClan();
    QTRY_VERIFY(BotClanTag.isEmpty());
    QCOMPARE(BotClanRank, 0);
    QVERIFY(ClanMotd.isEmpty());
    QCOMPARE(ClanList().Count(), 0);
    QCOMPARE(bot.window->lvClan->topLevelItemCount(), 2); // until the next member list
    QVERIFY(bot.chat->Contains(ColorError, "You have been removed from the Clan!"));
}

QTEST_MAIN(tst_ClanOnServer)
#include "tst_ClanOnServer.moc"
