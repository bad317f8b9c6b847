// The clan creator: checks that a clan tag is free and lists the users who may be invited
// (step 1), then invites at least nine of them into a new clan under a name (step 2). The
// chat server's replies reach it through ShowAvailability and ShowInvitations. Not modal.
#pragma once

#include <QDialog>

struct ClanCreatorReply;
class IClanWindowRequests;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmClanCreator : public QDialog {
    Q_OBJECT
public:
    // The fewest ticked candidates that can found a clan.
    static constexpr int FewestCandidates = 9;

    explicit frmClanCreator(IClanWindowRequests& requests, QWidget* parent = nullptr);

    // The tag of the last availability check, which the invitations go out under; kept for
    // the rest of the run, also when the window is closed and opened again.
    static inline QString AvailabilityTag;

    void Form_Load();
    // Shows step 1 alone, or both steps.
    void Step1();
    void Step2();
    void Command1_Click(); // "Check Availability"
    void Command2_Click(); // "Invite Candidates"

    // The reply to an availability check: the candidates and step 2, or the reason in red.
    void ShowAvailability(const ClanCreatorReply& reply);
    // The reply to the invitations: success, or the reason and the member who failed.
    void ShowInvitations(const ClanCreatorReply& reply);

    bool ShowsStep2() const;
    QStringList TickedCandidates() const;

    QLineEdit* Text1 = nullptr; // the tag
    QPushButton* Command1 = nullptr;
    QLabel* Step1Result = nullptr;
    QLineEdit* Text2 = nullptr; // the clan's name
    QListWidget* lvPotential = nullptr;
    QLabel* Step2Result = nullptr;
    QLabel* Step2List = nullptr;
    QPushButton* Command2 = nullptr;

private:
    void SetupControls();
    void SetHeightTwips(int twips);

    IClanWindowRequests& requests_;
    QWidget* step2_ = nullptr;
};
