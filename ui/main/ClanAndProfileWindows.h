// The main window's clan creator, invitation windows and bot profile editor: opens them over
// the window, hands them the server's replies while they are open, and sends what they ask
// on the current chat-server connection (nothing without one).
#pragma once

#include "ui/dialogs/DialogRequests.h"
#include "ui/dialogs/InvitationWindows.h"
#include "ui/main/WindowDialogs.h"

#include <QPointer>

class QWidget;
class frmClanCreator;
class frmEditUserProfile;

class ClanAndProfileWindows : public IWindowDialogs,
                              private IClanWindowRequests,
                              private IBotProfileRequests {
public:
    explicit ClanAndProfileWindows(QWidget& owner);
    ~ClanAndProfileWindows() override;

    void OpenClanCreator() override;
    void OpenBotProfileEditor() override;
    void ShowClanAvailability(const ClanCreatorReply& reply) override;
    void ShowClanInvitations(const ClanCreatorReply& reply) override;
    void ShowClanInvitation(const ClanInvitation& invitation) override;
    void ShowBotProfile(const QString& sex, const QString& location,
                        const QString& description) override;

private:
    void CheckAvailability(const QString& tag) override;
    void InviteCandidates(const QString& clanName, const QString& tag,
                          const QStringList& names) override;
    void AnswerCreation(const QString& tag, const QString& inviter, bool accept) override;
    void AnswerInvitation(const QString& tag, const QString& inviter, bool accept) override;
    void RequestBotProfile() override;
    void SaveBotProfile(const QString& sex, const QString& location,
                        const QString& description) override;

    QWidget& owner_;
    QPointer<frmClanCreator> creator_;
    QPointer<frmEditUserProfile> profileEditor_;
    InvitationWindows invitations_;
};
