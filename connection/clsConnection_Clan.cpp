// The clan messages: the bot's clan requests, each checked against its own clan rank first and
// opened by a cookie, and the server's replies and notices. A reply whose fields run past the
// end of its body is ignored; a list keeps the entries that arrived whole.
#include "connection/ClanEvents.h"
#include "connection/clsConnection.h"
#include "core/BotState.h"
#include "platform/Clock.h"

#include <QHash>

namespace {

constexpr int Shaman = 3;
constexpr int Chieftain = 4;

// The millisecond tick at sending; the server echoes it and the bot never matches it.
quint32 Cookie() {
    return quint32(GetTickCount());
}

template <typename Hook, typename... Args> void Call(const Hook& hook, const Args&... args) {
    if (hook)
        hook(args...);
}

const QHash<quint8, QString> kAvailabilityTexts{
    {1, "Clan channel is already taken!"},
    {8, "This cdkey is clanned!"},
    {10, "Invalid clan tag specified!"},
};
const QHash<quint8, QString> kInvitationsTexts{
    {4, "Failed, not everyone accepted the invitation!"},
    {5, "Not available, not in channel or already in a clan!"},
};
const QHash<quint8, QString> kDisbandTexts{
    {2, "[BNET] Cannot disband the clan, it is not a week old yet!"},
    {7, "[BNET] You are not authorized to disband the clan!"},
};
const QHash<quint8, QString> kInviteTexts{
    {4, "[BNET] Invitation declined!"},
    {5, "[BNET] Failed to invite user!"},
    {9, "[BNET] Clan is full, cannot invite any more users!"},
};
const QHash<quint8, QString> kRankTexts{
    {1, "[BNET] Failed to change members rank."},
    {2, "[BNET] Cannot change members rank."},
    {7, "[BNET] Only Cheiftain's and Shaman's can change a members rank."},
    {8, "[BNET] Not allowed to change members rank, they are either a Cheiftain or have been in "
        "the clan for less than a week. This may also occur when there are too many shamans."},
};

} // namespace

// ---- Requests ---------------------------------------------------------------------------

bool clsConnection::InsertClanTag(const QString& tag) {
    const std::optional<QByteArray> field = EncodeClanTag(tag);
    if (!field) {
        packet_.ClearOut();
        Print(ColorError, "[BNET] A clan tag has at most 4 characters.");
        return false;
    }
    packet_.InsertBSTR(QByteArrayView(*field));
    return true;
}

void clsConnection::Send0x70(const QString& Tag) {
    packet_.InsertDWORD(Cookie());
    if (InsertClanTag(Tag))
        packet_.SendPacket(0x70);
}

void clsConnection::Send0x71(const QString& ClanName, const QString& Tag,
                             const QStringList& Names) {
    if (Names.size() > 0xFF) {
        Print(ColorError, "[BNET] At most 255 users can be invited at once.");
        return;
    }
    packet_.InsertDWORD(Cookie());
    packet_.InsertCSTR(ClanName);
    if (!InsertClanTag(Tag))
        return;
    packet_.InsertBYTE(quint8(Names.size()));
    for (const QString& name : Names)
        packet_.InsertCSTR(name);
    packet_.SendPacket(0x71);
}

void clsConnection::SendInvitationAnswer(quint8 id, const QString& tag, const QString& inviter,
                                         quint8 answer) {
    packet_.InsertDWORD(Cookie());
    if (!InsertClanTag(tag))
        return;
    packet_.InsertCSTR(inviter);
    packet_.InsertBYTE(answer);
    packet_.SendPacket(id);
}

void clsConnection::Send0x72(const QString& Tag, const QString& Inviter, bool Accept) {
    SendInvitationAnswer(0x72, Tag, Inviter, Accept ? 6 : 5);
}

void clsConnection::Send0x79(const QString& Tag, const QString& Inviter, bool Accept) {
    SendInvitationAnswer(0x79, Tag, Inviter, Accept ? 6 : 4);
}

void clsConnection::Send0x73() {
    packet_.InsertDWORD(Cookie());
    if (packet_.SendPacket(0x73))
        Print(ColorError, "Clan has been disbanded, this cannot be undone!!");
}

void clsConnection::Send0x74(const QString& NewChief) {
    if (BotClanTag.isEmpty()) {
        Print(ColorError, "[BNET] You are not a member of a clan.");
        return;
    }
    if (BotClanRank != Chieftain) {
        Print(ColorError, "[BNET] You must be a Chieftain to change the Chieftain of the clan.");
        return;
    }
    packet_.InsertDWORD(Cookie());
    packet_.InsertCSTR(NewChief);
    if (packet_.SendPacket(0x74))
        Print(ColorNotice,
              "[BNET] Attempting to change the Cheiftain of the clan to " + NewChief + "..");
}

