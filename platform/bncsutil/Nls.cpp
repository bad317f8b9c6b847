// NLS arithmetic on libcrypto big numbers. All values travel and are hashed as 32 little-endian
// bytes; names and passwords are hashed upper-cased.
#include "platform/bncsutil/Nls.h"

#include "platform/CryptoLibrary.h"

#include <algorithm>

namespace bncs {
namespace {

constexpr const char* kModulusHex =
    "F8FF1A8B619918032186B68CA092B5557E976C78C73212D91216F6658523C787";
constexpr unsigned long kGenerator = 47;

// NlsClient::Create fails without libcrypto, and every use comes after it.
const CryptoFunctions& Crypto() {
    return *CryptoLibrary();
}

struct BnFree {
    void operator()(BIGNUM* b) const { Crypto().BN_clear_free(b); }
};
struct CtxFree {
    void operator()(BN_CTX* c) const { Crypto().BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using Ctx = std::unique_ptr<BN_CTX, CtxFree>;

Bn NewBn() {
    return Bn(Crypto().BN_new());
}

Bn FromLe(std::span<const std::uint8_t> bytes) {
    return Bn(Crypto().BN_lebin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

Bn Modulus() {
    BIGNUM* n = nullptr;
    Crypto().BN_hex2bn(&n, kModulusHex);
    return Bn(n);
}

std::optional<Value32> ToLe32(const BIGNUM* value) {
    Value32 out{};
    if (value == nullptr || Crypto().BN_bn2lebinpad(value, out.data(), 32) != 32) {
        return std::nullopt;
    }
    return out;
}

Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return out;
}

// g^e mod N.
Bn PowerOfG(const BIGNUM* e, BN_CTX* ctx) {
    Bn g = NewBn();
    Bn n = Modulus();
    Bn out = NewBn();
    if (!g || !n || !out || !Crypto().BN_set_word(g.get(), kGenerator) ||
        !Crypto().BN_mod_exp(out.get(), g.get(), e, n.get(), ctx)) {
        return nullptr;
    }
    return out;
}

// x = SHA1(salt, SHA1(USER ":" PASSWORD)) as a little-endian number.
Bn PrivateX(std::span<const std::uint8_t, 32> salt, const std::string& upperUser,
            const std::string& upperPassword) {
    Bytes credentials = BytesOf(upperUser + ":" + upperPassword);
    const Digest20 inner = Sha1(Crypto(), credentials);
    Crypto().OPENSSL_cleanse(credentials.data(), credentials.size());
    Bytes outer(salt.begin(), salt.end());
    Append(outer, inner);
    return FromLe(Sha1(Crypto(), outer));
}

std::optional<Value32> Verifier(std::span<const std::uint8_t, 32> salt, const std::string& user,
                                const std::string& password) {
    Ctx ctx(Crypto().BN_CTX_new());
    Bn x = PrivateX(salt, user, password);
    if (!ctx || !x) {
        return std::nullopt;
    }
    Bn v = PowerOfG(x.get(), ctx.get());
    return ToLe32(v.get());
}

// The 40-byte session key: SHA-1 of the even and of the odd bytes of S, interleaved.
Bytes SessionKey(const Value32& s) {
    Bytes even, odd;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        even.push_back(s[i]);
        odd.push_back(s[i + 1]);
    }
    const Digest20 e = Sha1(Crypto(), even);
    const Digest20 o = Sha1(Crypto(), odd);
    Bytes k;
    for (std::size_t i = 0; i < e.size(); ++i) {
        k.push_back(e[i]);
        k.push_back(o[i]);
    }
    return k;
}

// I = SHA1(2F) xor SHA1(N as little-endian bytes).
Digest20 GroupHash() {
    const std::uint8_t g = 0x2F;
    Digest20 i = Sha1(Crypto(), std::span(&g, 1));
    const Digest20 n = Sha1(Crypto(), *ToLe32(Modulus().get()));
    for (std::size_t k = 0; k < i.size(); ++k) {
        i[k] ^= n[k];
    }
    return i;
}

bool RandomValue(std::span<std::uint8_t> out) {
    return Crypto().RAND_priv_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

} // namespace

std::unique_ptr<NlsClient> NlsClient::Create(std::string_view userName, std::string_view password) {
    if (CryptoLibrary() == nullptr) {
        return nullptr;
    }
    std::unique_ptr<NlsClient> client(new NlsClient);
    client->userName_ = std::string(userName);
    client->upperUser_ = UpperAscii(userName);
    client->upperPassword_ = UpperAscii(password);
    Value32 random{};
    if (!RandomValue(random)) {
        return nullptr;
    }
    Ctx ctx(Crypto().BN_CTX_new());
    Bn a = FromLe(random);
    Bn n = Modulus();
    Crypto().OPENSSL_cleanse(random.data(), random.size());
    if (!ctx || !a || !n || !Crypto().BN_nnmod(a.get(), a.get(), n.get(), ctx.get())) {
        return nullptr;
    }
    const auto secret = ToLe32(a.get());
    const auto publicA = ToLe32(PowerOfG(a.get(), ctx.get()).get());
    if (!secret || !publicA) {
        return nullptr;
    }
    client->secretA_ = *secret;
    client->publicA_ = *publicA;
    return client;
}

NlsClient::~NlsClient() {
    Crypto().OPENSSL_cleanse(upperPassword_.data(), upperPassword_.size());
    Crypto().OPENSSL_cleanse(secretA_.data(), secretA_.size());
}

std::optional<Bytes> NlsClient::AccountCreateData() const {
    Value32 salt{};
    if (!RandomValue(salt)) {
        return std::nullopt;
    }
    const auto verifier = Verifier(salt, upperUser_, upperPassword_);
    if (!verifier) {
        return std::nullopt;
    }
    Bytes data(salt.begin(), salt.end());
    Append(data, *verifier);
    Append(data, BytesOf(userName_));
    data.push_back(0);
    return data;
}

std::optional<Digest20> NlsClient::ProofM1(std::span<const std::uint8_t, 32> serverKey,
                                           std::span<const std::uint8_t, 32> salt) {
    expectedM2_.reset();
    Ctx ctx(Crypto().BN_CTX_new());
    Bn n = Modulus();
    Bn b = FromLe(serverKey);
    Bn x = PrivateX(salt, upperUser_, upperPassword_);
    Bn a = FromLe(secretA_);
    Bn base = NewBn(), exponent = NewBn(), u = NewBn(), s = NewBn();
    if (!ctx || !n || !b || !x || !a || !base || !exponent || !u || !s) {
        return std::nullopt;
    }
    // A server key that is 0 mod N would force S to 0 whatever the password.
    if (!Crypto().BN_nnmod(b.get(), b.get(), n.get(), ctx.get()) || Crypto().BN_is_zero(b.get())) {
        return std::nullopt;
    }
    Bn v = PowerOfG(x.get(), ctx.get());
    const Digest20 keyHash = Sha1(Crypto(), serverKey);
    if (!v || !Crypto().BN_bin2bn(keyHash.data(), 4, u.get()) ||
        !Crypto().BN_mod_sub(base.get(), b.get(), v.get(), n.get(), ctx.get()) ||
        !Crypto().BN_mul(exponent.get(), u.get(), x.get(), ctx.get()) ||
        !Crypto().BN_add(exponent.get(), exponent.get(), a.get()) ||
        !Crypto().BN_mod_exp(s.get(), base.get(), exponent.get(), n.get(), ctx.get())) {
        return std::nullopt;
    }
    const auto sBytes = ToLe32(s.get());
    if (!sBytes) {
        return std::nullopt;
    }
    const Bytes k = SessionKey(*sBytes);
    Bytes proof;
    Append(proof, GroupHash());
    Append(proof, Sha1(Crypto(), BytesOf(upperUser_)));
    Append(proof, salt);
    Append(proof, publicA_);
    Append(proof, serverKey);
    Append(proof, k);
    const Digest20 m1 = Sha1(Crypto(), proof);

    Bytes serverProof(publicA_.begin(), publicA_.end());
    Append(serverProof, m1);
    Append(serverProof, k);
    expectedM2_ = Sha1(Crypto(), serverProof);
    return m1;
}

bool NlsClient::CheckM2(std::span<const std::uint8_t, 20> m2) const {
    return expectedM2_ && Crypto().CRYPTO_memcmp(expectedM2_->data(), m2.data(), m2.size()) == 0;
}

std::optional<Bytes> NlsClient::ChangeProof(std::span<const std::uint8_t, 32> serverKey,
                                            std::span<const std::uint8_t, 32> salt,
                                            std::string_view newPassword) {
    const auto m1 = ProofM1(serverKey, salt);
    Value32 newSalt{};
    if (!m1 || !RandomValue(newSalt)) {
        return std::nullopt;
    }
    std::string upperNew = UpperAscii(newPassword);
    const auto verifier = Verifier(newSalt, upperUser_, upperNew);
    Crypto().OPENSSL_cleanse(upperNew.data(), upperNew.size());
    if (!verifier) {
        return std::nullopt;
    }
    Bytes proof(m1->begin(), m1->end());
    Append(proof, newSalt);
    Append(proof, *verifier);
    return proof;
}

} // namespace bncs
