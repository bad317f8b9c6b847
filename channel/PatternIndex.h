// Wildcard patterns kept in list order, found for a text without trying every one: each
// pattern is filed under one three-character piece of its literal text, and a text tries only
// the patterns filed under pieces of its own plus those too short in literal text to file.
// Every answer is what trying each pattern in order with MatchesLowered would give. A bit for
// each piece filed, kept beside the pieces, lets a text pass over most of its own pieces without
// a lookup.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <bitset>

class PatternIndex {
public:
    void Clear();
    // Appends a pattern already passed through LowerForMatch, under the caller's id.
    void Add(int id, const QString& loweredPattern);
    int Size() const { return int(patterns_.size()); }

    // The id of the first pattern (in order of addition) that the lowered text fits; 0 when
    // none does.
    int FirstMatch(QStringView loweredText) const;
    // The ids of every pattern the lowered text fits, in order of addition.
    QList<int> AllMatches(QStringView loweredText) const;

private:
    struct Pattern {
        int id;
        QString lowered;
    };
    // The patterns filed under the text's piece at `at`; nullptr when none are.
    const QList<int>* FiledUnder(QStringView loweredText, qsizetype at) const;
    // Positions in patterns_ worth trying for the text, ascending.
    QList<int> Candidates(QStringView loweredText) const;

    QList<Pattern> patterns_;
    QHash<quint64, QList<int>> byPiece_; // piece -> positions in patterns_, ascending
    QList<int> unfiled_;                 // positions of patterns without a piece, ascending
    std::bitset<1 << 16> filedBits_;     // a bit set for each piece in byPiece_
};
