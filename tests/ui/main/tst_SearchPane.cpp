// The channel search: which users a pattern lists, the panels shown, the channel pane given
// back, and the four actions over the results with their count lines.
#include "tests/ui/main/PaneFixture.h"
#include "ui/dialogs/Twips.h"
#include "ui/main/SearchPane.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;

namespace {

// Collects the first column's text of each top-level row, in row order, so a test can compare the
// whole result list with one expected name list.
QStringList Results(const QTreeWidget* pane) {
    QStringList names;
    for (int i = 0; i < pane->topLevelItemCount(); ++i)
        names << pane->topLevelItem(i)->text(0);
    return names;
}

} // namespace

class tst_SearchPane : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsTheUsersThePatternFits_data();
    void listsTheUsersThePatternFits();
    void resultsCarryIconsAndPingAndFirstIsSelected();
    void emptyBoxGivesTheChannelPaneBackWhenSwitchedOn();
    void panelLabelsTakeTheSizesOfTheirTexts_data();
    void panelLabelsTakeTheSizesOfTheirTexts();
    void keysAndClicksSearchAgain();
    void resultsReachTheViewAsOneBlock();
    void actionsOverTheResults_data();
    void actionsOverTheResults();

private:
    // Rebuilt by init for each test function and dropped by cleanup, so no listed user, pattern or
    // pane state carries over from one test to the next.
    std::unique_ptr<PaneFixture> f_;
};

void tst_SearchPane::init() {
    f_ = std::make_unique<PaneFixture>();
    f_->window->show();
    // Five users in this order; the data rows rely on it, e.g. "*" must list all five in exactly
    // this order, and "Alice" beside "alfred" checks that case is ignored.
    f_->List({"Alice", "alfred", "Bob", "Ann*Carl", "Dave"});
    // The channel pane starts switched on, so clearing the box should show lvUsers again;
    // emptyBoxGivesTheChannelPaneBackWhenSwitchedOn switches it off later to check the other case.
    Settings->SetListVisible(true);
}

void tst_SearchPane::cleanup() {
    f_.reset();
}

void tst_SearchPane::listsTheUsersThePatternFits_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("everyone") << "*" << QStringList{"Alice", "alfred", "Bob", "Ann*Carl", "Dave"};
    QTest::newRow("prefix, case aside") << "al*" << QStringList{"Alice", "alfred"};
    QTest::newRow("one character") << "?ob" << QStringList{"Bob"};
    QTest::newRow("exact name only") << "bob" << QStringList{"Bob"};
    // Without a wildcard the pattern must fit the whole name, so "Ali" lists nobody although
    // "Alice" begins with it.
    QTest::newRow("no wildcard, part of a name") << "Ali" << QStringList{};
    // The "*" inside "Ann*Carl" is part of the name; the pattern's leading "*" covers "Ann*", so
    // "Carl" fits the rest and the name is listed.
    QTest::newRow("Diablo II name") << "*Carl" << QStringList{"Ann*Carl"};
    QTest::newRow("nobody") << "Zed*" << QStringList{};
}

void tst_SearchPane::listsTheUsersThePatternFits() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, results);
    frmMain& w = *f_->window;
    // Setting the text alone runs the search; keysAndClicksSearchAgain shows that a user listed
    // afterwards needs a click or key to be picked up.
    w.txtSearch->setText(pattern);
    QCOMPARE(Results(w.lvSearch), results);
    QVERIFY(w.lvSearch->isVisible());
    QVERIFY(!w.lvUsers->isVisible());
    // Exactly one panel shows: picSearch when the pattern lists someone, picFail when it lists
    // nobody.
    QCOMPARE(w.picSearch->isVisible(), !results.isEmpty());
    QCOMPARE(w.picFail->isVisible(), results.isEmpty());
    // The result pane narrows the chat pane as the channel pane would.
    QCOMPARE(w.rtbMain->geometry().right() < w.lvSearch->geometry().left(), true);
}

