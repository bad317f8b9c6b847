#include "channel/PatternIndex.h"

#include "channel/Wildcard.h"

#include <algorithm>

namespace {

constexpr qsizetype PieceLength = 3;

bool IsWildcard(QChar c) {
    return c == u'*' || c == u'?';
}

quint64 PieceKey(QStringView text, qsizetype at) {
    return (quint64(text[at].unicode()) << 32) | (quint64(text[at + 1].unicode()) << 16) |
           quint64(text[at + 2].unicode());
}

// One of 65536 bits for a piece, its three characters mixed so that near pieces spread.
size_t PieceBit(quint64 piece) {
    return size_t((piece * 0x9E3779B97F4A7C15ULL) >> 48);
}

} // namespace

void PatternIndex::Clear() {
    patterns_.clear();
    byPiece_.clear();
    unfiled_.clear();
    filedBits_.reset();
}

const QList<int>* PatternIndex::FiledUnder(QStringView loweredText, qsizetype at) const {
    const quint64 piece = PieceKey(loweredText, at);
    if (!filedBits_.test(PieceBit(piece)))
        return nullptr;
    const auto found = byPiece_.constFind(piece);
    return found == byPiece_.cend() ? nullptr : &*found;
}

// A text the pattern fits holds each run of the pattern's literal characters as it stands, so
// it holds every piece of such a run. Of those pieces the one with the fewest patterns so far
// keeps the lists short when many patterns share a prefix.
void PatternIndex::Add(int id, const QString& loweredPattern) {
    const int position = int(patterns_.size());
    patterns_.append({id, loweredPattern});
    bool filed = false;
    quint64 best = 0;
    qsizetype bestSize = 0;
    qsizetype literalRun = 0;
    for (qsizetype i = 0; i < loweredPattern.size(); ++i) {
        literalRun = IsWildcard(loweredPattern[i]) ? 0 : literalRun + 1;
        if (literalRun < PieceLength)
            continue;
        const quint64 piece = PieceKey(loweredPattern, i + 1 - PieceLength);
        const auto found = byPiece_.constFind(piece);
        const qsizetype size = found == byPiece_.cend() ? 0 : found->size();
        if (!filed || size < bestSize) {
            filed = true;
            best = piece;
            bestSize = size;
        }
    }
    if (filed) {
        byPiece_[best].append(position);
        filedBits_.set(PieceBit(best));
    } else {
        unfiled_.append(position);
    }
}

// A piece the text holds twice finds its patterns twice; the few found are sorted and each kept
// once, which costs less than sorting a long text's pieces first.
QList<int> PatternIndex::Candidates(QStringView loweredText) const {
    QList<int> candidates = unfiled_;
    if (loweredText.size() >= PieceLength && !byPiece_.isEmpty()) {
        for (qsizetype i = 0; i + PieceLength <= loweredText.size(); ++i)
            if (const QList<int>* filed = FiledUnder(loweredText, i))
                candidates.append(*filed);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return candidates;
}

// Each list of candidates is tried up to the first match found so far, with no list built.
int PatternIndex::FirstMatch(QStringView loweredText) const {
    if (loweredText.isEmpty())
        return 0;
    qsizetype first = patterns_.size();
    const auto tryBefore = [&](const QList<int>& positions) {
        for (const int position : positions) {
            if (position >= first)
                return;
            if (MatchesLowered(loweredText, patterns_[position].lowered)) {
                first = position;
                return;
            }
        }
    };
    tryBefore(unfiled_);
    if (loweredText.size() >= PieceLength && !byPiece_.isEmpty()) {
        for (qsizetype i = 0; i + PieceLength <= loweredText.size(); ++i)
            if (const QList<int>* filed = FiledUnder(loweredText, i))
                tryBefore(*filed);
    }
    return first < patterns_.size() ? patterns_[first].id : 0;
}

QList<int> PatternIndex::AllMatches(QStringView loweredText) const {
    QList<int> ids;
    if (loweredText.isEmpty())
        return ids;
    for (const int position : Candidates(loweredText))
        if (MatchesLowered(loweredText, patterns_[position].lowered))
            ids.append(patterns_[position].id);
    return ids;
}
