/*
 * Keeps at most one clan creator and one bot profile editor over the main window, each held by a
 * QPointer that turns null once its window, deleted on close, is gone. The Open calls bring an
 * open window to the front or make a new one, and server replies reach a window only while it is
 * open and visible. Clan invitations go to the invitation windows instead. The requests the
 * windows make are forwarded to the current chat-server connection and are dropped when there is
 * none.
 */
#include "ui/main/ClanAndProfileWindows.h"

#include "connection/ConnectionGlobals.h"
#include "core/Globals.h"
#include "core/clsConfig.h"
#include "ui/dialogs/frmClanCreator.h"
#include "ui/dialogs/frmEditUserProfile.h"

namespace {

// A reply that arrives after its window was closed is dropped.
template <typename Window> bool IsOpen(const QPointer<Window>& window) {
    // A window that is hidden but not yet deleted counts as closed too, so its reply is dropped as
    // well.
    return window && window->isVisible();
}

// One window of its kind: an open one comes to the front.
template <typename Window> bool RaiseOpen(const QPointer<Window>& window) {
    if (!IsOpen(window))
        return false;
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace

ClanAndProfileWindows::ClanAndProfileWindows(QWidget& owner)
    : owner_(owner), invitations_(*this, &owner) {}

// The windows send through this, so they go first.
ClanAndProfileWindows::~ClanAndProfileWindows() {
    // A window already closed has deleted itself and left its pointer null, and deleting null does
    // nothing.
    delete creator_.data();
    delete profileEditor_.data();
}

void ClanAndProfileWindows::OpenClanCreator() {
    if (RaiseOpen(creator_))
        return;
    // With WA_DeleteOnClose, closing frees the window and nulls creator_, so the next call makes a
    // fresh one instead of raising.
    creator_ = new frmClanCreator(*this, &owner_);
    creator_->setAttribute(Qt::WA_DeleteOnClose);
    creator_->Form_Load();
    // Here Form_Load runs before show; the profile editor is shown first and loaded after.
    creator_->show();
}

void ClanAndProfileWindows::OpenBotProfileEditor() {
    if (RaiseOpen(profileEditor_))
        return;
    profileEditor_ = new frmEditUserProfile(*this, &owner_);
    profileEditor_->setAttribute(Qt::WA_DeleteOnClose);
    profileEditor_->show();
    profileEditor_->Form_Load();
}

void ClanAndProfileWindows::ShowClanAvailability(const ClanCreatorReply& reply) {
    if (IsOpen(creator_))
        creator_->ShowAvailability(reply);
}

void ClanAndProfileWindows::ShowClanInvitations(const ClanCreatorReply& reply) {
    if (IsOpen(creator_))
        creator_->ShowInvitations(reply);
}

void ClanAndProfileWindows::ShowClanInvitation(const ClanInvitation& invitation) {
    invitations_.Show(invitation);
}

void ClanAndProfileWindows::ShowBotProfile(const QString& sex, const QString& location,
                                           const QString& description) {
    if (IsOpen(profileEditor_))
        profileEditor_->ShowProfile(sex, location, description);
}

void ClanAndProfileWindows::CheckAvailability(const QString& tag) {
    // With no connection the request is dropped without a word to the window.
    if (Connection)
        Connection->Send0x70(tag);
}

void ClanAndProfileWindows::InviteCandidates(const QString& clanName, const QString& tag,
                                             const QStringList& names) {
    if (Connection)
        Connection->Send0x71(clanName, tag, names);
}

void ClanAndProfileWindows::AnswerCreation(const QString& tag, const QString& inviter,
                                           bool accept) {
    if (Connection)
        Connection->Send0x72(tag, inviter, accept);
}

void ClanAndProfileWindows::AnswerInvitation(const QString& tag, const QString& inviter,
                                             bool accept) {
    if (Connection)
        Connection->Send0x79(tag, inviter, accept);
}

void ClanAndProfileWindows::RequestBotProfile() {
    // Asks for the profile of the user name set in the configuration.
    if (Connection)
        Connection->Send0x26(false, Config->UserName());
}

void ClanAndProfileWindows::SaveBotProfile(const QString& sex, const QString& location,
                                           const QString& description) {
    if (Connection)
        Connection->Send0x27(sex, location, description);
}
