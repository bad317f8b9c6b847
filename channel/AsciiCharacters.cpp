/*
 * Checks texts against the ASCII letter and digit ranges by comparing UTF-16 code units directly,
 * so accented and other non-ASCII letters or digits never pass.
 */
#include "channel/AsciiCharacters.h"

namespace {
bool IsAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

bool IsLetter(const QString& text) {
    return text.size() == 1 && IsAsciiLetter(text[0]);
}

bool IsAlphaNumeric(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c))
            return false;
    return true;
}
