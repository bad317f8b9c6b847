// A chat server of our own for tests and for trying the bot by hand: it speaks the server side
// of the logon (old system and NLS), checks every hash and proof the bot sends, answers each
// status the bot handles on request, and carries a small channel.
#pragma once

#include "tests/fakes/FakeClan.h"
#include "tests/fakes/FakeServer.h"
#include "tests/fakes/ServerCrypto.h"

#include <QMap>
#include <optional>

namespace fakes {

struct FakeAccount {
    QByteArray password;       // lower-cased by the bot before hashing
    QByteArray oldHash;        // the old system's stored hash
    QByteArray salt, verifier; // the NLS verifier
    QByteArray email;
    bool needsUpgrade = false; // NLS status 5
    std::optional<FakeClan> clan;
};

class FakeChatServer : public FakeServer {
    Q_OBJECT
public:
    explicit FakeChatServer(QObject* parent = nullptr);

    // An account known to both logon systems.
    void AddAccount(const QByteArray& name, const QByteArray& password,
                    const QByteArray& email = "owner@example.org");
    const FakeAccount* Account(const QByteArray& name) const;
    // The text of each chat line (0x0E) received, in order, without its closing NUL.
    QList<QByteArray> ChatLines() const;
    // Puts a known account into a clan: the server tells it so after chat entry.
    void SetClan(const QByteArray& account, const FakeClan& clan);

    // The challenge of 0x50.
    quint32 logonType = 0;
    quint32 serverToken = 0x13572468;
    QByteArray fileTime = QByteArray::fromHex("0011223344556677");
    QByteArray archiveName = "ver-IX86-1.mpq";
    QByteArray formula = "A=3845581634 B=880823580 C=1363937103 4 A=A-S B=B-C C=C-A A=A-B";
    // The body of 0x50 with the challenge of that logon system.
    QByteArray ChallengeBody(quint32 ofLogonType) const;
    // A ping at connect, answered by 0x25 with the same value.
    bool sendPing = true;
    quint32 pingValue = 0x00C0FFEE;

    // The version check: when set, 0x51 must carry these or gets 0x101 / 0x100.
    std::optional<quint32> expectedVersion;
    std::optional<quint32> expectedChecksum;
    // Keys the server accepts; a key hash that does not match gets 0x200 (0x210 expansion).
    QList<ServerKey> keys;
    std::optional<quint32> keyResult; // answers 0x51 with this instead of checking
    QByteArray keyOwner;              // text after 0x201 and 0x211

    // Forced statuses: each replaces the server's own answer to that message.
    std::optional<quint32> logonResult;          // 0x3A
    std::optional<quint32> createResult;         // 0x3D
    std::optional<quint32> changeResult;         // 0x31
    std::optional<quint32> nlsLogonStatus;       // 0x53
    std::optional<quint32> nlsProofStatus;       // 0x54 (14 answers "no e-mail" with a true proof)
    std::optional<quint32> nlsCreateStatus;      // 0x52
    std::optional<quint32> nlsChangeStatus;      // 0x55
    std::optional<quint32> nlsChangeProofStatus; // 0x56
    quint32 upgradeStatus = 0;                   // 0x57
    quint32 upgradeToken = 0x24681357;
    bool corruptProof = false; // the server's M2 is wrong (a server that does not know the
                               // password)
    bool echoNull = false;     // answers every 0x00 of the bot with a 0x00, as some servers do

    // The chat.
    QByteArray statstring = "PXES 0 0 0 0 0 0 0 0 PXES";
    QList<QByteArray> news;
    QByteArray channelJoined;  // the last channel of 0x0C
    QByteArray botChannelName; // the bot's name in its channel; its unique name when empty

    // User data: each account's values by key ("profile\\sex", "system\\last logon"), keyed by
    // the lower-cased account name; 0x26 answers them (a key not set answers empty) and 0x27
    // is only recorded.
    QMap<QByteArray, QMap<QByteArray, QByteArray>> userData;
    void SetUserData(const QByteArray& account, const QByteArray& key, const QByteArray& value) {
        userData[account.toLower()][key] = value;
    }

    static QByteArray ChatEventBody(quint32 id, quint32 flags, quint32 ping, const QByteArray& user,
                                    const QByteArray& text);
    // What "/who <channel>" lists, by lower-cased channel name: the lines after the heading
    // "Users in channel <channel>:", each an information event. Any other channel gets the
    // error "That channel does not exist."
    QMap<QByteArray, QList<QByteArray>> whoListings;

    // Sends one chat event.
    void SendChatEvent(quint32 id, quint32 flags, quint32 ping, const QByteArray& user,
                       const QByteArray& text);
    bool protocolByteSeen = false;

    // The clan side: the result byte each clan request is answered with (0 unless set here),
    // and the server's own clan notices and invitations, sent on demand.
    QMap<quint8, quint8> clanResults;
    void SendMemberRemoved(const QByteArray& name);                    // 0x7E
    void SendMemberStatus(const FakeClanMember& member);               // 0x7F
    void SendRankChange(quint8 from, quint8 to, const QByteArray& by); // 0x81
    void SendRemovedFromClan(quint8 status = 1);                       // 0x76
    // 0x72 for a clan being created, else 0x79.
    void SendInvitation(bool creation, const QByteArray& tag, const QByteArray& clanName,
                        const QByteArray& inviter);

protected:
    void OnConnected() override;
    qsizetype TakePreamble(const QByteArray& bytes) override;
    void Handle(const FakeFrame& frame) override;

private:
    void OnAuthInfo(const FakeFrame& frame);
    void OnAuthCheck(const FakeFrame& frame);
    void OnOldLogon(const FakeFrame& frame);
    void OnOldCreate(const FakeFrame& frame);
    void OnOldChange(const FakeFrame& frame);
    void OnNlsLogon(const FakeFrame& frame, quint8 replyId, std::optional<quint32> forced);
    void OnNlsProof(const FakeFrame& frame);
    void OnNlsCreate(const FakeFrame& frame);
    void OnNlsChangeProof(const FakeFrame& frame);
    void OnEnterChat(const FakeFrame& frame);
    void OnJoin(const FakeFrame& frame);
    void OnChatLine(const FakeFrame& frame);
    void OnNews();
    void SendClanInformation();
    bool HandleClan(const FakeFrame& frame); // false for an id that is not a clan request
    FakeClan* LoggedOnClan();
    void OnReadUserData(const FakeFrame& frame);
    void Status(quint8 id, quint32 status) { SendFrame(id, BodyWriter().Dword(status).body); }
    quint32 CheckKeys(BodyReader& reader, quint32 count);

    QMap<QByteArray, FakeAccount> accounts_; // by lower-cased name
    quint32 clientToken_ = 0;
    NlsServer nls_;
    QByteArray nlsUser_;
    QByteArray uniqueName_;
};

} // namespace fakes
