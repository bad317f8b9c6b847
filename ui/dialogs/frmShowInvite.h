// The window of one invitation into a clan: the operator accepts or declines it, and when it
// runs out unanswered after 39 seconds it declines it by itself and closes. One window per
// invitation, each with its own countdown. Not modal.
#pragma once

#include <QDialog>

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

private:
    void SetupControls();
    void FitLongestCaption();
    void Answer(bool accept);
    void ShowSecondsLeft();

    IClanWindowRequests& requests_;
    QString tag_;
    QString inviter_;
    bool answered_ = false;
};
