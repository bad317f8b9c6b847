// A flood of invitations: at most three invitation windows are open at once; one beyond them
// is reported in the chat window and not answered, and a window that closes makes room.
#include "connection/ClanEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/DialogRequestRecorder.h"
#include "ui/dialogs/InvitationWindows.h"
#include "ui/dialogs/frmShowInvite.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace testsupport;

namespace {

ClanInvitation From(const QString& inviter) {
    return {2, "AB", "Clan Ab", inviter};
}

} // namespace

class tst_InvitationWindows : public QObject {
    Q_OBJECT
private slots:
    void floodIsCapped();
    void windowsCascadeWithWholeCaptions();
};

void tst_InvitationWindows::floodIsCapped() {
    ChatRecorder chat;
    DialogRequestRecorder recorder;
    QWidget owner;
    InvitationWindows windows(recorder, &owner);

    QList<frmShowInvite*> shown;
    for (const char* inviter : {"Ann", "Ben", "Cat"})
        shown << windows.Show(From(inviter));
    QVERIFY(!shown.contains(nullptr));
    QCOMPARE(windows.OpenCount(), InvitationWindows::MostOpen);
    QVERIFY(chat.lines.isEmpty());

    for (const char* inviter : {"Dan", "Eve"})
        QCOMPARE(windows.Show(From(inviter)), nullptr);
    QCOMPARE(windows.OpenCount(), 3);
    QCOMPARE(owner.findChildren<frmShowInvite*>().size(), 3);
    QCOMPARE(chat.Texts(),
             (QStringList{"[BNET] Not answered: the invitation to join Clan AB by Dan, as 3 clan "
                          "invitations are open already.",
                          "[BNET] Not answered: the invitation to join Clan AB by Eve, as 3 clan "
                          "invitations are open already."}));
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY(recorder.requests.isEmpty());

    // One runs out (and declines); the next invitation gets its window.
    shown[1]->tmrKill->stop();
    for (int tick = 0; tick < frmShowInvite::CountdownSeconds; ++tick)
        shown[1]->tmrKill_Timer();
    QCOMPARE(recorder.requests, QStringList{"0x79 AB|Ben|decline"});
    QCOMPARE(windows.OpenCount(), 2);
    frmShowInvite* fourth = windows.Show(From("Fay"));
    QVERIFY(fourth);
    QCOMPARE(fourth->ClanInviter->text(), "by Fay");
    QCOMPARE(windows.OpenCount(), 3);

    // A closed window is deleted with its countdown.
    QPointer<frmShowInvite> closed = shown[0];
    closed->close();
    QTRY_VERIFY(closed.isNull());
    QCOMPARE(windows.OpenCount(), 2);
}

// Open together, the windows stand a title bar apart, so the caption of each shows; every
// window is wide enough for the countdown's longest caption; a closed window's place is taken
// by the next one.
void tst_InvitationWindows::windowsCascadeWithWholeCaptions() {
    DialogRequestRecorder recorder;
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    InvitationWindows windows(recorder, &owner);
    QList<frmShowInvite*> shown;
    for (const char* inviter : {"Ann", "Ben", "Cat"})
        shown << windows.Show(From(inviter));
    QVERIFY(!shown.contains(nullptr));
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int step = InvitationWindows::CascadeStep();
    QVERIFY(step > titleBar);
    for (int i = 1; i < shown.size(); ++i)
        QCOMPARE(shown[i]->pos() - shown[i - 1]->pos(), QPoint(step, step));
    QVERIFY(owner.frameGeometry().contains(shown[0]->frameGeometry().center()));

    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int caption =
        QFontMetrics(titleFont).horizontalAdvance("Clan Invitation (39 seconds remain)");
    for (frmShowInvite* window : shown) {
        // Room besides for the title bar's icon and its close button.
        QVERIFY2(
            window->width() >= caption + 2 * titleBar,
            qPrintable(QString("%1 px wide, the caption %2").arg(window->width()).arg(caption)));
        QVERIFY(window->Ticker->height() >=
                window->Ticker->heightForWidth(window->Ticker->width()));
    }

    const QPoint middle = shown[1]->pos();
    QPointer<frmShowInvite> closed = shown[1];
    closed->close();
    QTRY_VERIFY(closed.isNull());
    frmShowInvite* next = windows.Show(From("Dan"));
    QVERIFY(next);
    QCOMPARE(next->pos(), middle);
}

QTEST_MAIN(tst_InvitationWindows)
#include "tst_InvitationWindows.moc"
