// The wildcard match over a grid of text and pattern lengths, with a fit of the cost to the
// product of the two: the bound the matcher keeps for any pattern. Each pattern is the worst
// kind for it, a star and then a run that almost fits everywhere, so every place is tried
// with the whole run; a matcher that went beyond the bound (one that backtracks over earlier
// stars) would leave the fit. The many-star patterns a greedy matcher handles in one pass are
// fitted to the text length alone.
#include "channel/Wildcard.h"

#include <benchmark/benchmark.h>

namespace {

// "*aaa...ab": the run fits every place of a text of "a"s but for its last letter.
QString AlmostFitting(int length) {
    return "*" + QString(length - 2, 'a') + "b";
}

// "*a*a*...*b": every star finds its "a" at once, and the ending never fits.
QString ManyStars(int length) {
    QString pattern;
    while (pattern.size() + 2 < length)
        pattern += "*a";
    return pattern + "*b";
}

void BM_MatchGrid(benchmark::State& state) {
    const QString text = LowerForMatch(QString(int(state.range(0)), 'a'));
    const QString pattern = LowerForMatch(AlmostFitting(int(state.range(1))));
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchesLowered(text, pattern));
    state.SetComplexityN(state.range(0) * state.range(1));
}
BENCHMARK(BM_MatchGrid)
    ->ArgsProduct({{64, 256, 1024, 4096}, {4, 16, 64, 254}})
    ->ArgNames({"text", "pattern"})
    ->Complexity(benchmark::oN);

void BM_ManyStars(benchmark::State& state) {
    const QString text = LowerForMatch(QString(int(state.range(0)), 'a'));
    const QString pattern = LowerForMatch(ManyStars(64));
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchesLowered(text, pattern));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ManyStars)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);

// A plain name against a typical pattern entry, as every join asks.
void BM_NameAgainstPattern(benchmark::State& state) {
    const QString text = LowerForMatch(QString("Visitor") + QString(int(state.range(0)), 'x'));
    const QString pattern = LowerForMatch(u"vis*or?x*");
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchesLowered(text, pattern));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NameAgainstPattern)->RangeMultiplier(4)->Range(4, 1024)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
