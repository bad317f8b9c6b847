// The window of one invitation into a clan: the operator accepts or declines it, and when it
// runs out unanswered after 39 seconds it declines it by itself and closes. One window per
// invitation, each with its own countdown. Not modal. It comes unasked, often while the user
// types elsewhere, so it shows without taking the keyboard: a window system that activates it
// all the same has the keyboard handed back at once, and only a choice made in the window
// answers it.
#pragma once

#include <QDialog>
#include <QPointer>

struct ClanInvitation;
class IClanWindowRequests;
class QLabel;
class QPushButton;
class QTimer;

class frmShowInvite : public QDialog {
    Q_OBJECT
public:
    // The seconds the countdown starts from on its first tick.
    static constexpr qint16 CountdownSeconds = 39;
    // How soon after showing an activation is the window system's own, not the user's.
    static constexpr qint64 UnaskedActivationMs = 250;

    frmShowInvite(const ClanInvitation& invitation, IClanWindowRequests& requests,
                  QWidget* parent = nullptr);

    void Command1_Click(); // "Yes (Accept)"
    void Command2_Click(); // "No (Decline)"
    // One second of the countdown.
    void tmrKill_Timer();

    // 1 an invitation to found a clan, 2 into an existing clan.
    qint16 InviteType = 0;
    // 0 until the first tick.
    qint16 SecondsLeft = 0;

    QLabel* ClanName = nullptr;
    QLabel* ClanInviter = nullptr;
    QLabel* Ticker = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QTimer* tmrKill = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetupControls();
    void FitLongestCaption();
    void Answer(bool accept);
    void ShowSecondsLeft();

    IClanWindowRequests& requests_;
    QString tag_;
    QString inviter_;
    bool answered_ = false;
    // Where the keyboard was when the window showed, and when that was.
    QPointer<QWidget> typingIn_;
    qint64 shownTick_ = 0;
};
