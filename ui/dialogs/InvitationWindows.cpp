#include "ui/dialogs/InvitationWindows.h"

#include "connection/ClanEvents.h"
#include "core/ChatLine.h"
#include "ui/dialogs/frmShowInvite.h"

#include <algorithm>

InvitationWindows::InvitationWindows(IClanWindowRequests& requests, QWidget* parent)
    : requests_(requests), parent_(parent) {}

// The windows answer through the requests, which may go with this.
InvitationWindows::~InvitationWindows() {
    for (const QPointer<frmShowInvite>& window : windows_)
        delete window.data();
}

int InvitationWindows::OpenCount() const {
    return int(std::count_if(windows_.cbegin(), windows_.cend(),
                             [](const QPointer<frmShowInvite>& w) { return w && w->isVisible(); }));
}

frmShowInvite* InvitationWindows::Show(const ClanInvitation& invitation) {
    windows_.removeIf([](const QPointer<frmShowInvite>& w) { return !w || !w->isVisible(); });
    if (windows_.size() >= MostOpen) {
        AppendChatLine(ColorError,
                       QStringLiteral("[BNET] Not answered: the invitation to join Clan %1 by "
                                      "%2, as %3 clan invitations are open already.")
                           .arg(invitation.tag, invitation.inviter)
                           .arg(MostOpen));
        return nullptr;
    }
    auto* window = new frmShowInvite(invitation, requests_, parent_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    windows_.append(window);
    window->show();
    return window;
}
