// The three CD-key decoders. Each works on its own copy of the key with the dashes and blanks
// gone and the letters upper-cased.
#include "platform/bncsutil/CdKey.h"

#include "platform/CryptoLibrary.h"

#include <algorithm>
#include <string>

namespace bncs {
namespace {

constexpr std::uint32_t kShuffleSeed = 0x13AC9741;

std::string Normalised(std::string_view text) {
    std::string key;
    for (const char c : text) {
        if (c == '-' || c == ' ') {
            continue;
        }
        key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return key;
}

bool AllDigits(const std::string& key) {
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// acc = 3; acc += value ^ (2 * acc) for each value.
template <class Values> std::uint32_t CheckSum(const Values& values) {
    std::uint32_t acc = 3;
    for (const auto v : values) {
        acc += static_cast<std::uint32_t>(v) ^ (2 * acc);
    }
    return acc;
}

std::uint32_t DecimalOf(const std::string& digits, std::size_t from, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        value = value * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    }
    return value;
}

std::uint32_t HexOf(const std::string& digits, std::size_t from, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = digits[i];
        value = value << 4 | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return value;
}

std::optional<CdKey> Decode13(const std::string& key) {
    if (!AllDigits(key)) {
        return std::nullopt;
    }
    std::array<int, 12> digits{};
    std::transform(key.begin(), key.begin() + 12, digits.begin(), [](char c) { return c - '0'; });
    if (CheckSum(digits) % 10 != static_cast<std::uint32_t>(key[12] - '0')) {
        return std::nullopt;
    }
    constexpr int order[12] = {6, 0, 2, 9, 3, 11, 1, 7, 5, 4, 10, 8};
    std::string out(12, '0');
    std::uint32_t h = kShuffleSeed;
    for (int i = 11; i >= 0; --i) {
        char c = key[order[i]];
        if (c <= '7') {
            c = static_cast<char>(c ^ (h & 7));
            h >>= 3;
        } else {
            c = static_cast<char>(c ^ (i & 1));
        }
        out[i] = c;
    }
    CdKey decoded;
    decoded.kind = 13;
    decoded.product = DecimalOf(out, 0, 2);
    decoded.publicValue = DecimalOf(out, 2, 7);
    decoded.privateValue = DecimalOf(out, 9, 3);
    return decoded;
}

constexpr std::string_view kAlphabet16 = "246789BCDEFGHJKMNPRTVWXZ";
constexpr std::string_view kAlphabet26 = "246789BCDEFGHJKMNPRTVWXYZ";

// The values of the key's characters in alphabet, nothing when one is not in it.
template <std::size_t N>
std::optional<std::array<std::uint32_t, N>> ValuesIn(const std::string& key,
                                                     std::string_view alphabet) {
    std::array<std::uint32_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t at = alphabet.find(key[i]);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        values[i] = static_cast<std::uint32_t>(at);
    }
    return values;
}

std::optional<CdKey> Decode16(const std::string& key) {
    const auto values = ValuesIn<16>(key, kAlphabet16);
    if (!values) {
        return std::nullopt;
    }
    constexpr char hex[] = "0123456789ABCDEF";
    std::string digits(16, '0');
    std::array<std::uint32_t, 16> nibbles{};
    std::uint32_t check = 0;
    for (int k = 0; k < 8; ++k) {
        std::uint32_t n = 24 * (*values)[2 * k] + (*values)[2 * k + 1];
        if (n >= 256) {
            n -= 256;
            check |= 1u << k;
        }
        nibbles[2 * k] = (n >> 4) & 0xF;
        nibbles[2 * k + 1] = n & 0xF;
    }
    if ((CheckSum(nibbles) & 0xFF) != check) {
        return std::nullopt;
    }
    for (int i = 0; i < 16; ++i) {
        digits[i] = hex[nibbles[i]];
    }
    for (int i = 15; i >= 0; --i) {
        std::swap(digits[i], digits[(i + 7) % 16]);
    }
    std::uint32_t h = kShuffleSeed;
    for (int i = 15; i >= 0; --i) {
        char& c = digits[i];
        if (c <= '7') {
            c = static_cast<char>(c ^ (h & 7));
            h >>= 3;
        } else if (c <= '9') {
            c = static_cast<char>(c ^ (i & 1));
        }
    }
    CdKey decoded;
    decoded.kind = 16;
    decoded.product = HexOf(digits, 0, 2);
    decoded.publicValue = HexOf(digits, 2, 6);
    decoded.privateValue = HexOf(digits, 8, 8);
    return decoded;
}

// Row r is the substitution of nibble round r of the 26-character decoder.
constexpr std::string_view kNibbleTable[30] = {
    "947FDA3B12C86E50", "9B548F1E7032A6DC", "CE149FABD6087253", "B25ED3901F7CA648",
    "6245B8CEDF71A039", "54EC76DAF2910B83", "C78FB059DA6E2431", "3AE81B542FDC6790",
    "CD1F8E5B3A907246", "DA7E16B8FC523049", "3E75BF8C1A4D0692", "B69418AD7E0CF235",
    "C78D3B0E6F94A152", "C6D9B012F734AE85", "3615BC80FE947AD2", "A7BF280DEC169354",
    "ABD4385910FC7E26", "B4DF163E7AC89250", "96701AD23EFC5B48", "DE56198C2F37B40A",
    "9F4016AE237D5B8C", "3E1A2C84B7D0F695", "72C6A8B0F43E91D5", "C459A28D3F1E67B0",
    "A8ED9F30461C7B25", "3C4A2FDE705816B9", "AC109EDB37F85246", "EA18765C2F0D3B49",
    "38E079FC16D25AB4", "3AC4DB9EF6172058"};

std::uint8_t TableAt(int row, unsigned column) {
    const char c = kNibbleTable[row][column & 0xF];
    return static_cast<std::uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
}

// A 128-bit number as 32 nibbles, nibble j holding bits 4j..4j+3.
using Nibbles = std::array<std::uint8_t, 32>;

// N = sum of cell[j] * 5^j over the 52 cells, built by Horner's rule in base 256.
Nibbles BaseFiveNumber(const std::array<std::uint8_t, 52>& cells) {
    std::array<std::uint32_t, 16> bytes{}; // little-endian, one byte per element
    for (int j = 51; j >= 0; --j) {
        std::uint32_t carry = cells[j];
        for (auto& b : bytes) {
            const std::uint32_t v = b * 5 + carry;
            b = v & 0xFF;
            carry = v >> 8;
        }
    }
    Nibbles n{};
    for (int i = 0; i < 16; ++i) {
        n[2 * i] = bytes[i] & 0xF;
        n[2 * i + 1] = (bytes[i] >> 4) & 0xF;
    }
    return n;
}

bool BitOf(const Nibbles& n, int bit) {
    return (n[bit / 4] >> (bit % 4)) & 1;
}

std::optional<CdKey> Decode26(const std::string& key) {
    const auto values = ValuesIn<26>(key, kAlphabet26);
    if (!values) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 52> cells{};
    unsigned b = 0x21;
    for (const std::uint32_t v : *values) {
        const unsigned a = (b + 0x7B5) % 52;
        b = (a + 0x7B5) % 52;
        cells[a] = static_cast<std::uint8_t>(v / 5);
        cells[b] = static_cast<std::uint8_t>(v % 5);
    }
    Nibbles n = BaseFiveNumber(cells);
    for (int r = 29; r >= 0; --r) {
        unsigned x = n[r];
        for (int j = 29; j >= 0; --j) {
            if (j != r) {
                x = TableAt(r, n[j] ^ TableAt(r, x));
            }
        }
        n[r] = TableAt(r, x);
    }
    Nibbles shuffled{};
    for (int e = 0; e < 128; ++e) {
        const int from = e < 120 ? (11 * e) % 120 : e;
        if (BitOf(n, from)) {
            shuffled[e / 4] |= static_cast<std::uint8_t>(1 << (e % 4));
        }
    }
    std::uint32_t w[4] = {}; // w[0] bits 96..127, ..., w[3] bits 0..31
    for (int i = 0; i < 4; ++i) {
        for (int k = 7; k >= 0; --k) {
            w[3 - i] = w[3 - i] << 4 | shuffled[8 * i + k];
        }
    }
    CdKey decoded;
    decoded.kind = 26;
    decoded.product = w[0] >> 10;
    decoded.publicValue = (w[0] & 0x3FF) << 16 | w[1] >> 16;
    Bytes priv;
    priv.push_back(static_cast<std::uint8_t>(w[1]));
    priv.push_back(static_cast<std::uint8_t>(w[1] >> 8));
    AppendLe32(priv, w[2]);
    AppendLe32(priv, w[3]);
    std::copy(priv.begin(), priv.end(), decoded.privateBytes.begin());
    return decoded;
}

} // namespace

std::optional<CdKey> DecodeCdKey(std::string_view text) {
    const std::string key = Normalised(text);
    switch (key.size()) {
    case 13:
        return Decode13(key);
    case 16:
        return Decode16(key);
    case 26:
        return Decode26(key);
    default:
        return std::nullopt;
    }
}

std::optional<Digest20> CdKeyHash(const CdKey& key, std::uint32_t clientToken,
                                  std::uint32_t serverToken) {
    Bytes data;
    AppendLe32(data, clientToken);
    AppendLe32(data, serverToken);
    AppendLe32(data, key.product);
    AppendLe32(data, key.publicValue);
    if (key.kind == 26) {
        const CryptoFunctions* crypto = CryptoLibrary();
        if (crypto == nullptr) {
            return std::nullopt;
        }
        Append(data, key.privateBytes);
        return Sha1(*crypto, data);
    }
    AppendLe32(data, 0);
    AppendLe32(data, key.privateValue);
    return XSha1(data);
}

bool KeyTablesSound() {
    for (int r = 0; r < 30; ++r) {
        unsigned seen = 0;
        for (unsigned c = 0; c < 16; ++c) {
            seen |= 1u << TableAt(r, c);
        }
        if (kNibbleTable[r].size() != 16 || seen != 0xFFFF) {
            return false;
        }
    }
    return true;
}

} // namespace bncs
