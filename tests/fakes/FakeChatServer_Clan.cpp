// The fake chat server's clan side: the clan information after chat entry, the answers to the
// bot's clan requests, and the notices a test sends when it wants them.
#include "tests/fakes/FakeChatServer.h"

#include <algorithm>

namespace fakes {

// Takes at most four bytes, reverses them and pads with NULs: "QV" becomes "VQ\0\0", and "ABCDE"
// becomes "DCBA".
QByteArray TagField(const QByteArray& tag) {
    QByteArray field = tag.left(4);
    std::reverse(field.begin(), field.end());
    return field + QByteArray(4 - field.size(), '\0');
}

// Finds the clan of the account named by the last successful logon; before any logon, or for an
// account without a clan, it returns null.
FakeClan* FakeChatServer::LoggedOnClan() {
    const auto account = accounts_.find(uniqueName_.toLower());
    return account != accounts_.end() && account->clan ? &*account->clan : nullptr;
}

void FakeChatServer::SendClanInformation() {
    if (const FakeClan* clan = LoggedOnClan())
        SendFrame(0x75, BodyWriter().Byte(0).Bytes(TagField(clan->tag)).Byte(clan->rank).body);
}

bool FakeChatServer::HandleClan(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    // Every clan request starts with a cookie, which every reply echoes first.
    const quint32 cookie = reader.Dword();
    // The result comes from clanResults and is 0 unless a test set one for this id.
    const quint8 result = clanResults.value(frame.id, 0);
    BodyWriter reply;
    reply.Dword(cookie);
    FakeClan* clan = LoggedOnClan();
    switch (frame.id) {
    case 0x70:
        reply.Byte(result);
        // The candidate list follows only result 0. Without a clan the list is empty, with a count
        // of 0.
        if (result == 0) {
            const QList<QByteArray> candidates = clan ? clan->candidates : QList<QByteArray>{};
            reply.Byte(quint8(candidates.size()));
            for (const QByteArray& name : candidates)
                reply.Text(name);
        }
        break;
    case 0x71: {
        // The clan name, tag and one byte are skipped to reach the first invited name, which is
        // echoed only with results 4 or 5.
        reader.Text();
        reader.Bytes(4);
        reader.Bytes(1);
        const QByteArray firstInvited = reader.Text();
        reply.Byte(result);
        if (result == 4 || result == 5)
            reply.Text(firstInvited);
        break;
    }
    case 0x73:
    case 0x74:
    case 0x77:
    case 0x78:
    case 0x7A:
        reply.Byte(result);
        break;
    case 0x7B:
        // The new message of the day is stored only when the logged-on account has a clan.
        if (clan)
            clan->motd = reader.Text();
        return true; // no answer; the bot asks for the new message itself
    case 0x7C:
        // A zero dword comes before the message, which is empty without a clan.
        reply.Dword(0).Text(clan ? clan->motd : QByteArray());
        break;
    case 0x7D: {
        const QList<FakeClanMember> members = clan ? clan->members : QList<FakeClanMember>{};
        reply.Byte(quint8(members.size()));
        for (const FakeClanMember& m : members)
            reply.Text(m.name).Byte(m.rank).Byte(m.online).Text(m.location);
        break;
    }
    case 0x72:
    case 0x79:
        return true; // invitation answers are only recorded
    default:
        // False tells Handle that the id is no clan request, so the frame gets no answer.
        return false;
    }
    SendFrame(frame.id, reply.body);
    return true;
}

void FakeChatServer::SendMemberRemoved(const QByteArray& name) {
    SendFrame(0x7E, BodyWriter().Text(name).body);
}

void FakeChatServer::SendMemberStatus(const FakeClanMember& m) {
    SendFrame(0x7F, BodyWriter().Text(m.name).Byte(m.rank).Byte(m.online).Text(m.location).body);
}

void FakeChatServer::SendRankChange(quint8 from, quint8 to, const QByteArray& by) {
    SendFrame(0x81, BodyWriter().Byte(from).Byte(to).Text(by).body);
}

void FakeChatServer::SendRemovedFromClan(quint8 status) {
    SendFrame(0x76, BodyWriter().Byte(status).body);
}

void FakeChatServer::SendInvitation(bool creation, const QByteArray& tag,
                                    const QByteArray& clanName, const QByteArray& inviter) {
    // The same fixed cookie goes with every invitation, so the bot's answer to 0x72 or 0x79 can be
    // matched to it.
    SendFrame(creation ? 0x72 : 0x79,
              BodyWriter().Dword(0x1234).Bytes(TagField(tag)).Text(clanName).Text(inviter).body);
}

} // namespace fakes
