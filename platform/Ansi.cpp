/*
 * Converts between QString and Windows-1252 one unit at a time: bytes 0x80..0x9F look up the
 * table, and every other byte becomes the Latin-1 character of the same value. The reverse passes
 * ASCII and 0xA0..0xFF straight through, searches the table for the rest, and writes '?' when
 * nothing matches.
 */
#include "platform/Ansi.h"

#include <array>

namespace {

// 0x80..0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t FromAnsiByte(quint8 b) {
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

char ToAnsiChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

// A high surrogate matches nothing, so a pair yields a single '?'.
QByteArray ToAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out.append(ToAnsiChar(text[i].unicode()));
        // A character outside the basic plane is one '?', not two.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return out;
}

QString FromAnsi(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        out.append(QChar(FromAnsiByte(quint8(b))));
    return out;
}
