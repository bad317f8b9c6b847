// CD-key decoders for the three key kinds (13 digits, 16 and 26 characters) and the key hash
// that the logon sends.
#pragma once

#include "platform/bncsutil/Digest.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bncs {

struct CdKey {
    int kind = 0; // 13, 16 or 26 characters
    std::uint32_t product = 0;
    std::uint32_t publicValue = 0;
    std::uint32_t privateValue = 0;              // 13- and 16-character keys
    std::array<std::uint8_t, 10> privateBytes{}; // 26-character keys
};

// Decodes a key after dropping dashes and blanks; nothing when its length, alphabet or check
// is wrong. Letters count without regard to case.
std::optional<CdKey> DecodeCdKey(std::string_view text);

// The 20-byte hash of a decoded key over the client and server tokens; nothing for a
// 26-character key when libcrypto is not there.
std::optional<Digest20> CdKeyHash(const CdKey& key, std::uint32_t clientToken,
                                  std::uint32_t serverToken);

// True when the decoder's fixed tables are intact (each row of the 26-character table a
// permutation of 0..15).
bool KeyTablesSound();

} // namespace bncs
