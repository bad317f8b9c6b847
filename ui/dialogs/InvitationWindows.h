// The open invitation windows. A flood of invitations must not bury the desktop in windows,
// so only a few are open at once; an invitation beyond them is reported in the chat window
// and left unanswered. The windows open in a cascade, each lower and further right than the
// one before by a title bar's height, so that every caption stays in sight; a window that
// closes leaves its place to the next.
#pragma once

#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>

struct ClanInvitation;
class IClanWindowRequests;
class QSize;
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

    // How far each place of the cascade lies from the one before, in pixels.
    static int CascadeStep();

private:
    // The first place of the cascade that no open window takes.
    int FreePlace() const;
    // Where a window of that size goes in that place: the first place is centred over the
    // parent, or over the screen.
    QPoint TopLeft(int place, const QSize& size) const;

    IClanWindowRequests& requests_;
    QWidget* parent_;
    // Each window with its place in the cascade.
    QList<QPair<QPointer<frmShowInvite>, int>> windows_;
};
