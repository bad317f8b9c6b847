// Feeds arbitrary text to the version-check formula compiler, and runs what compiles over a
// small buffer.
#include "platform/bncsutil/CheckRevision.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto formula = bncs::CompileFormula(text);
    if (formula) {
        bncs::ChecksumRun run(*formula, 0xE7F4CB62);
        const std::uint8_t words[64] = {1, 2, 3, 0, 0, 0, 0, 0xFF};
        run.Feed(words);
        (void)run.Checksum();
    }
    (void)bncs::MpqNumberOf(text);
    return 0;
}
