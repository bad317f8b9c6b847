// The fake chat and BNLS servers set up for a test's logon: both listening on one address, and
// the chat server knowing the tests' account and CD key.
#pragma once

#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/support/WireBytes.h"

#include <QHostAddress>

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

} // namespace fakes
