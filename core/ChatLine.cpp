#include "core/ChatLine.h"

#include <algorithm>

namespace {

IChatWriter* installed = nullptr;

// Order matters: each code is removed in one pass, so a code that only forms once an
// earlier one is gone stays in the text.
const QStringList& ColorCodes() {
    static const QStringList codes = [] {
        QStringList list;
        const QChar a(0x00C1);
        for (const char c : {'P', 'W', 'Q', 'R', 'S', 'T', 'U', 'V', 'Y', '['})
            list << QString(a) + QChar::fromLatin1(c);
        const QString yc = QString(QChar(0x00FF)) + 'c';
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
    // Every code starts with one of these; most texts hold none, and then nothing is removed.
    const bool mayHoldCode = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == 0x00C1 || c.unicode() == 0x00FF || c.unicode() == 0;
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
