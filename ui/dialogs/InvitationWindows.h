// The open invitation windows. A flood of invitations must not bury the desktop in windows,
// so only a few are open at once; an invitation beyond them is reported in the chat window
// and left unanswered.
#pragma once

#include <QList>
#include <QPointer>

struct ClanInvitation;
class IClanWindowRequests;
class QWidget;
class frmShowInvite;

class InvitationWindows {
public:
    static constexpr int MostOpen = 3;

    // The windows are owned by the parent and answer through the requests; both must outlive
    // this.
    InvitationWindows(IClanWindowRequests& requests, QWidget* parent);
    ~InvitationWindows();
    InvitationWindows(const InvitationWindows&) = delete;
    InvitationWindows& operator=(const InvitationWindows&) = delete;

    // Shows a new window for the invitation; none when MostOpen are open already.
    frmShowInvite* Show(const ClanInvitation& invitation);
    int OpenCount() const;

private:
    IClanWindowRequests& requests_;
    QWidget* parent_;
    QList<QPointer<frmShowInvite>> windows_;
};
