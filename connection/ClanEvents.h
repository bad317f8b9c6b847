// The clan side of the chat-server protocol as the rest of the program sees it: the clan tag's
// wire form, and the hooks through which the clan messages reach the clan member list, the
// clan pane and the clan windows.
#pragma once

#include "core/ClanMember.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The four bytes of a TAG field: the tag reversed, NUL-padded at the end ("AB" goes out as
// 'B', 'A', 0, 0). None for a tag of more than four characters.
std::optional<QByteArray> EncodeClanTag(const QString& tag);
// A received TAG field: every NUL removed, then reversed; a CR or LF in it reads as a blank, as
// in every other text from the server.
QString DecodeClanTag(const QByteArray& field);

// Why a member of the clan rank may not ask to move another member to the new rank; empty when
// it may. Only a Chieftain or a Shaman changes ranks, and only a Chieftain makes a Shaman.
QString ClanRankChangeRefusal(int ownRank, int newRank);

// A reply to a step of the clan creator: the text to show (green when it succeeded, red when
// not) and the names it carries (the candidates of an availability check, or the one member
// who failed the invitations).
struct ClanCreatorReply {
    bool succeeded = false;
    QString text;
    QStringList names;
    bool operator==(const ClanCreatorReply&) const = default;
};

// An invitation to a clan being created (type 1) or to an existing clan (type 2).
struct ClanInvitation {
    int inviteType = 0;
    QString tag; // decoded
    QString clanName;
    QString inviter;
    bool operator==(const ClanInvitation&) const = default;
};

// Each empty hook drops its message. The first four reach the clan member list (installed with
// the main window's clan pane); the last three reach the clan creator and the invitation
// windows (installed with the main window).
struct ClanEventHandlers {
    std::function<void(const QList<ClanMember>& members)> MemberList;
    std::function<void(const QString& name)> MemberRemoved;
    std::function<void(const ClanMember& member)> MemberStatus;
    std::function<void()> RemovedFromClan;
    std::function<void(const ClanCreatorReply& reply)> AvailabilityChecked;
    std::function<void(const ClanCreatorReply& reply)> InvitationsAnswered;
    std::function<void(const ClanInvitation& invitation)> Invited;
};

// The handlers every connection hands its clan messages to; they outlive each connection.
ClanEventHandlers& ClanEventHooks();
