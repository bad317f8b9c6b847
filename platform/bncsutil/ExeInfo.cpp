// PE reader (DOS header, PE header, section table, resource tree, VS_FIXEDFILEINFO) and the
// executable information text.
#include "platform/bncsutil/ExeInfo.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace bncs {
namespace {

constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr std::size_t kFixedFileInfoSize = 52;
constexpr std::uint64_t kLargestImage = 512ull * 1024 * 1024;

// Bounds-checked little-endian reads; every accessor answers nothing past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::optional<std::uint16_t> U16(std::uint64_t offset) const {
        if (!Has(offset, 2)) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8);
    }
    std::optional<std::uint32_t> U32(std::uint64_t offset) const {
        const auto low = U16(offset);
        const auto high = U16(offset + 2);
        if (!low || !high) {
            return std::nullopt;
        }
        return std::uint32_t(*low) | std::uint32_t(*high) << 16;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

struct Section {
    std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

struct PeLayout {
    std::uint32_t resourceRva = 0;
    std::vector<Section> sections;
};

std::optional<PeLayout> ReadPeLayout(const Reader& in) {
    if (in.U16(0) != 0x5A4D) { // "MZ"
        return std::nullopt;
    }
    const auto peOffset = in.U32(0x3C);
    if (!peOffset || in.U32(*peOffset) != 0x00004550) { // "PE\0\0"
        return std::nullopt;
    }
    const std::uint64_t coff = std::uint64_t(*peOffset) + 4;
    const auto sectionCount = in.U16(coff + 2);
    const auto optionalSize = in.U16(coff + 16);
    const std::uint64_t optional = coff + 20;
    const auto magic = in.U16(optional);
    if (!sectionCount || !optionalSize || !magic) {
        return std::nullopt;
    }
    std::uint64_t directoryCountAt, directoriesAt;
    if (*magic == 0x10B) { // PE32
        directoryCountAt = 92;
        directoriesAt = 96;
    } else if (*magic == 0x20B) { // PE32+
        directoryCountAt = 108;
        directoriesAt = 112;
    } else {
        return std::nullopt;
    }
    const auto directoryCount = in.U32(optional + directoryCountAt);
    const std::uint64_t resourceEntry = directoriesAt + 2 * 8;
    if (!directoryCount || *directoryCount < 3 || resourceEntry + 8 > *optionalSize) {
        return std::nullopt;
    }
    PeLayout layout;
    const auto resourceRva = in.U32(optional + resourceEntry);
    if (!resourceRva || *resourceRva == 0) {
        return std::nullopt;
    }
    layout.resourceRva = *resourceRva;
    const std::uint64_t table = optional + *optionalSize;
    for (std::uint32_t i = 0; i < *sectionCount; ++i) {
        const std::uint64_t at = table + 40ull * i;
        const auto virtualSize = in.U32(at + 8);
        const auto virtualAddress = in.U32(at + 12);
        const auto rawSize = in.U32(at + 16);
        const auto rawOffset = in.U32(at + 20);
        if (!virtualSize || !virtualAddress || !rawSize || !rawOffset) {
            return std::nullopt;
        }
        layout.sections.push_back({*virtualAddress, *virtualSize, *rawSize, *rawOffset});
    }
    return layout;
}

// The file offset of an address, when the raw data of a section holds it.
std::optional<std::uint64_t> FileOffsetOf(const PeLayout& layout, std::uint32_t rva) {
    for (const Section& s : layout.sections) {
        if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) {
            return std::uint64_t(s.rawOffset) + (rva - s.virtualAddress);
        }
    }
    return std::nullopt;
}

struct DirectoryEntry {
    std::uint32_t name;
    std::uint32_t offset; // from the start of the resource tree; top bit: a subdirectory
};

// The entries of the resource directory at offset (relative to the tree at base).
std::optional<std::vector<DirectoryEntry>> ReadDirectory(const Reader& in, std::uint64_t base,
                                                         std::uint32_t offset) {
    const std::uint64_t at = base + offset;
    const auto named = in.U16(at + 12);
    const auto byId = in.U16(at + 14);
    if (!named || !byId) {
        return std::nullopt;
    }
    std::vector<DirectoryEntry> entries;
    const std::uint32_t count = std::uint32_t(*named) + *byId;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto name = in.U32(at + 16 + 8ull * i);
        const auto target = in.U32(at + 20 + 8ull * i);
        if (!name || !target) {
            return std::nullopt;
        }
        entries.push_back({*name, *target});
    }
    return entries;
}

