#include "channel/Wildcard.h"

// ASCII, most of any chat text, is lowered without the Unicode tables, as they would lower it.
QString LowerForMatch(QStringView text) {
    QString lowered(text.size(), Qt::Uninitialized);
    QChar* out = lowered.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            out[i] = QChar(char16_t(c + (u'a' - u'A')));
        else
            out[i] = c < 0x80 ? QChar(c) : text[i].toLower();
    }
    return lowered;
}

// Greedy scan that remembers only the last "*": on a mismatch it lets that star swallow one
// more character and retries from there. Earlier stars never need revisiting, so the work is
// bounded by text length times pattern length, whatever the pattern.
bool MatchesLowered(QStringView text, QStringView pattern) {
    if (text.isEmpty())
        return false;
    qsizetype t = 0, p = 0;
    qsizetype starAt = -1, resumeText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeText = t;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            p = starAt + 1;
            t = ++resumeText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool MatchesPattern(const QString& text, const QString& pattern) {
    if (text.isEmpty())
        return false;
    return MatchesLowered(LowerForMatch(text), LowerForMatch(pattern));
}
