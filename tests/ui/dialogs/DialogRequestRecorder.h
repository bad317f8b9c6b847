// What the clan windows and the bot profile editor ask of the chat server, recorded one text
// line per request.
#pragma once

#include "ui/dialogs/DialogRequests.h"

#include <QStringList>

// Records each request that the clan windows and the bot profile editor make as one string in
// `requests`, in the order of the calls, so a test can compare the whole sequence. Each string is
// the request's id, a space, then its fields joined by "|", with candidate names joined by commas.
// Both answers go through Answer and differ only in the id. For example, AnswerInvitation("AB",
// "Bob", false) records "0x79 AB|Bob|decline".
class DialogRequestRecorder : public IClanWindowRequests, public IBotProfileRequests {
public:
    void CheckAvailability(const QString& tag) override { requests << "0x70 " + tag; }
    void InviteCandidates(const QString& clanName, const QString& tag,
                          const QStringList& names) override {
        requests << "0x71 " + clanName + "|" + tag + "|" + names.join(',');
    }
    void AnswerCreation(const QString& tag, const QString& inviter, bool accept) override {
        requests << Answer("0x72", tag, inviter, accept);
    }
    void AnswerInvitation(const QString& tag, const QString& inviter, bool accept) override {
        requests << Answer("0x79", tag, inviter, accept);
    }
    void RequestBotProfile() override { requests << "0x26"; }
    void SaveBotProfile(const QString& sex, const QString& location,
                        const QString& description) override {
        requests << "0x27 " + sex + "|" + location + "|" + description;
    }

    QStringList requests;

private:
    static QString Answer(const char* id, const QString& tag, const QString& inviter, bool accept) {
        return QLatin1String(id) + " " + tag + "|" + inviter + (accept ? "|accept" : "|decline");
    }
};
