// The channel pane's items found by their keys: an item of a key that two items hold, the
// first in the pane's order answers, and removing it leaves the other.
#include "ui/main/ChannelPaneView.h"
#include "ui/main/ImageList.h"

#include <QApplication>
#include <QTest>

namespace {

PaneUser User(const QString& fullName, qint32 ping) {
    return {fullName, fullName, 1, 0, ping, std::nullopt};
}

QStringList Pings(const QTreeWidget& pane) {
    QStringList pings;
    for (int i = 0; i < pane.topLevelItemCount(); ++i)
        pings << pane.topLevelItem(i)->toolTip(1);
    return pings;
}

} // namespace

class tst_ChannelPaneView : public QObject {
    Q_OBJECT
private slots:
    void itemsFoundByExactKey();
    void keyHeldTwiceAnswersWithFirstItem();
};

void tst_ChannelPaneView::itemsFoundByExactKey() {
    const ImageList icons = MakeClientIcons();
    ChannelPaneView pane(nullptr, icons);
    pane.AddUser(User("Bob", 1), false);
    pane.AddUser(User("Amy", 2), true);
    QVERIFY(pane.HasUser("Bob"));
    QVERIFY(!pane.HasUser("bob")); // the key keeps the name's case
    pane.UpdateUser(User("Bob", 3));
    QCOMPARE(Pings(pane), (QStringList{"2", "3"}));
    pane.RemoveUser("Amy");
    pane.RemoveUser("Nobody");
    QCOMPARE(Pings(pane), QStringList{"3"});
    pane.ClearUsers();
    QVERIFY(!pane.HasUser("Bob"));
    pane.AddUser(User("Bob", 4), false);
    QCOMPARE(Pings(pane), QStringList{"4"});
}

void tst_ChannelPaneView::keyHeldTwiceAnswersWithFirstItem() {
    const ImageList icons = MakeClientIcons();
    ChannelPaneView pane(nullptr, icons);
    pane.AddUser(User("Bob", 1), false);
    pane.AddUser(User("Bob", 2), false);
    pane.AddUser(User("Bob", 3), true);
    pane.UpdateUser(User("Bob", 9));
    QCOMPARE(Pings(pane), (QStringList{"9", "1", "2"}));
    pane.RemoveUser("Bob");
    pane.UpdateUser(User("Bob", 8));
    QCOMPARE(Pings(pane), (QStringList{"8", "2"}));
    pane.RemoveUser("Bob");
    QVERIFY(pane.HasUser("Bob"));
    pane.RemoveUser("Bob");
    QVERIFY(!pane.HasUser("Bob"));
    QCOMPARE(pane.topLevelItemCount(), 0);
}

QTEST_MAIN(tst_ChannelPaneView)
#include "tst_ChannelPaneView.moc"
