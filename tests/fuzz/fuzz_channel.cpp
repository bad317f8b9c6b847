// Fuzzes the rank file reader with hostile files, and the wildcard match against a plain
// table-filling matcher that is obviously right (and too slow for the program).
#include "channel/Ranks.h"
#include "channel/Wildcard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool ReferenceMatch(const QString& text, const QString& pattern) {
    if (text.isEmpty())
        return false;
    const QString t = LowerForMatch(text), p = LowerForMatch(pattern);
    // fits[j]: the pattern's first j characters cover the text read so far.
    std::vector<char> fits(p.size() + 1, 0);
    fits[0] = 1;
    for (qsizetype j = 1; j <= p.size(); ++j)
        fits[j] = fits[j - 1] && p[j - 1] == u'*';
    for (qsizetype i = 1; i <= t.size(); ++i) {
        std::vector<char> next(p.size() + 1, 0);
        for (qsizetype j = 1; j <= p.size(); ++j) {
            if (p[j - 1] == u'*')
                next[j] = next[j - 1] || fits[j];
            else if (p[j - 1] == u'?' || p[j - 1] == t[i - 1])
                next[j] = fits[j - 1];
        }
        fits.swap(next);
    }
    return fits[p.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const RankDefinition& rank : ParseRankDefinitions(bytes))
        if (rank.Rank.isEmpty())
            std::abort(); // a stored rank always has a name

    const qsizetype cut = bytes.indexOf('\0');
    if (cut < 0 || cut > 200 || bytes.size() - cut > 200)
        return 0;
    const QString text = QString::fromLatin1(bytes.left(cut));
    const QString pattern = QString::fromLatin1(bytes.mid(cut + 1));
    if (MatchesPattern(text, pattern) != ReferenceMatch(text, pattern))
        std::abort();
    return 0;
}