void clsConnection::Send0x77(const QString& Account) {
    if (BotClanRank < Shaman) {
        Print(ColorError, "[BNET] Only Chieftain's and Shaman's can invite users to the clan.");
        return;
    }
    packet_.InsertDWORD(Cookie());
    packet_.InsertCSTR(Account);
    if (packet_.SendPacket(0x77))
        Print(ColorNotice, "[BNET] Attempting to invite " + Account + " to the clan.");
}

void clsConnection::Send0x78(const QString& Account) {
    if (BotClanRank < Shaman) {
        Print(ColorError, "[BNET] Only Chieftain's and Shaman's can remove another member.");
        return;
    }
    packet_.InsertDWORD(Cookie());
    packet_.InsertCSTR(Account);
    if (packet_.SendPacket(0x78))
        Print(ColorNotice, "[BNET] Attempting to remove " + Account + " from the clan.");
}

void clsConnection::Send0x78_Leave() {
    packet_.InsertDWORD(Cookie());
    packet_.InsertCSTR(Cfg().UserName);
    if (packet_.SendPacket(0x78))
        Print(ColorNotice, "Attempting to leave the Clan...");
}

void clsConnection::Send0x7A(const QString& Account, quint8 NewRank) {
    if (const QString refusal = ClanRankChangeRefusal(BotClanRank, NewRank); !refusal.isEmpty()) {
        Print(ColorError, refusal);
        return;
    }
    packet_.InsertDWORD(Cookie());
    packet_.InsertCSTR(Account);
    packet_.InsertBYTE(NewRank);
    if (packet_.SendPacket(0x7A))
        Print(ColorNotice, "[BNET] Sent request to change " + Account + "'s rank to " +
                               GetClanRankName(NewRank) + ".");
}

void clsConnection::Send0x7B(const QString& NewMOTD) {
    packet_.InsertDWORD(Cookie());
    packet_.InsertCSTR(NewMOTD);
    if (!packet_.SendPacket(0x7B))
        return;
    Print(ColorStatus, "Sent Request to Change Clan MOTD");
    Send0x7C();
}

void clsConnection::Send0x7C() {
    packet_.InsertDWORD(Cookie());
    if (packet_.SendPacket(0x7C))
        Print(ColorStatus, "Sent Request for Clan MOTD");
}

void clsConnection::Send0x7D() {
    packet_.InsertDWORD(Cookie());
    if (packet_.SendPacket(0x7D))
        Print(ColorStatus, "Sent Request for Clan Member List");
}

// ---- Replies to the clan creator and invitations ------------------------------------------

void clsConnection::Recv0x70() {
    packet_.Skip(4);
    const quint8 result = packet_.GetBYTE();
    if (packet_.ReadPastEnd())
        return;
    if (result == 0) {
        ClanCreatorReply reply{true, "Continue on to Step2!", {}};
        const int count = packet_.GetBYTE();
        for (int i = 0; i < count; ++i) {
            const QString name = packet_.GetCSTR();
            if (packet_.ReadPastEnd())
                break;
            reply.names.append(name);
        }
        Call(ClanEventHooks().AvailabilityChecked, reply);
    } else if (kAvailabilityTexts.contains(result)) {
        Call(ClanEventHooks().AvailabilityChecked,
             ClanCreatorReply{false, kAvailabilityTexts[result], {}});
    }
}

void clsConnection::Recv0x71() {
    packet_.Skip(4);
    const quint8 result = packet_.GetBYTE();
    if (packet_.ReadPastEnd())
        return;
    if (result == 0) {
        Call(ClanEventHooks().InvitationsAnswered,
             ClanCreatorReply{true, "Success, everyone accepted invitation!", {}});
    } else if (kInvitationsTexts.contains(result)) {
        const QString name = packet_.GetCSTR();
        if (!packet_.ReadPastEnd())
            Call(ClanEventHooks().InvitationsAnswered,
                 ClanCreatorReply{false, kInvitationsTexts[result], {name}});
    }
}

void clsConnection::ReadInvitation(int inviteType) {
    packet_.Skip(4);
    ClanInvitation invitation;
    invitation.inviteType = inviteType;
    invitation.tag = DecodeClanTag(packet_.GetBSTR(4));
    invitation.clanName = packet_.GetCSTR();
    invitation.inviter = packet_.GetCSTR();
    if (!packet_.ReadPastEnd())
        Call(ClanEventHooks().Invited, invitation);
}

void clsConnection::Recv0x72() {
    ReadInvitation(1);
}

void clsConnection::Recv0x79() {
    ReadInvitation(2);
}

// ---- Replies to the bot's requests ------------------------------------------------------

