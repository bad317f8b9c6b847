/*
 * Runs the server side of the fake chat server's logon and chat. Handle sends each received frame,
 * by id, to a handler that reads the body with BodyReader, checks it against the stored accounts
 * and keys, and answers with SendFrame. The handlers depend on one another in order: 0x51 stores
 * the client token that the key hashes need, and 0x53 or 0x55 stores the NLS user and starts nls_
 * for the proof that follows. A successful logon sets the unique name that chat entry, the channel
 * and the clan side use. Each optional status field, when set, replaces the server's own answer.
 * Accounts outlive a connection; the per-connection state does not.
 */
#include "tests/fakes/FakeChatServer.h"

namespace fakes {

FakeChatServer::FakeChatServer(QObject* parent) : FakeServer(Framing::Bncs, parent) {}

void FakeChatServer::AddAccount(const QByteArray& name, const QByteArray& password,
                                const QByteArray& email) {
    FakeAccount account;
    account.email = email;
    // The password is lower-cased before both hashes, so "Secret" and "secret" give the same
    // stored account.
    account.password = password.toLower();
    account.oldHash = OldPasswordHash(account.password);
    NlsServer::MakeVerifier(name, account.password, account.salt, account.verifier);
    // The map key is lower-cased, so adding the same name in another case replaces the earlier
    // account.
    accounts_[name.toLower()] = account;
}

QList<QByteArray> FakeChatServer::ChatLines() const {
    QList<QByteArray> lines;
    for (const FakeFrame& frame : received)
        if (frame.id == 0x0E)
            lines << frame.body.chopped(frame.body.endsWith('\0') ? 1 : 0);
    return lines;
}

const FakeAccount* FakeChatServer::Account(const QByteArray& name) const {
    const auto it = accounts_.constFind(name.toLower());
    // The pointer refers into accounts_, so it stays valid only until that map is changed.
    return it == accounts_.cend() ? nullptr : &*it;
}

void FakeChatServer::SetClan(const QByteArray& account, const FakeClan& clan) {
    if (accounts_.contains(account.toLower()))
        accounts_[account.toLower()].clan = clan;
}

void FakeChatServer::OnConnected() {
    // Resets only the per-connection logon state, so a reconnect starts a fresh handshake while
    // the accounts, keys and options stay as they were.
    protocolByteSeen = false;
    clientToken_ = 0;
    nls_ = NlsServer();
    nlsUser_.clear();
}

qsizetype FakeChatServer::TakePreamble(const QByteArray& bytes) {
    // The connection must open with the single byte 0x01; any other first byte gives -1.
    if (bytes[0] != char(0x01))
        return -1;
    protocolByteSeen = true;
    // One byte is taken; the frames start right after it.
    return 1;
}

void FakeChatServer::Handle(const FakeFrame& frame) {
    switch (frame.id) {
    case 0x50:
        OnAuthInfo(frame);
        break;
    case 0x00:
        if (echoNull)
            SendFrame(0x00, {});
        break;
    case 0x25:
        break; // the bot's answer is only recorded
    case 0x51:
        OnAuthCheck(frame);
        break;
    case 0x3A:
        OnOldLogon(frame);
        break;
    case 0x3D:
        OnOldCreate(frame);
        break;
    case 0x31:
        OnOldChange(frame);
        break;
    case 0x53:
        OnNlsLogon(frame, 0x53, nlsLogonStatus);
        break;
    case 0x55:
        OnNlsLogon(frame, 0x55, nlsChangeStatus);
        break;
    case 0x54:
        OnNlsProof(frame);
        break;
    case 0x56:
        OnNlsChangeProof(frame);
        break;
    case 0x52:
        OnNlsCreate(frame);
        break;
    case 0x57:
        SendFrame(0x57, BodyWriter().Dword(upgradeStatus).Dword(upgradeToken).body);
        break;
    case 0x59:
        // Stores the e-mail for the account named in the last NLS logon; without one, nothing
        // changes.
        if (FakeAccount* account = accounts_.contains(nlsUser_) ? &accounts_[nlsUser_] : nullptr)
            account->email = BodyReader(frame.body).Text();
        break;
    case 0x0A:
        OnEnterChat(frame);
        break;
    case 0x0C:
        OnJoin(frame);
        break;
    case 0x46:
        OnNews();
        break;
    case 0x0E:
        OnChatLine(frame);
        break;
    case 0x26:
        OnReadUserData(frame);
        break;
    default:
        // Ids that HandleClan does not know come back false from it and get no answer.
        HandleClan(frame);
        break; // else recorded only: 0x14, 0x10, 0x27, 0x5A, 0x5B
    }
}

QByteArray FakeChatServer::ChallengeBody(quint32 ofLogonType) const {
    // Fields in order: the logon type, the server token, a zero dword, the file time bytes, then
    // the archive name and the formula as texts.
    return BodyWriter()
        .Dword(ofLogonType)
        .Dword(serverToken)
        .Dword(0)
        .Bytes(fileTime)
        .Text(archiveName)
        .Text(formula)
        .body;
}

void FakeChatServer::OnAuthInfo(const FakeFrame&) {
    SendFrame(0x50, ChallengeBody(logonType));
    // The ping goes after the challenge, and only when sendPing is set.
    if (sendPing)
        SendFrame(0x25, BodyWriter().Dword(pingValue).body);
}

quint32 FakeChatServer::CheckKeys(BodyReader& reader, quint32 count) {
    for (quint32 i = 0; i < count; ++i) {
        // A failing first key gives 0x200, and a failing later key gives 0x210. The loop stops at
        // the first failure.
        const quint32 failed = i == 0 ? 0x200 : 0x210;
        const quint32 length = reader.Dword();
        const quint32 product = reader.Dword();
        const quint32 publicValue = reader.Dword();
        // Each key record is its length, product and public value, an unread dword, then a 20-byte
        // hash.
        reader.Dword();
        const QByteArray hash = reader.Bytes(20);
        if (reader.Short())
            return failed;
        const auto key = std::find_if(keys.cbegin(), keys.cend(), [&](const ServerKey& k) {
            return k.product == product && k.publicValue == publicValue && k.length == length;
        });
        // The key must match on product, public value and length, and its hash is computed with
        // the client token read earlier in OnAuthCheck. That is why clientToken_ is set before
        // CheckKeys runs.
        if (key == keys.cend() || KeyHash(*key, clientToken_, serverToken) != hash)
            return failed;
    }
    return 0;
}

void FakeChatServer::OnAuthCheck(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    // Stored before the keys are checked, since CheckKeys hashes with it.
    clientToken_ = reader.Dword();
    const quint32 version = reader.Dword();
    const quint32 checksum = reader.Dword();
    const quint32 count = reader.Dword();
    // This dword is skipped and never checked.
    reader.Dword();
    quint32 result = CheckKeys(reader, count);
    // Later checks override earlier ones. With both a wrong checksum and a wrong version, the
    // answer is 0x101. A set keyResult overrides them all.
    if (expectedChecksum && checksum != *expectedChecksum)
        result = 0x100;
    if (expectedVersion && version != *expectedVersion)
        result = 0x101;
    if (keyResult)
        result = *keyResult;
    BodyWriter reply;
    reply.Dword(result);
    // The key owner's name follows only these two results.
    if (result == 0x201 || result == 0x211)
        reply.Text(keyOwner);
    SendFrame(0x51, reply.body);
}

void FakeChatServer::OnOldLogon(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    const quint32 ct = reader.Dword();
    const quint32 st = reader.Dword();
    const QByteArray proof = reader.Bytes(20);
    const QByteArray name = reader.Text();
    quint32 result = 1;
    // The result is 1 for an unknown account. For a known account it is 0 only when the proof
    // equals the double hash of the stored hash with the sent tokens and the echoed server token
    // matches; otherwise it is 2.
    if (const FakeAccount* account = Account(name))
        result =
            OldDoublePasswordHash(account->oldHash, ct, st) == proof && st == serverToken ? 0 : 2;
    // The unique name follows the computed result, even when logonResult sends a different status.
    if (result == 0)
        uniqueName_ = name;
    Status(0x3A, logonResult.value_or(result));
}

void FakeChatServer::OnOldCreate(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    const QByteArray hash = reader.Bytes(20);
    const QByteArray name = reader.Text();
    // The result is 4 when the name is taken. A new account stores only the old hash, so it has no
    // NLS verifier and cannot log on through 0x53.
    quint32 result = Account(name) ? 4 : 0;
    // A forced createResult never creates the account, even when it forces 0.
    if (result == 0 && !createResult) {
        FakeAccount account;
        account.oldHash = hash;
        accounts_[name.toLower()] = account;
    }
    Status(0x3D, createResult.value_or(result));
}

void FakeChatServer::OnOldChange(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    const quint32 ct = reader.Dword();
    const quint32 st = reader.Dword();
    const QByteArray oldProof = reader.Bytes(20);
    const QByteArray newHash = reader.Bytes(20);
    const QByteArray name = reader.Text();
    // Here 1 means changed and 0 means refused. A forced changeResult leaves the stored hash
    // untouched.
    quint32 result = 0;
    if (accounts_.contains(name.toLower())) {
        FakeAccount& account = accounts_[name.toLower()];
        if (OldDoublePasswordHash(account.oldHash, ct, st) == oldProof && !changeResult) {
            account.oldHash = newHash;
            result = 1;
        }
    }
    Status(0x31, changeResult.value_or(result));
}

void FakeChatServer::OnNlsLogon(const FakeFrame& frame, quint8 replyId,
                                std::optional<quint32> forced) {
    BodyReader reader(frame.body);
    // A is the bot's 32-byte public value. The lower-cased name is kept for the proof message that
    // follows.
    const QByteArray a = reader.Bytes(32);
    nlsUser_ = reader.Text().toLower();
    const FakeAccount* account = Account(nlsUser_);
    // The status is 1 for an unknown account, 5 when the account needs an upgrade, and 0
    // otherwise.
    quint32 status = !account ? 1 : account->needsUpgrade ? 5 : 0;
    if (forced)
        status = *forced;
    BodyWriter reply;
    reply.Dword(status);
    // The salt and the server's answer to A from nls_.Start are added only on status 0 with a full
    // body. A forced 0 for an unknown account sends the status alone.
    if (status == 0 && account && !reader.Short())
        reply.Bytes(account->salt).Bytes(nls_.Start(account->verifier, a));
    SendFrame(replyId, reply.body);
}

void FakeChatServer::OnNlsProof(const FakeFrame& frame) {
    const FakeAccount* account = Account(nlsUser_);
    QByteArray m2;
    quint32 status = 2;
    // The body is M1. A wrong proof, or no NLS user, leaves status 2. A true proof gives 14 when
    // the account has no e-mail, so an account made by 0x52 answers 14 until 0x59 sets one.
    if (account && nls_.CheckM1(nlsUser_, account->salt, frame.body, m2))
        status = account->email.isEmpty() ? 14 : 0;
    if (nlsProofStatus)
        status = *nlsProofStatus;
    // Flips the lowest bit of M2's first byte, so the bot's own check of the server proof fails.
    if (corruptProof && !m2.isEmpty())
        m2[0] = char(m2[0] ^ 1);
    BodyWriter reply;
    reply.Dword(status);
    if (status == 0 || status == 14) {
        // A status forced to 0 or 14 without a computed M2 sends 20 zero bytes in its place.
        reply.Bytes(m2.isEmpty() ? QByteArray(20, '\0') : m2);
        uniqueName_ = nlsUser_;
    }
    SendFrame(0x54, reply.body);
}

void FakeChatServer::OnNlsChangeProof(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    const QByteArray m1 = reader.Bytes(20);
    const QByteArray newSalt = reader.Bytes(32);
    const QByteArray newVerifier = reader.Bytes(32);
    FakeAccount* account = accounts_.contains(nlsUser_) ? &accounts_[nlsUser_] : nullptr;
    QByteArray m2;
    quint32 status = 2;
    // A body shorter than M1 plus the new salt and the new verifier fails with status 2.
    if (account && !reader.Short() && nls_.CheckM1(nlsUser_, account->salt, m1, m2))
        status = 0;
    if (nlsChangeProofStatus)
        status = *nlsChangeProofStatus;
    // The new salt and verifier are stored on any 0, including one forced by nlsChangeProofStatus
    // while the proof was wrong.
    if (status == 0 && account) {
        account->salt = newSalt;
        account->verifier = newVerifier;
    }
    if (corruptProof && !m2.isEmpty())
        m2[0] = char(m2[0] ^ 1);
    BodyWriter reply;
    reply.Dword(status);
    if (status == 0)
        reply.Bytes(m2.isEmpty() ? QByteArray(20, '\0') : m2);
    SendFrame(0x56, reply.body);
}

void FakeChatServer::OnNlsCreate(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    FakeAccount account;
    account.salt = reader.Bytes(32);
    account.verifier = reader.Bytes(32);
    const QByteArray name = reader.Text();
    // The status is 7 for a short body, 4 for a taken name, and 0 otherwise. The stored account
    // has no password, old hash or e-mail.
    quint32 status = reader.Short() ? 7 : Account(name) ? 4 : 0;
    if (nlsCreateStatus)
        status = *nlsCreateStatus;
    if (status == 0)
        accounts_[name.toLower()] = account;
    Status(0x52, status);
}

void FakeChatServer::OnEnterChat(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    const QByteArray requested = reader.Text();
    // After a logon the name is the logged-on one, and the requested name is used only when no
    // logon set a unique name.
    const QByteArray unique = uniqueName_.isEmpty() ? requested : uniqueName_;
    SendFrame(0x0A, BodyWriter().Text(unique).Text(statstring).Text(unique).body);
    // The clan information follows chat entry and is sent only for an account in a clan.
    SendClanInformation();
}

void FakeChatServer::OnJoin(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    // The dword before the channel name is read and ignored.
    reader.Dword();
    channelJoined = reader.Text();
    // The bot's own name appears in both events that follow a join.
    const QByteArray bot = botChannelName.isEmpty() ? uniqueName_ : botChannelName;
    SendChatEvent(7, 0, 0, bot, channelJoined);
    SendChatEvent(1, 0, 32, bot, statstring);
}

// Only "/who" is answered; every other line is recorded only.
void FakeChatServer::OnChatLine(const FakeFrame& frame) {
    const QByteArray line = BodyReader(frame.body).Text();
    if (!line.startsWith("/who "))
        return;
    // "/who " is five characters, so the channel name starts at index 5. The lookup is
    // lower-cased, while the heading repeats the name as typed.
    const QByteArray channel = line.mid(5);
    const auto listing = whoListings.constFind(channel.toLower());
    if (listing == whoListings.cend()) {
        SendChatEvent(19, 0, 0, "", "That channel does not exist.");
        return;
    }
    SendChatEvent(18, 0, 0, "", "Users in channel " + channel + ":");
    for (const QByteArray& names : *listing)
        SendChatEvent(18, 0, 0, "", names);
}

void FakeChatServer::OnNews() {
    BodyWriter reply;
    // The count byte is followed by three zero dwords. Each entry then carries the same fixed
    // dword before its text.
    reply.Byte(quint8(news.size())).Dword(0).Dword(0).Dword(0);
    for (const QByteArray& entry : news)
        reply.Dword(0x5F000000).Text(entry);
    SendFrame(0x46, reply.body);
}

void FakeChatServer::OnReadUserData(const FakeFrame& frame) {
    BodyReader reader(frame.body);
    // Both counts are capped at 64, and the capped values are echoed back. This keeps the reply's
    // counts equal to the texts that follow.
    const quint32 accountCount = qMin<quint32>(reader.Dword(), 64);
    const quint32 keyCount = qMin<quint32>(reader.Dword(), 64);
    const quint32 request = reader.Dword();
    QList<QByteArray> names, keys;
    for (quint32 i = 0; i < accountCount; ++i)
        names << reader.Text().toLower();
    for (quint32 i = 0; i < keyCount; ++i)
        keys << reader.Text();
    BodyWriter reply;
    reply.Dword(accountCount).Dword(keyCount).Dword(request);
    // The answers are sent name by name, each with every key in order. Two names and three keys
    // give six texts, and each unset value is empty.
    for (const QByteArray& name : names)
        for (const QByteArray& key : keys)
            reply.Text(userData.value(name).value(key));
    SendFrame(0x26, reply.body);
}

QByteArray FakeChatServer::ChatEventBody(quint32 id, quint32 flags, quint32 ping,
                                         const QByteArray& user, const QByteArray& text) {
    // Six dwords (id, flags, ping and three zeros) come before the user and the text.
    return BodyWriter()
        .Dword(id)
        .Dword(flags)
        .Dword(ping)
        .Dword(0)
        .Dword(0)
        .Dword(0)
        .Text(user)
        .Text(text)
        .body;
}

void FakeChatServer::SendChatEvent(quint32 id, quint32 flags, quint32 ping, const QByteArray& user,
                                   const QByteArray& text) {
    SendFrame(0x0F, ChatEventBody(id, flags, ping, user, text));
}

} // namespace fakes
