/*
 * Computes the server's side of both logon systems, using OpenSSL big numbers and SHA-1 alongside
 * its own BrokenSha1, so the fakes can check what the client sends. The old system hashes the
 * password with BrokenSha1 and then hashes both tokens together with that stored hash. Key hashes
 * use real SHA-1 for a 10-byte private value and BrokenSha1 for any other length. NlsServer keeps
 * state for one exchange: MakeVerifier is static set-up, while Start must run before CheckM1
 * because it stores the verifier, A, b and B that CheckM1 reads. All big numbers go over the wire
 * as 32 little-endian bytes.
 */
#include "tests/fakes/ServerCrypto.h"

#include "tests/support/WireBytes.h"

#include <array>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace fakes {

using testsupport::Le32;

namespace {

// Rotates left. It is called only with counts 5 and 30, where both shifts stay below 32.
quint32 Rol(quint32 x, int n) {
    return (x << n) | (x >> (32 - n));
}

struct BnDeleter {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;

Bn FromLE(const QByteArray& bytes) {
    // Reads the bytes as a little-endian number into a new BIGNUM, which the returned Bn frees.
    return Bn(BN_lebin2bn(reinterpret_cast<const unsigned char*>(bytes.constData()),
                          int(bytes.size()), nullptr));
}

QByteArray ToLE32Bytes(const BIGNUM* n) {
    QByteArray out(32, '\0');
    // Pads with zeros at the high end to exactly 32 bytes.
    BN_bn2lebinpad(n, reinterpret_cast<unsigned char*>(out.data()), 32);
    return out;
}

Bn Modulus() {
    BIGNUM* n = nullptr;
    BN_hex2bn(&n, "F8FF1A8B619918032186B68CA092B5557E976C78C73212D91216F6658523C787");
    return Bn(n);
}

Bn Generator() {
    Bn g(BN_new());
    BN_set_word(g.get(), 47);
    return g;
}

QByteArray Upper(QByteArray text) {
    return text.toUpper();
}

// The private key x of the verifier.
Bn PrivateX(const QByteArray& user, const QByteArray& password, const QByteArray& salt) {
    // Both the name and the password are upper-cased before hashing; x is SHA-1(salt +
    // SHA-1(USER:PASSWORD)), read as little-endian.
    const QByteArray inner = Sha1(Upper(user) + ':' + Upper(password));
    return FromLE(Sha1(salt + inner));
}

QByteArray Interleave(const QByteArray& s) {
    // Needs 32 bytes. The even and odd positions are hashed apart, and the two 20-byte hashes are
    // interleaved byte by byte into a 40-byte key.
    QByteArray even, odd;
    for (int i = 0; i < 32; ++i)
        (i % 2 ? odd : even).append(s[i]);
    const QByteArray e = Sha1(even), o = Sha1(odd);
    QByteArray k;
    for (int i = 0; i < 20; ++i)
        k.append(e[i]).append(o[i]);
    return k;
}

} // namespace

QByteArray Sha1(const QByteArray& data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // For SHA-1 size ends up 20, so the result is always 20 bytes.
    EVP_Digest(data.constData(), size_t(data.size()), md, &size, EVP_sha1(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(md), int(size));
}

QByteArray BrokenSha1(const QByteArray& data) {
    std::array<quint32, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    // Each 64-byte block is read as little-endian words, and the last block is zero-filled with no
    // length added. Trailing zero bytes therefore do not change the hash, and an empty input
    // returns the initial words.
    for (qsizetype at = 0; at < data.size(); at += 64) {
        QByteArray block = data.mid(at, 64);
        block.append(QByteArray(64 - block.size(), '\0'));
        std::array<quint32, 80> w{};
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 4; ++j)
                w[i] |= quint32(quint8(block[4 * i + j])) << (8 * j);
        for (int i = 16; i < 80; ++i)
            w[i] = 1u << ((w[i - 16] ^ w[i - 14] ^ w[i - 8] ^ w[i - 3]) & 31);
        quint32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            quint32 f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const quint32 temp = Rol(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = Rol(b, 30);
            b = a;
            a = temp;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    QByteArray out;
    // The five words are written little-endian, which gives 20 bytes.
    for (const quint32 word : h)
        out.append(Le32(word));
    return out;
}

QByteArray OldPasswordHash(const QByteArray& password) {
    return BrokenSha1(password);
}

QByteArray OldDoublePasswordHash(const QByteArray& storedHash, quint32 clientToken,
                                 quint32 serverToken) {
    // The hashed input is the client token, the server token (4 bytes LE each) and then the stored
    // hash.
    return BrokenSha1(Le32(clientToken) + Le32(serverToken) + storedHash);
}

QByteArray KeyHash(const ServerKey& key, quint32 clientToken, quint32 serverToken) {
    // The head is 16 bytes. A 10-byte private value gets real SHA-1 directly after it, while any
    // other length goes through BrokenSha1 with a zero dword before the private value.
    const QByteArray head =
        Le32(clientToken) + Le32(serverToken) + Le32(key.product) + Le32(key.publicValue);
    if (key.privateValue.size() == 10)
        return Sha1(head + key.privateValue);
    return BrokenSha1(head + Le32(0) + key.privateValue);
}

void NlsServer::MakeVerifier(const QByteArray& user, const QByteArray& password, QByteArray& salt,
                             QByteArray& verifier) {
    // The salt is random on each call, so two calls for the same password give different
    // verifiers.
    salt = QByteArray(32, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), 32);
    const Bn x = PrivateX(user, password, salt);
    Bn v(BN_new());
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
    // v = g^x mod N, where the Generator and Modulus helpers supply g and N.
    BN_mod_exp(v.get(), Generator().get(), x.get(), Modulus().get(), ctx.get());
    verifier = ToLE32Bytes(v.get());
}

QByteArray NlsServer::Start(const QByteArray& verifier, const QByteArray& clientA) {
    verifier_ = verifier;
    a_ = clientA;
    b_ = QByteArray(32, '\0');
    // b_ is kept unreduced, so CheckM1 reduces it modulo N again to get the same exponent.
    RAND_bytes(reinterpret_cast<unsigned char*>(b_.data()), 32);
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
    const Bn n = Modulus();
    Bn b = FromLE(b_);
    BN_mod(b.get(), b.get(), n.get(), ctx.get());
    Bn gb(BN_new()), result(BN_new());
    BN_mod_exp(gb.get(), Generator().get(), b.get(), n.get(), ctx.get());
    // B = (v + g^b) mod N. It is kept in bPublic_ because CheckM1 hashes it.
    BN_mod_add(result.get(), FromLE(verifier).get(), gb.get(), n.get(), ctx.get());
    bPublic_ = ToLE32Bytes(result.get());
    return bPublic_;
}

bool NlsServer::CheckM1(const QByteArray& user, const QByteArray& salt, const QByteArray& m1,
                        QByteArray& m2) const {
    // A wrong-sized A or M1 fails at once, and in that case m2 is left untouched.
    if (a_.size() != 32 || m1.size() != 20)
        return false;
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
    const Bn n = Modulus();
    const QByteArray uHash = Sha1(bPublic_);
    Bn u(BN_new());
    // u is the first four bytes of SHA-1(B), read big-endian.
    BN_set_word(u.get(), (quint32(quint8(uHash[0])) << 24) | (quint32(quint8(uHash[1])) << 16) |
                             (quint32(quint8(uHash[2])) << 8) | quint32(quint8(uHash[3])));
    Bn vu(BN_new()), base(BN_new()), s(BN_new());
    BN_mod_exp(vu.get(), FromLE(verifier_).get(), u.get(), n.get(), ctx.get());
    BN_mod_mul(base.get(), FromLE(a_).get(), vu.get(), n.get(), ctx.get());
    Bn b = FromLE(b_);
    BN_mod(b.get(), b.get(), n.get(), ctx.get());
    // S = (A * v^u)^b mod N, and the session key K is Interleave of its 32 little-endian bytes.
    BN_mod_exp(s.get(), base.get(), b.get(), n.get(), ctx.get());
    const QByteArray k = Interleave(ToLE32Bytes(s.get()));
    const QByteArray i = QByteArray::fromHex("6c0e97ed0af96babb15889eb8bba25a4f08c01f8");
    const QByteArray expected = Sha1(i + Sha1(Upper(user)) + salt + a_ + bPublic_ + k);
    if (expected != m1)
        return false;
    m2 = Sha1(a_ + m1 + k);
    return true;
}

} // namespace fakes
