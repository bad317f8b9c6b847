// The server's side of the logon arithmetic, written independently of the bot's hashing
// library so that the fakes check what the bot sends: the broken SHA-1 password hashes, the
// CD-key hashes and the NLS (SRP) verifier, server key and proofs.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace fakes {

QByteArray Sha1(const QByteArray& data);
// The Battle.net variant of SHA-1: a different message schedule, zero fill, no length.
QByteArray BrokenSha1(const QByteArray& data);
// The stored hash of the old logon system (of the password as given).
QByteArray OldPasswordHash(const QByteArray& password);
// The proof of the old logon system over both tokens.
QByteArray OldDoublePasswordHash(const QByteArray& storedHash, quint32 clientToken,
                                 quint32 serverToken);

// A CD key as the server knows it.
struct ServerKey {
    quint32 length = 13; // characters of the key text as the bot has it configured
    quint32 product = 0;
    quint32 publicValue = 0;
    QByteArray privateValue; // 4 bytes LE for 13/16-character keys; 10 for 26 (SHA-1 hash)
};
QByteArray KeyHash(const ServerKey& key, quint32 clientToken, quint32 serverToken);

// The server's half of one NLS exchange.
class NlsServer {
public:
    // Salt and verifier for an account whose password the server was told (test set-up).
    static void MakeVerifier(const QByteArray& user, const QByteArray& password, QByteArray& salt,
                             QByteArray& verifier);
    // Starts an exchange: picks b and gives B (32 bytes LE).
    QByteArray Start(const QByteArray& verifier, const QByteArray& clientA);
    // True when the client's M1 proves the password; then M2 is the server's proof.
    bool CheckM1(const QByteArray& user, const QByteArray& salt, const QByteArray& m1,
                 QByteArray& m2) const;

private:
    QByteArray verifier_, a_, b_, bPublic_;
};

} // namespace fakes
