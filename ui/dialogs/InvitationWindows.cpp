/*
 * Keeps the invitation windows in a list, each paired with its place in the cascade. Show first
 * drops entries whose window is gone or hidden, refuses with a chat line once MostOpen remain, and
 * otherwise makes the window, gives it the lowest free place and moves it there. FreePlace,
 * TopLeft and CascadeStep turn that place into a position on the desktop.
 */
#include "ui/dialogs/InvitationWindows.h"

#include "connection/ClanEvents.h"
#include "core/ChatLine.h"
#include "ui/dialogs/frmShowInvite.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {

// A QPointer turns null once its window is deleted, so a deleted window counts as closed, and so
// does one that is hidden but not yet deleted.
bool Open(const QPointer<frmShowInvite>& window) {
    return window && window->isVisible();
}

} // namespace

InvitationWindows::InvitationWindows(IClanWindowRequests& requests, QWidget* parent)
    : requests_(requests), parent_(parent) {}

// The windows answer through the requests, which may go with this.
InvitationWindows::~InvitationWindows() {
    // Windows already deleted give a null data(), and deleting null does nothing.
    for (const auto& [window, place] : windows_)
        delete window.data();
}

int InvitationWindows::OpenCount() const {
    return int(std::count_if(windows_.cbegin(), windows_.cend(),
                             [](const auto& entry) { return Open(entry.first); }));
}

// The title bar's height in the current style plus 8 pixels, so each window's caption stays clear
// of the one placed after it.
int InvitationWindows::CascadeStep() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
}

int InvitationWindows::FreePlace() const {
    int place = 0;
    // Counts up from 0 until no entry holds the place: with places 0 and 2 taken it gives 1, and
    // with none taken it gives 0.
    while (std::any_of(windows_.cbegin(), windows_.cend(),
                       [place](const auto& entry) { return entry.second == place; }))
        ++place;
    return place;
}

QPoint InvitationWindows::TopLeft(int place, const QSize& size) const {
    QRect over;
    if (parent_ && parent_->isVisible())
        over = parent_->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    // Example: over a centre of (500, 400) a window of 300 by 200 starts at (350, 300), and place
    // 2 with a step of 30 adds (60, 60).
    const QPoint first = over.center() - QPoint(size.width() / 2, size.height() / 2);
    return first + QPoint(place, place) * CascadeStep();
}

frmShowInvite* InvitationWindows::Show(const ClanInvitation& invitation) {
    // Pruned before the count and before FreePlace, so a closed window frees both its slot and its
    // place.
    windows_.removeIf([](const auto& entry) { return !Open(entry.first); });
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
    // The window deletes itself whether it is closed or finishes with an answer; its QPointer then
    // reads null and the next Show prunes it.
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    const int place = FreePlace();
    // The place is recorded with the window, so FreePlace skips it for as long as the window stays
    // open.
    windows_.append({window, place});
    window->move(TopLeft(place, window->size()));
    window->show();
    return window;
}
