// Feeds arbitrary text to the CD-key decoders and hashes whatever decodes.
#include "platform/bncsutil/CdKey.h"
#include "platform/bncsutil/bncsutil.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto key = bncs::DecodeCdKey(text)) {
        (void)bncs::CdKeyHash(*key, 1, 2);
    }
    // The same through the C interface, whose length argument may lie about the text.
    const std::string copy(text);
    const int decoder = kd_create(copy.c_str(), static_cast<int>(size) + 3);
    char hash[20];
    if (decoder != -1 && kd_calculateHash(decoder, 1, 2) == 20) {
        kd_getHash(decoder, hash);
    }
    kd_free(decoder);
    return 0;
}
