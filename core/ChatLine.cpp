#include "core/ChatLine.h"

#include <algorithm>

namespace {

IChatWriter* installed = nullptr;

// The characters the colour codes start with: "\u00C1" and "\u00FFc".
constexpr char16_t CodeStartA = 0x00C1;
constexpr char16_t CodeStartY = 0x00FF;

// Order matters: each code is removed in one pass, so a code that only forms once an
// earlier one is gone stays in the text.
const QStringList& ColorCodes() {
    static const QStringList codes = [] {
        QStringList list;
        const QChar a(CodeStartA);
        for (const char c : {'P', 'W', 'Q', 'R', 'S', 'T', 'U', 'V', 'Y', '['})
            list << QString(a) + QChar::fromLatin1(c);
        const QString yc = QString(QChar(CodeStartY)) + 'c';
        for (const char c :
             {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', 'B', 'I', 'U'})
            list << yc + QChar::fromLatin1(c);
        return list;
    }();
    return codes;
}

} // namespace

void SetChatWriter(IChatWriter* writer) {
    installed = writer;
}
IChatWriter* ChatWriter() {
    return installed;
}

void AppendChatLine(const ChatLine& line) {
    if (installed)
        installed->AppendChatLine(line);
}

QString RemoveColorCodes(QString text) {
    // Most texts hold no code and no NUL, and then nothing is removed.
    const bool mayHoldCode = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == CodeStartA || c.unicode() == CodeStartY || c.unicode() == 0;
    });
    if (!mayHoldCode)
        return text;
    for (const QString& code : ColorCodes())
        text.remove(code);
    text.remove(QChar(0));
    return text;
}

Rgb ToRgb(ChatColor color) {
    if (color == ColorGrayText)
        return {128, 128, 128};
    if (color & 0x80000000u)
        return {192, 192, 192};
    return {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
}
