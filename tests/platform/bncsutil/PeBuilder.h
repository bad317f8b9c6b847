// Builds small PE (Windows x86) images for the tests and the fuzzer: one section holding a
// resource tree with an optional version resource. Plain C++, so the fuzzer can use it too.
#pragma once

#include <cstdint>
#include <vector>

#ifdef QT_CORE_LIB
#include <QByteArray>
#endif

namespace testpe {

// The image bytes; Qt tests may take them as a QByteArray.
struct Image : std::vector<std::uint8_t> {
    using std::vector<std::uint8_t>::vector;
#ifdef QT_CORE_LIB
    operator QByteArray() const {
        return QByteArray(reinterpret_cast<const char*>(data()), qsizetype(size()));
    }
#endif
};
using quint16 = std::uint16_t;
using quint32 = std::uint32_t;

inline void Put16(Image& b, int at, quint16 v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
inline void Put32(Image& b, int at, quint32 v) {
    Put16(b, at, quint16(v));
    Put16(b, at + 2, quint16(v >> 16));
}

struct Options {
    bool withVersion = true;
    bool pe32Plus = false;
    quint32 productMs = (1u << 16) | 28;  // 1.28
    quint32 productLs = (2u << 16) | 227; // .2.227
};

// Layout: DOS header, PE header at 0x40, one section ".rsrc" at file offset 0x200 mapped to
// address 0x1000; the resource tree is type 16 -> name 1 -> language 0x409 -> data.
inline Image Build(const Options& o = {}) {
    const int optionalSize = o.pe32Plus ? 240 : 224;
    const int optional = 0x40 + 4 + 20;
    const int sectionTable = optional + optionalSize;
    Image image(0x200, 0);
    image[0] = 'M';
    image[1] = 'Z';
    Put32(image, 0x3C, 0x40);
    image[0x40] = 'P';
    image[0x41] = 'E';
    Put16(image, 0x44, 0x14C); // i386
    Put16(image, 0x46, 1);     // one section
    Put16(image, 0x54, quint16(optionalSize));
    Put16(image, optional, o.pe32Plus ? 0x20B : 0x10B);
    const int directories = optional + (o.pe32Plus ? 112 : 96);
    Put32(image, optional + (o.pe32Plus ? 108 : 92), 16);

    Image rsrc(0x58, 0);
    if (o.withVersion) {
        Put16(rsrc, 14, 1);  // root: one entry by id
        Put32(rsrc, 16, 16); // RT_VERSION
        Put32(rsrc, 20, 0x80000000u | 0x18);
        Put16(rsrc, 0x18 + 14, 1); // names: one entry
        Put32(rsrc, 0x18 + 16, 1);
        Put32(rsrc, 0x18 + 20, 0x80000000u | 0x30);
        Put16(rsrc, 0x30 + 14, 1); // languages: one entry
        Put32(rsrc, 0x30 + 16, 0x409);
        Put32(rsrc, 0x30 + 20, 0x48); // data entry
        Image info(40 + 52, 0);
        Put16(info, 0, quint16(info.size()));
        Put16(info, 2, 52);
        const char16_t key[] = u"VS_VERSION_INFO";
        for (int i = 0; key[i]; ++i) {
            Put16(info, 6 + 2 * i, key[i]);
        }
        Put32(info, 40, 0xFEEF04BD);
        Put32(info, 44, 0x10000);
        Put32(info, 48, 0x00050006); // file version, which the check ignores
        Put32(info, 52, 0x00070008);
        Put32(info, 56, o.productMs);
        Put32(info, 60, o.productLs);
        Put32(rsrc, 0x48, 0x1000 + 0x58);
        Put32(rsrc, 0x4C, quint32(info.size()));
        rsrc.insert(rsrc.end(), info.begin(), info.end());
    } else {
        Put32(rsrc, 16, 3); // an icon type only; no version resource
        Put16(rsrc, 14, 1);
        Put32(rsrc, 20, 0x80000000u | 0x18);
    }
    Put32(image, directories + 16, 0x1000); // resource directory
    Put32(image, directories + 20, quint32(rsrc.size()));
    for (int i = 0; i < 5; ++i) {
        image[sectionTable + i] = std::uint8_t(".rsrc"[i]);
    }
    Put32(image, sectionTable + 8, quint32(rsrc.size()));
    Put32(image, sectionTable + 12, 0x1000);
    Put32(image, sectionTable + 16, quint32(rsrc.size()));
    Put32(image, sectionTable + 20, 0x200);
    image.insert(image.end(), rsrc.begin(), rsrc.end());
    return image;
}

} // namespace testpe
