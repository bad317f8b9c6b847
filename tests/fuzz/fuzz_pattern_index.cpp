// Fuzzes the pattern index against trying every pattern in order: the input's first line is
// the text, every further line a pattern.
#include "channel/PatternIndex.h"
#include "channel/Wildcard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines =
        QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    if (lines.size() > 200)
        return 0;
    const QString text = LowerForMatch(lines.first());
    PatternIndex index;
    QList<int> expected;
    for (int i = 1; i < lines.size(); ++i) {
        const QString pattern = LowerForMatch(lines[i]);
        index.Add(i, pattern);
        if (MatchesLowered(text, pattern))
            expected.append(i);
    }
    if (index.AllMatches(text) != expected ||
        index.FirstMatch(text) != (expected.isEmpty() ? 0 : expected.first()))
        std::abort();
    return 0;
}