void clsConnection::Recv0x73() {
    packet_.Skip(4);
    const quint8 result = packet_.GetBYTE();
    if (packet_.ReadPastEnd())
        return;
    if (result == 0) {
        Print(ColorHighlight, "[BNET] Successfully disbanded the clan!");
        BotClanRank = 0;
        BotClanTag.clear();
    } else if (kDisbandTexts.contains(result)) {
        Print(ColorError, kDisbandTexts[result]);
    }
}

void clsConnection::Recv0x74() {
    packet_.Skip(4);
    const quint8 result = packet_.GetBYTE();
    if (packet_.ReadPastEnd())
        return;
    if (result == 0)
        Print(ColorHighlight, "[BNET] Successfully changed the clan's chieftain!");
    else
        Print(ColorError, "[BNET] Failed to change the clan's chieftain.");
}

void clsConnection::Recv0x77() {
    packet_.Skip(4);
    const quint8 result = packet_.GetBYTE();
    if (packet_.ReadPastEnd())
        return;
    if (result == 0)
        Print(ColorHighlight, "[BNET] Invitation accepted!");
    else if (kInviteTexts.contains(result))
        Print(ColorError, kInviteTexts[result]);
}

void clsConnection::Recv0x78() {
    packet_.Skip(4);
    const quint8 result = packet_.GetBYTE();
    if (!packet_.ReadPastEnd() && result == 0)
        Print(ColorError, "Successfully removed member from the Clan!");
}

void clsConnection::Recv0x7A() {
    packet_.Skip(4);
    const quint8 result = packet_.GetBYTE();
    if (packet_.ReadPastEnd())
        return;
    if (result == 0)
        Print(ColorHighlight, "[BNET] Successfully changed members rank.");
    else if (kRankTexts.contains(result))
        Print(ColorError, kRankTexts[result]);
}

void clsConnection::Recv0x7C() {
    packet_.Skip(8);
    const QString motd = packet_.GetCSTR();
    if (packet_.ReadPastEnd())
        return;
    Print(ColorStatus, "Received Clan MOTD Result");
    ClanMotd = motd;
    Print(ColorHighlight, "Clan Message of the Day: ");
    Print(ColorInfo, "\t" + ClanMotd);
}

void clsConnection::Recv0x7D() {
    packet_.Skip(4);
    const int count = packet_.GetBYTE();
    if (packet_.ReadPastEnd())
        return;
    Print(ColorStatus, "Received Clan Member List Result");
    QList<ClanMember> members;
    for (int i = 0; i < count; ++i) {
        ClanMember member;
        member.Name = packet_.GetCSTR();
        member.Rank = packet_.GetBYTE();
        member.Online = packet_.GetBYTE();
        packet_.GetCSTRBytes(); // the location
        if (packet_.ReadPastEnd())
            break;
        members.append(member);
    }
    Call(ClanEventHooks().MemberList, members);
}

// ---- The server's own notices -----------------------------------------------------------

void clsConnection::Recv0x75() {
    packet_.Skip(1);
    const QString tag = DecodeClanTag(packet_.GetBSTR(4));
    const quint8 rank = packet_.GetBYTE();
    if (packet_.ReadPastEnd())
        return;
    Print(ColorStatus, "Received Clan Information");
    BotClanTag = tag;
    BotClanRank = rank;
    Print(ColorInfo, "You are the " + GetClanRankName(rank) + " of Clan " + BotClanTag);
    Send0x7C();
    Send0x7D();
}

void clsConnection::Recv0x76() {
    const quint8 status = packet_.GetBYTE();
    if (packet_.ReadPastEnd() || status != 1)
        return;
    Print(ColorError, "You have been removed from the Clan!");
    Call(ClanEventHooks().RemovedFromClan);
    BotClanTag.clear();
    BotClanName.clear();
    ClanMotd.clear();
    BotClanRank = 0;
}

void clsConnection::Recv0x7E() {
    const QString name = packet_.GetCSTR();
    if (!packet_.ReadPastEnd())
        Call(ClanEventHooks().MemberRemoved, name);
}

void clsConnection::Recv0x7F() {
    ClanMember member;
    member.Name = packet_.GetCSTR();
    member.Rank = packet_.GetBYTE();
    member.Online = packet_.GetBYTE();
    packet_.GetCSTRBytes(); // the location
    if (!packet_.ReadPastEnd())
        Call(ClanEventHooks().MemberStatus, member);
}

void clsConnection::Recv0x81() {
    const quint8 oldRank = packet_.GetBYTE();
    const quint8 newRank = packet_.GetBYTE();
    const QString by = packet_.GetCSTR();
    if (packet_.ReadPastEnd())
        return;
    Print(ColorHighlight, "[BNET] Your clan rank was changed by " + by + " from " +
                              GetClanRankName(oldRank) + " to " + GetClanRankName(newRank) + ".");
    BotClanRank = newRank;
}
