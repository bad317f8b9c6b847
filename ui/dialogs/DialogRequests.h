// What the clan windows and the bot profile editor ask of the chat server. The program sends
// them on its current connection; without one they are dropped.
#pragma once

#include <QString>
#include <QStringList>

class IClanWindowRequests {
public:
    virtual ~IClanWindowRequests() = default;
    // Is the tag free, and whom may a new clan under it invite (message 0x70)?
    virtual void CheckAvailability(const QString& tag) = 0;
    // Invites the candidates into a new clan under the checked tag (message 0x71).
    virtual void InviteCandidates(const QString& clanName, const QString& tag,
                                  const QStringList& names) = 0;
    // Answers an invitation to found a clan (message 0x72).
    virtual void AnswerCreation(const QString& tag, const QString& inviter, bool accept) = 0;
    // Answers an invitation into an existing clan (message 0x79).
    virtual void AnswerInvitation(const QString& tag, const QString& inviter, bool accept) = 0;
};

class IBotProfileRequests {
public:
    virtual ~IBotProfileRequests() = default;
    // Asks for the profile of the bot's own account (message 0x26).
    virtual void RequestBotProfile() = 0;
    // Writes the bot's own profile (message 0x27).
    virtual void SaveBotProfile(const QString& sex, const QString& location,
                                const QString& description) = 0;
};
