// The invitation window with its answers recorded: the answer each button sends for each kind
// of invitation, and the countdown driven one tick at a time, which declines an unanswered
// invitation and closes the window in its 39th tick.
#include "connection/ClanEvents.h"
#include "tests/ui/dialogs/DialogRequestRecorder.h"
#include "ui/dialogs/frmShowInvite.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Builds the expected countdown text for the given number of seconds.
QString TickerText(int seconds) {
    return QStringLiteral("You have %1 seconds to respond to this request before it is "
                          "automatically declined.")
        .arg(seconds);
}

// A shown window whose countdown the test drives.
std::unique_ptr<frmShowInvite> ShownWindow(int inviteType, DialogRequestRecorder& recorder) {
    // The real timer is stopped before showing, so only the test's direct tmrKill_Timer calls
    // advance the countdown.
    auto window = std::make_unique<frmShowInvite>(
        ClanInvitation{inviteType, "AB", "Clan Ab", "Bob"}, recorder);
    window->tmrKill->stop();
    window->show();
    return window;
}

} // namespace

class tst_frmShowInvite : public QObject {
    Q_OBJECT
private slots:
    void showsTheInvitation();
    void answers_data();
    void answers();
    void countdownRunsOut_data();
    void countdownRunsOut();
    void twoWindowsCountDownApart();
    void closedByHandEndsItsCountdown();
};

void tst_frmShowInvite::showsTheInvitation() {
    DialogRequestRecorder recorder;
    frmShowInvite window(ClanInvitation{2, "AB", "Clan Ab", "Bob"}, recorder);
    QCOMPARE(window.windowTitle(), "Clan Invitation");
    // The label shows "Clan " followed by the tag "AB", not the name "Clan Ab" given in the
    // invitation.
    QCOMPARE(window.ClanName->text(), "Clan AB");
    QCOMPARE(window.ClanInviter->text(), "by Bob");
    QCOMPARE(window.Ticker->text(), TickerText(40));
    QCOMPARE(window.InviteType, 2);
    // Before any tick the text reads 40 while SecondsLeft is 0; after the first tick they read 39
    // and 38.
    QCOMPARE(window.SecondsLeft, 0);
    QVERIFY(window.tmrKill->isActive());
    // Once a second, so the 39 ticks driven below stand for 39 seconds.
    QCOMPARE(window.tmrKill->interval(), 1000);
}

void tst_frmShowInvite::answers_data() {
    QTest::addColumn<int>("inviteType");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("sent");
    // Type 1 answers with 0x72 and type 2 with 0x79, each followed by tag, inviter and accept or
    // decline; the type 3 row expects nothing sent.
    QTest::newRow("found a clan, accept") << 1 << true << QStringList{"0x72 AB|Bob|accept"};
    QTest::newRow("found a clan, decline") << 1 << false << QStringList{"0x72 AB|Bob|decline"};
    QTest::newRow("existing clan, accept") << 2 << true << QStringList{"0x79 AB|Bob|accept"};
    QTest::newRow("existing clan, decline") << 2 << false << QStringList{"0x79 AB|Bob|decline"};
    QTest::newRow("unknown kind") << 3 << true << QStringList{};
}

// The window stays open after an answer and answers again when asked.
void tst_frmShowInvite::answers() {
    QFETCH(int, inviteType);
    QFETCH(bool, accept);
    QFETCH(QStringList, sent);
    DialogRequestRecorder recorder;
    auto window = ShownWindow(inviteType, recorder);
    (accept ? window->Command1 : window->Command2)->click();
    // Command1 accepts and Command2 declines.
    QCOMPARE(recorder.requests, sent);
    QVERIFY(window->isVisible());
    (accept ? window->Command1 : window->Command2)->click();
    // The second click repeats the same answer, so nothing stops an invitation from being answered
    // twice.
    QCOMPARE(recorder.requests, sent + sent);
}

void tst_frmShowInvite::countdownRunsOut_data() {
    QTest::addColumn<int>("inviteType");
    QTest::addColumn<bool>("acceptFirst");
    QTest::addColumn<QStringList>("sent");
    // The accepted row expects only the accept, so running out of time after an answer sends no
    // decline.
    QTest::newRow("unanswered, existing clan") << 2 << false << QStringList{"0x79 AB|Bob|decline"};
    QTest::newRow("unanswered, found a clan") << 1 << false << QStringList{"0x72 AB|Bob|decline"};
    QTest::newRow("accepted") << 2 << true << QStringList{"0x79 AB|Bob|accept"};
}

// 39 shown after the first tick, 1 after the 39th, which closes the window; an accepted
// invitation is not declined when the time is up.
void tst_frmShowInvite::countdownRunsOut() {
    QFETCH(int, inviteType);
    QFETCH(bool, acceptFirst);
    QFETCH(QStringList, sent);
    DialogRequestRecorder recorder;
    auto window = ShownWindow(inviteType, recorder);
    if (acceptFirst)
        window->Command1->click();

    window->tmrKill_Timer();
    QCOMPARE(window->Ticker->text(), TickerText(39));
    QCOMPARE(window->windowTitle(), "Clan Invitation (39 seconds remain)");
    // The number shown is one more than SecondsLeft: 39 shown, 38 stored.
    QCOMPARE(window->SecondsLeft, 38);
    // Ticks 2 to 38 are 37 more, leaving 2 shown and the window still open.
    for (int tick = 2; tick <= 38; ++tick)
        window->tmrKill_Timer();
    QCOMPARE(window->Ticker->text(), TickerText(2));
    QVERIFY(window->isVisible());
    QCOMPARE(recorder.requests.size(), acceptFirst ? 1 : 0);

    // The 39th tick shows 1, closes the window, and sends the decline only if nothing was
    // answered.
    window->tmrKill_Timer();
    QCOMPARE(window->Ticker->text(), TickerText(1));
    QCOMPARE(window->windowTitle(), "Clan Invitation (1 seconds remain)");
    QVERIFY(!window->isVisible());
    QCOMPARE(recorder.requests, sent);
}

void tst_frmShowInvite::twoWindowsCountDownApart() {
    DialogRequestRecorder recorder;
    auto first = ShownWindow(2, recorder);
    // After 10 ticks the first window shows 30, while the second, made now and ticked once, shows
    // 39.
    for (int tick = 0; tick < 10; ++tick)
        first->tmrKill_Timer();
    auto second = ShownWindow(1, recorder);
    second->tmrKill_Timer();
    QCOMPARE(first->Ticker->text(), TickerText(30));
    QCOMPARE(second->Ticker->text(), TickerText(39));
    // After 29 more ticks the first has had 39 and closes, while the second has had 30 and shows
    // 10; only the first, type 2, sends its 0x79 decline.
    for (int tick = 0; tick < 29; ++tick) {
        first->tmrKill_Timer();
        second->tmrKill_Timer();
    }
    QVERIFY(!first->isVisible());
    QVERIFY(second->isVisible());
    QCOMPARE(second->Ticker->text(), TickerText(10));
    QCOMPARE(recorder.requests, QStringList{"0x79 AB|Bob|decline"});
}

void tst_frmShowInvite::closedByHandEndsItsCountdown() {
    DialogRequestRecorder recorder;
    frmShowInvite window(ClanInvitation{2, "AB", "Clan Ab", "Bob"}, recorder);
    window.show();
    // Closing by hand stops the timer and answers nothing, so no decline follows.
    window.close();
    QVERIFY(!window.tmrKill->isActive());
    QVERIFY(recorder.requests.isEmpty());
}

QTEST_MAIN(tst_frmShowInvite)
#include "tst_frmShowInvite.moc"
