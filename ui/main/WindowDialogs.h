// The dialogs of the main window that the layers below reach: the openers its menu items call
// and the server's replies and invitations that the open dialogs show. The window implements
// it with widgets; Wiring.cpp installs it into the hooks without needing any.
#pragma once

#include <QString>

struct ClanCreatorReply;
struct ClanInvitation;

class IWindowDialogs {
public:
    virtual ~IWindowDialogs() = default;
    virtual void OpenClanCreator() = 0;
    virtual void OpenBotProfileEditor() = 0;
    // Replies to the clan creator; dropped while it is closed.
    virtual void ShowClanAvailability(const ClanCreatorReply& reply) = 0;
    virtual void ShowClanInvitations(const ClanCreatorReply& reply) = 0;
    // An invitation into a clan, each in a window of its own.
    virtual void ShowClanInvitation(const ClanInvitation& invitation) = 0;
    // The bot's own profile for the editor; dropped while it is closed.
    virtual void ShowBotProfile(const QString& sex, const QString& location,
                                const QString& description) = 0;
};