// Follows type 16 (version), then the first name and the first language, to the data entry.
std::optional<std::uint32_t> VersionDataEntry(const Reader& in, std::uint64_t base) {
    const auto types = ReadDirectory(in, base, 0);
    if (!types) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> next;
    for (const DirectoryEntry& e : *types) {
        if (e.name == kResourceTypeVersion && (e.offset & 0x80000000u)) {
            next = e.offset & 0x7FFFFFFFu;
        }
    }
    for (int level = 0; level < 2 && next; ++level) {
        // The name level leads to a language directory, the language level to the data.
        const auto entries = ReadDirectory(in, base, *next);
        const bool wantSubdirectory = level == 0;
        if (!entries || entries->empty() ||
            (((*entries)[0].offset & 0x80000000u) != 0) != wantSubdirectory) {
            return std::nullopt;
        }
        next = (*entries)[0].offset & 0x7FFFFFFFu;
    }
    return next;
}

std::uint32_t PackVersion(std::uint32_t ms, std::uint32_t ls) {
    return ((ms >> 16) & 0xFF) << 24 | (ms & 0xFF) << 16 | ((ls >> 16) & 0xFF) << 8 | (ls & 0xFF);
}

std::optional<std::uint32_t> VersionFromBlock(const Reader& in, std::uint64_t at,
                                              std::uint32_t size) {
    // VS_VERSIONINFO: length, value length, type, L"VS_VERSION_INFO", padding, fixed info.
    constexpr std::u16string_view key = u"VS_VERSION_INFO";
    const std::uint64_t fixedAt = 6 + 2 * (key.size() + 1) + 2; // aligned to 4 bytes
    const auto valueLength = in.U16(at + 2);
    if (size < fixedAt + kFixedFileInfoSize || !in.Has(at, size) || !valueLength ||
        *valueLength < kFixedFileInfoSize) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (in.U16(at + 6 + 2 * i) != key[i]) {
            return std::nullopt;
        }
    }
    if (in.U32(at + fixedAt) != kFixedFileInfoSignature) {
        return std::nullopt;
    }
    const auto productMs = in.U32(at + fixedAt + 16);
    const auto productLs = in.U32(at + fixedAt + 20);
    if (!productMs || !productLs) {
        return std::nullopt;
    }
    return PackVersion(*productMs, *productLs);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const char* path, std::uint64_t size) {
    if (size > kLargestImage) {
        return std::nullopt;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string InfoText(std::string_view name, std::time_t modified, long long size) {
    std::tm utc{};
    gmtime_r(&modified, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, " %02d/%02d/%02d %02d:%02d:%02d %lld", utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_year % 100, utc.tm_hour, utc.tm_min, utc.tm_sec, size);
    return std::string(name) + stamp;
}

} // namespace

std::optional<std::uint32_t> PeProductVersion(std::span<const std::uint8_t> image) {
    const Reader in(image);
    const auto layout = ReadPeLayout(in);
    if (!layout) {
        return std::nullopt;
    }
    const auto tree = FileOffsetOf(*layout, layout->resourceRva);
    if (!tree) {
        return std::nullopt;
    }
    const auto dataEntry = VersionDataEntry(in, *tree);
    if (!dataEntry) {
        return std::nullopt;
    }
    const auto dataRva = in.U32(*tree + *dataEntry);
    const auto dataSize = in.U32(*tree + *dataEntry + 4);
    if (!dataRva || !dataSize) {
        return std::nullopt;
    }
    const auto block = FileOffsetOf(*layout, *dataRva);
    if (!block) {
        return std::nullopt;
    }
    return VersionFromBlock(in, *block, *dataSize);
}

std::optional<ExeInfo> ReadExeInfo(const char* path) {
    struct stat status {};
    if (path == nullptr || ::stat(path, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    const auto bytes = ReadWholeFile(path, static_cast<std::uint64_t>(status.st_size));
    if (!bytes) {
        return std::nullopt;
    }
    const auto version = PeProductVersion(*bytes);
    if (!version) {
        return std::nullopt;
    }
    return ExeInfo{InfoText(BaseName(path), status.st_mtime, status.st_size), *version};
}

} // namespace bncs