void tst_SearchPane::resultsCarryIconsAndPingAndFirstIsSelected() {
    frmMain& w = *f_->window;
    // Of the five listed users only "Bob" fits "B*", so he is the first and only row.
    w.txtSearch->setText("B*");
    QTreeWidgetItem* bob = w.lvSearch->topLevelItem(0);
    // The ping sits in column 1's tooltip as text; both columns also carry an icon.
    QCOMPARE(bob->toolTip(1), QString("40"));
    QVERIFY(!bob->icon(0).isNull());
    QVERIFY(!bob->icon(1).isNull());
    // The first result is selected, and it is the only selected row.
    QCOMPARE(w.lvSearch->selectedItems(), QList<QTreeWidgetItem*>{bob});
}

void tst_SearchPane::emptyBoxGivesTheChannelPaneBackWhenSwitchedOn() {
    frmMain& w = *f_->window;
    w.txtSearch->setText("*");
    // Clearing the box ends the search: the channel pane comes back and the result pane and both
    // panels are hidden, not merely emptied.
    w.txtSearch->clear();
    QVERIFY(w.lvUsers->isVisible());
    for (QWidget* hidden : QList<QWidget*>{w.lvSearch, w.picSearch, w.picFail})
        QVERIFY(hidden->isHidden());

    // With the channel pane switched off, the search still shows its results, but clearing the box
    // then leaves neither pane visible.
    Settings->SetListVisible(false);
    w.txtSearch->setText("*");
    QVERIFY(w.lvSearch->isVisible()); // a search shows with the channel pane switched off
    w.txtSearch->clear();
    QVERIFY(w.lvUsers->isHidden());
    QVERIFY(w.lvSearch->isHidden());
}

void tst_SearchPane::panelLabelsTakeTheSizesOfTheirTexts_data() {
    // hiddenAtSearch decides whether the search runs while the window is hidden; the labels must
    // end up with the same geometry either way.
    QTest::addColumn<bool>("hiddenAtSearch");
    QTest::newRow("window shown") << false;
    QTest::newRow("window hidden at the search, shown after") << true;
}

// The panels' labels are sized when a panel first shows: each as large as its text, the two
// hints across the whole no-match panel.
void tst_SearchPane::panelLabelsTakeTheSizesOfTheirTexts() {
    QFETCH(bool, hiddenAtSearch);
    frmMain& w = *f_->window;
    // For the hidden row the panel is filled while the window is hidden and laid out only at
    // show(); for the other row setVisible(true) changes nothing.
    w.setVisible(!hiddenAtSearch);
    w.txtSearch->setText("Zed");
    w.show();
    // The no-match panel holds exactly two labels, the first bold and the second not.
    const QList<QLabel*> hints = w.picFail->findChildren<QLabel*>();
    QCOMPARE(hints.size(), 2);
    for (int i = 0; i < hints.size(); ++i)
        QCOMPARE(hints[i]->geometry(), QRect(0, TwipsToPixels(240 * i), TwipsToPixels(2535),
                                             hints[i]->sizeHint().height()));
    QVERIFY(hints[0]->font().bold() && !hints[1]->font().bold());

    // Second round, hidden again for that row, with "*" so the result panel shows for the first
    // time.
    w.setVisible(!hiddenAtSearch);
    w.txtSearch->setText("*");
    w.show();
    // Positions in twips: ban and kick in a column at x 0, ignore and ipban at x 1560, rows at y
    // 240 and 480; each label must be exactly its sizeHint.
    const QList<std::pair<QLabel*, QPoint>> actions{{w.lblBanUsers, {0, 240}},
                                                    {w.lblKickUsers, {0, 480}},
                                                    {w.lblIgnoreUsers, {1560, 240}},
                                                    {w.lblIpbanUsers, {1560, 480}}};
    for (const auto& [label, twips] : actions)
        QCOMPARE(
            label->geometry(),
            QRect(QPoint(TwipsToPixels(twips.x()), TwipsToPixels(twips.y())), label->sizeHint()));
}

