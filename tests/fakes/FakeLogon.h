// The fake chat and BNLS servers set up for a test's logon: both listening on one address, and
// the chat server knowing the tests' account and CD key.
#pragma once

#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/support/WireBytes.h"

#include <QHostAddress>
#include <QList>
#include <QString>

namespace fakes {

// Listens on the chat port (6112) and the BNLS port (9367) of `address`.
inline bool ListenForLogon(FakeChatServer& chat, FakeBnlsServer& bnls, const QString& address) {
    const bool chatListens = chat.Listen(QHostAddress(address), 6112);
    const bool bnlsListens = bnls.Listen(QHostAddress(address), 9367);
    return chatListens && bnlsListens;
}

// The account "Quorvanel" with the password "Secret", and the WarCraft III key
// "1234567890123" (product 52, public value 6353193, private value 508).
inline void AcceptTestAccount(FakeChatServer& chat) {
    chat.AddAccount("Quorvanel", "Secret");
    chat.keys = {{13, 52, 6353193, testsupport::Le32(508)}};
}

// A logon answer sent once more after the bot entered chat, named by what acting on it would do.
struct LateAnswer {
    QString name;
    FakeFrame frame;
    bool fromBnls = false; // the BNLS server's answer, not the chat server's
};

// Every logon answer the bot acts on, of both logon systems and the version check, each with a
// body that would move a logon on (or print its line) if the bot still took it.
inline QList<LateAnswer> LateLogonAnswers(const FakeChatServer& chat, const FakeBnlsServer& bnls) {
    const auto status = [](quint32 value, const QByteArray& rest = {}) {
        return BodyWriter().Dword(value).Bytes(rest).body;
    };
    const QByteArray serverKey(64, 'k');
    const QByteArray proof(20, 'p');
    return {
        {"0x50 challenge of the other logon system",
         {0x50, chat.ChallengeBody(chat.logonType == 0 ? 2 : 0)}},
        {"0x51 keys accepted", {0x51, status(0)}},
        {"0x51 key in use", {0x51, status(0x201, "Someone")}},
        {"0x3A logged on", {0x3A, status(0)}},
        {"0x3A no account", {0x3A, status(1)}},
        {"0x3A wrong password", {0x3A, status(2)}},
        {"0x3D account created", {0x3D, status(0)}},
        {"0x31 password changed", {0x31, status(1)}},
        {"0x53 server key", {0x53, status(0, serverKey)}},
        {"0x53 no account", {0x53, status(1)}},
        {"0x53 upgrade needed", {0x53, status(5)}},
        {"0x54 proof", {0x54, status(0, proof)}},
        {"0x54 proof, no e-mail", {0x54, status(14, proof)}},
        {"0x54 wrong password", {0x54, status(2)}},
        {"0x52 account created", {0x52, status(0)}},
        {"0x57 upgrade accepted", {0x57, status(0, status(0x1234))}},
        {"0x55 server key", {0x55, status(0, serverKey)}},
        {"0x55 no account", {0x55, status(1)}},
        {"0x56 proof", {0x56, status(0, proof)}},
        {"BNLS version check", {0x09, bnls.VersionCheckBody()}, true},
    };
}

} // namespace fakes
