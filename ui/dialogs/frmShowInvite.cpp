/*
 * Runs one clan invitation window with a one-second timer: each tick shows the seconds left in the
 * notice and the title, and the last tick declines an unanswered invitation and closes the window.
 * Answer sends the reply through the requests interface by invitation type and records that an
 * answer went out. showEvent records the focused widget and the time it was shown; event hands the
 * keyboard back to that widget if the window is activated within UnaskedActivationMs of being
 * shown. done stops the timer on every way the window closes.
 */
#include "ui/dialogs/frmShowInvite.h"

#include "connection/ClanEvents.h"
#include "platform/Clock.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/DialogRequests.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// One countdown step; each tick takes one second off SecondsLeft.
constexpr int TickMilliseconds = 1000;

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

frmShowInvite::frmShowInvite(const ClanInvitation& invitation, IClanWindowRequests& requests,
                             QWidget* parent)
    : QDialog(parent), InviteType(qint16(invitation.inviteType)), requests_(requests),
      tag_(invitation.tag), inviter_(invitation.inviter) {
    setObjectName("frmShowInvite");
    setWindowTitle("Clan Invitation");
    SetFixedDialogFrame(*this);
    // Together with the focus hand-back in event, this keeps typing in another window going to
    // that window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetDialogFont(*this);
    SetupControls();
    ClanName->setText("Clan " + tag_);
    ClanInviter->setText("by " + inviter_);
    // Called after the labels have their text, so the size hint includes the clan tag and inviter.
    FitLongestCaption();

    tmrKill = new QTimer(this);
    tmrKill->setObjectName("tmrKill");
    tmrKill->setInterval(TickMilliseconds);
    connect(tmrKill, &QTimer::timeout, this, [this] { tmrKill_Timer(); });
    // The first tick comes one second after construction; until then the notice shows its fixed
    // text.
    tmrKill->start();
}

// Wide enough for the countdown's longest caption; the height follows the wrapped notice at
// that width.
void frmShowInvite::FitLongestCaption() {
    // 39 is the largest count shown, so this two-digit caption is the widest the title reaches.
    const QString longest =
        "Clan Invitation (" + QString::number(CountdownSeconds) + " seconds remain)";
    const int width = std::max(sizeHint().width(), CaptionWidth(*this, longest));
    // Fixes the height the wrapped notice needs at this width.
    setFixedSize(width, layout()->totalHeightForWidth(width));
}

void frmShowInvite::SetupControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto* invitedRow = new QHBoxLayout;
    invitedRow->addWidget(new QLabel("You have been invited to join", this));
    ClanName = MakeNote(this, "");
    ClanName->setObjectName("ClanName");
    ClanName->setWordWrap(false);
    ClanName->setFont(Bold(ClanName->font()));
    ClanInviter = new QLabel(this);
    ClanInviter->setObjectName("ClanInviter");
    invitedRow->addWidget(ClanName);
    invitedRow->addWidget(ClanInviter);
    invitedRow->addStretch(1);
    outer->addLayout(invitedRow);
    Ticker = MakeText(this, "You have 40 seconds to respond to this request before it is "
                            "automatically declined.");
    Ticker->setObjectName("Ticker");
    outer->addWidget(Ticker);
    outer->addWidget(new QLabel("Do you want to accept?", this));
    auto* buttons = new QHBoxLayout;
    Command1 = MakeButton(this, "Command1", "Yes (Accept)");
    Command1->setFont(Bold(Command1->font()));
    Command2 = MakeButton(this, "Command2", "No (Decline)");
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Only types 1 and 2 are answered; any other type sends nothing and leaves answered_ false.
void frmShowInvite::Answer(bool accept) {
    if (InviteType == 1)
        requests_.AnswerCreation(tag_, inviter_, accept);
    else if (InviteType == 2)
        requests_.AnswerInvitation(tag_, inviter_, accept);
    else
        return;
    // Stops the timeout from sending a decline after an answer.
    answered_ = true;
}

void frmShowInvite::Command1_Click() {
    Answer(true);
}

void frmShowInvite::Command2_Click() {
    Answer(false);
}

void frmShowInvite::ShowSecondsLeft() {
    const QString seconds = QString::number(SecondsLeft);
    Ticker->setText("You have " + seconds +
                    " seconds to respond to this request before it is automatically declined.");
    setWindowTitle("Clan Invitation (" + seconds + " seconds remain)");
}

// The window says it declines an unanswered invitation when the time runs out, so it does.
void frmShowInvite::tmrKill_Timer() {
    // First tick: the count starts at 39. Tick 1 shows 39 and leaves 38; tick 39 shows 1, reaches
    // 0, and declines and closes.
    if (SecondsLeft == 0)
        SecondsLeft = CountdownSeconds;
    ShowSecondsLeft();
    if (--SecondsLeft > 0)
        return;
    tmrKill->stop();
    if (!answered_)
        Answer(false);
    close();
}

void frmShowInvite::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Taken at show time, before any activation, so it is the widget the user was typing in.
    typingIn_ = QApplication::focusWidget();
    shownTick_ = Clock().TickCount();
}

bool frmShowInvite::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // Once only, because typingIn_ is cleared; QPointer is null if that widget was deleted.
    if (event->type() == QEvent::WindowActivate && typingIn_ &&
        Clock().TickCount() - shownTick_ < UnaskedActivationMs) {
        QWidget* back = typingIn_;
        typingIn_ = nullptr;
        back->activateWindow();
        back->setFocus(Qt::ActiveWindowFocusReason);
    }
    return handled;
}

void frmShowInvite::done(int result) {
    // close, accept and reject all end here, so a closed window never ticks on and declines later.
    tmrKill->stop();
    QDialog::done(result);
}
