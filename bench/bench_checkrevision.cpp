// Throughput of the version check over three files of 1, 2 and 4 MB each, read once before
// timing so that they sit in the page cache. Reports bytes per second over the three files.
// "fixed loop" is the servers' formula shape, which runs in a loop made for it; "interpreted"
// is the same formula with the operands of + and ^ swapped, which gives the same checksum but
// leaves the shape, so the interpreter that takes any formula runs it.
#include "platform/bncsutil/bncsutil.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFixedLoop =
    "A=1239576727 C=1604096186 B=4198521212 4 A=A+S B=B-C C=C^A A=A+B";
constexpr const char* kInterpreted =
    "A=1239576727 C=1604096186 B=4198521212 4 A=S+A B=B-C C=A^C A=B+A";

struct Files {
    std::filesystem::path folder;
    std::string paths[3];
};

Files MakeFiles(std::size_t megabytes) {
    Files files;
    files.folder =
        std::filesystem::temp_directory_path() /
        ("bench_checkrevision_" + std::to_string(megabytes) + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(files.folder);
    std::vector<unsigned char> bytes(megabytes * 1024 * 1024 + 123);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    }
    for (int f = 0; f < 3; ++f) {
        files.paths[f] = (files.folder / ("file" + std::to_string(f))).string();
        std::FILE* out = std::fopen(files.paths[f].c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    return files;
}

std::uint32_t Checksum(const char* formula, const Files& files) {
    std::uint32_t checksum = 0;
    if (checkRevisionFlat(formula, files.paths[0].c_str(), files.paths[1].c_str(),
                          files.paths[2].c_str(), 0, &checksum) != 1) {
        return 0;
    }
    return checksum;
}

void BM_CheckRevisionFlat(benchmark::State& state, const char* formula) {
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    const Files files = MakeFiles(megabytes);
    // Warms the page cache; both formulas must give the same checksum.
    if (Checksum(formula, files) != Checksum(kFixedLoop, files)) {
        state.SkipWithError("the two formulas disagree");
        std::filesystem::remove_all(files.folder);
        return;
    }
    std::uint32_t checksum = 0;
    for (auto _ : state) {
        const int ok = checkRevisionFlat(formula, files.paths[0].c_str(), files.paths[1].c_str(),
                                         files.paths[2].c_str(), 0, &checksum);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(checksum);
    }
    const std::int64_t total = 3 * std::int64_t(std::filesystem::file_size(files.paths[0]));
    state.SetBytesProcessed(state.iterations() * total);
    std::filesystem::remove_all(files.folder);
}

} // namespace

BENCHMARK_CAPTURE(BM_CheckRevisionFlat, fixed loop, kFixedLoop)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckRevisionFlat, interpreted, kInterpreted)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
