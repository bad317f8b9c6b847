// Feeds arbitrary text to the version-check formula compiler, and runs what compiles over a
// small buffer. The same bytes also make a formula of the servers' shape, run both by its fixed
// loop and by the interpreter: the two must agree.
#include "platform/bncsutil/CheckRevision.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace {

// Bytes 0-3 pick the operators, 4-15 the start values; the rest are the words.
void CompareRunPaths(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHead = 16;
    if (bytes.size() < kHead) {
        return;
    }
    constexpr char kOperators[] = {'+', '-', '^', '*', '/'};
    const bncs::Operation shape[] = {{0, bncs::RegA, bncs::RegA, bncs::RegS},
                                     {0, bncs::RegB, bncs::RegB, bncs::RegC},
                                     {0, bncs::RegC, bncs::RegC, bncs::RegA},
                                     {0, bncs::RegA, bncs::RegA, bncs::RegB}};
    bncs::Formula formula;
    for (std::size_t k = 0; k < 4; ++k) {
        bncs::Operation operation = shape[k];
        operation.op = kOperators[bytes[k] % sizeof kOperators];
        formula.operations.push_back(operation);
    }
    std::memcpy(formula.start, bytes.data() + 4, sizeof formula.start);
    const auto words = bytes.subspan(kHead, (bytes.size() - kHead) / 4 * 4);
    bncs::ChecksumRun fastest(formula, 0x2FEC8733, bncs::RunPath::Fastest);
    bncs::ChecksumRun interpreted(formula, 0x2FEC8733, bncs::RunPath::Interpreted);
    fastest.Feed(words);
    interpreted.Feed(words);
    if (fastest.Checksum() != interpreted.Checksum() || fastest.Failed() != interpreted.Failed()) {
        __builtin_trap();
    }
}

} // namespace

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
    CompareRunPaths({data, size});
    return 0;
}