void tst_SearchPane::keysAndClicksSearchAgain() {
    frmMain& w = *f_->window;
    // None of the five initial users fits "E*", so the results start empty.
    w.txtSearch->setText("E*");
    QVERIFY(Results(w.lvSearch).isEmpty());
    f_->List({"Eve"}); // a later user is listed only when the search runs again
    // Listing a user does not rerun the search on its own.
    QVERIFY(Results(w.lvSearch).isEmpty());
    // A click in the box runs the same pattern again.
    QTest::mouseClick(w.txtSearch, Qt::LeftButton);
    QCOMPARE(Results(w.lvSearch), QStringList{"Eve"});
    f_->List({"Ed"});
    // So does a key press in the box; End leaves the text unchanged, and "Ed" comes after "Eve" in
    // the order they were listed.
    QTest::keyClick(w.txtSearch, Qt::Key_End);
    QCOMPARE(Results(w.lvSearch), (QStringList{"Eve", "Ed"}));
    // Searching again over the same channel starts the results over at the first.
    w.lvSearch->setCurrentItem(w.lvSearch->topLevelItem(1));
    QTest::keyClick(w.txtSearch, Qt::Key_End);
    QCOMPARE(Results(w.lvSearch), (QStringList{"Eve", "Ed"}));
    // The rerun makes row 0 current again although row 1 was current before it.
    QCOMPARE(w.lvSearch->currentItem(), w.lvSearch->topLevelItem(0));
}

// A search of thousands of users must not tell the view of each result, nor of each of its
// parts, on its own: the view would lay itself out for every one.
void tst_SearchPane::resultsReachTheViewAsOneBlock() {
    frmMain& w = *f_->window;
    // Counts the model's row insertions and cell changes while the search fills the tree.
    QSignalSpy inserted(w.lvSearch->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(w.lvSearch->model(), &QAbstractItemModel::dataChanged);
    w.txtSearch->setText("*");
    QCOMPARE(w.lvSearch->topLevelItemCount(), 5);
    // All five rows arrive in one rowsInserted and no dataChanged follows, so every text and icon
    // is already in place when the rows go in.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(changed.count(), 0);
}

void tst_SearchPane::actionsOverTheResults_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("botFlags");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QString>("line");
    // Each row gives the bot's flags at the click, the commands expected in the outgoing queue and
    // the one chat line that reports the count.
    const quint32 op = FlagOperator;
    QTest::newRow("ban") << "lblBanUsers" << op << QStringList{"/ban Alice ", "/ban alfred "}
                         << "Banned 2 users.";
    // Without FlagOperator a ban queues nothing, yet still writes its count line with 0.
    QTest::newRow("ban, no operator") << "lblBanUsers" << 0u << QStringList{} << "Banned 0 users.";
    QTest::newRow("kick") << "lblKickUsers" << op << QStringList{"/kick Alice ", "/kick alfred "}
                          << "Kicked 2 users.";
    QTest::newRow("kick, no operator")
        << "lblKickUsers" << 0u << QStringList{} << "Kicked 0 users.";
    // Ignore queues its commands even with flags 0, unlike the other three actions.
    QTest::newRow("ignore, no operator")
        << "lblIgnoreUsers" << 0u << QStringList{"/ignore Alice ", "/ignore alfred "}
        << "Ignored 2 users.";
    // An ipban queues an ignore and then a ban for each user in turn, yet counts each user once:
    // four commands, "IpBanned 2 users."
    QTest::newRow("ipban") << "lblIpbanUsers" << op
                           << QStringList{"/ignore Alice ", "/ban Alice ", "/ignore alfred ",
                                          "/ban alfred "}
                           << "IpBanned 2 users.";
    QTest::newRow("ipban, no operator")
        << "lblIpbanUsers" << 0u << QStringList{} << "IpBanned 0 users.";
}

void tst_SearchPane::actionsOverTheResults() {
    QFETCH(QString, label);
    QFETCH(quint32, botFlags);
    QFETCH(QStringList, queued);
    QFETCH(QString, line);
    frmMain& w = *f_->window;
    // "al*" lists Alice and alfred, the two users each row acts on.
    w.txtSearch->setText("al*");
    // The flags are set after the search and before the click, so it is their value at the click
    // that decides what is queued.
    BotFlags = qint32(botFlags);
    // Empties the chat record so the count line is the only text checked.
    f_->chat().Clear();
    QTest::mouseClick(w.findChild<QLabel*>(label), Qt::LeftButton);
    QCOMPARE(f_->Queued(), queued);
    QCOMPARE(f_->chat().Texts(), QStringList{line});
    QCOMPARE(f_->chat().lines[0][0].color, ColorInfo);
}

QTEST_MAIN(tst_SearchPane)
#include "tst_SearchPane.moc"
