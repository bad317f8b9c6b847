// Broken SHA-1 (its message schedule shifts 1 left where SHA-1 rotates, and it neither pads nor
// appends a length) and standard SHA-1 through libcrypto.
#include "platform/bncsutil/Digest.h"

#include "platform/CryptoLibrary.h"

#include <bit>
#include <cstring>

namespace bncs {
namespace {

void XSha1Block(std::array<std::uint32_t, 5>& state, const std::uint8_t* block) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        w[i] = ReadLe32(block + 4 * i);
    }
    for (int i = 16; i < 80; ++i) {
        w[i] = std::uint32_t(1) << ((w[i - 16] ^ w[i - 14] ^ w[i - 8] ^ w[i - 3]) & 31);
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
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
        const std::uint32_t temp = std::rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = temp;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

} // namespace

std::array<std::uint32_t, 5> XSha1State(std::span<const std::uint8_t> data) {
    std::array<std::uint32_t, 5> state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::size_t offset = 0;
    for (; offset + 64 <= data.size(); offset += 64) {
        XSha1Block(state, data.data() + offset);
    }
    if (offset < data.size()) {
        std::uint8_t last[64] = {};
        std::memcpy(last, data.data() + offset, data.size() - offset);
        XSha1Block(state, last);
    }
    return state;
}

Digest20 XSha1(std::span<const std::uint8_t> data) {
    const auto state = XSha1State(data);
    Digest20 out{};
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[4 * i + j] = static_cast<std::uint8_t>(state[i] >> (8 * j));
        }
    }
    return out;
}

Digest20 Sha1(const CryptoFunctions& crypto, std::span<const std::uint8_t> data) {
    Digest20 out{};
    unsigned int length = 0;
    crypto.EVP_Digest(data.data(), data.size(), out.data(), &length, crypto.EVP_sha1(), nullptr);
    return out;
}

} // namespace bncs
