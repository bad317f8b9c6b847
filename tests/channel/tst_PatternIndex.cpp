// The pattern index must answer exactly as trying every pattern in order does: the same first
// match and the same matches in the same order, whichever pieces the patterns were filed under.
#include "channel/PatternIndex.h"
#include "channel/Wildcard.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Ids are positions plus one, matching IndexOf, so FirstMatch can use 0 for no match.
QList<int> PlainScan(const QStringList& patterns, const QString& text) {
    QList<int> ids;
    for (int i = 0; i < patterns.size(); ++i)
        if (MatchesPattern(text, patterns[i]))
            ids.append(i + 1);
    return ids;
}

// Patterns are lowered here and text in CompareWithPlainScan, while PlainScan gets both raw, so
// the case rows also check the lowering agrees with MatchesPattern.
PatternIndex IndexOf(const QStringList& patterns) {
    PatternIndex index;
    for (int i = 0; i < patterns.size(); ++i)
        index.Add(i + 1, LowerForMatch(patterns[i]));
    return index;
}

void CompareWithPlainScan(const QStringList& patterns, const QString& text) {
    // AllMatches must give the same ids in the same order, and FirstMatch the first of them or 0.
    const PatternIndex index = IndexOf(patterns);
    const QList<int> expected = PlainScan(patterns, text);
    const QString lowered = LowerForMatch(text);
    QCOMPARE(index.AllMatches(lowered), expected);
    QCOMPARE(index.FirstMatch(lowered), expected.isEmpty() ? 0 : expected.first());
}

} // namespace

class tst_PatternIndex : public QObject {
    Q_OBJECT
private slots:
    void sameAsPlainScan_data();
    void sameAsPlainScan();
    void randomListsSameAsPlainScan();
    void clearForgetsEveryPattern();
};

void tst_PatternIndex::sameAsPlainScan_data() {
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("matches");
    QTest::newRow("earlier unfiled pattern before a filed one")
        << QStringList{"b?b*", "bob*"} << "bobby" << QList<int>{1, 2};
    QTest::newRow("earlier pattern filed under a later piece of the text")
        << QStringList{"*cat", "bob*"} << "bobcat" << QList<int>{1, 2};
    QTest::newRow("piece twice in the text counts once")
        << QStringList{"*abc*"} << "abcxabc" << QList<int>{1};
    QTest::newRow("text shorter than a piece")
        << QStringList{"abc*", "a*", "??", "*"} << "ab" << QList<int>{2, 3, 4};
    QTest::newRow("no piece spans a wildcard")
        << QStringList{"a?c*", "ab?d"} << "abcd" << QList<int>{1, 2};
    QTest::newRow("piece present but pattern does not fit")
        << QStringList{"x*abc", "abc*"} << "abcx" << QList<int>{2};
    QTest::newRow("letter case aside") << QStringList{"*GHOST*"} << "xGhostx" << QList<int>{1};
    QTest::newRow("letters beyond ASCII")
        << QStringList{QString::fromUtf8("*ÄRGER*"), QString::fromUtf8("zo?*")}
        << QString::fromUtf8("großer ärger") << QList<int>{1};
    QTest::newRow("empty text fits nothing") << QStringList{"*", "a*"} << "" << QList<int>{};
    QStringList shared;
    for (int i = 0; i < 300; ++i)
        shared << QString("clan%1*").arg(i);
    // "clan150x" fits clan1*, clan15* and clan150*, at positions 1, 15 and 150, hence ids 2, 16
    // and 151.
    QTest::newRow("many patterns sharing a prefix")
        << shared << "clan150x" << QList<int>{2, 16, 151};
}

void tst_PatternIndex::sameAsPlainScan() {
    QFETCH(QStringList, patterns);
    QFETCH(QString, text);
    QFETCH(QList<int>, matches);
    QCOMPARE(PlainScan(patterns, text), matches); // the table itself is right
    CompareWithPlainScan(patterns, text);
}

// Small alphabets make pieces collide and patterns overlap, where a wrong filing would show.
void tst_PatternIndex::randomListsSameAsPlainScan() {
    // A fixed seed makes every round repeat exactly.
    QRandomGenerator random(20240611);
    // Patterns draw from all seven characters, so may hold * and ?; texts use only the first five,
    // letters alone.
    const QString letters = "abcAB*?";
    const auto word = [&](int maxLength, int alphabet) {
        QString text;
        for (int n = random.bounded(maxLength + 1); n > 0; --n)
            text += letters[random.bounded(alphabet)];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        QStringList patterns;
        // 1 to 39 patterns per round, each up to 8 characters and possibly empty.
        for (int n = random.bounded(1, 40); n > 0; --n)
            patterns << word(8, letters.size());
        for (int t = 0; t < 20; ++t) {
            CompareWithPlainScan(patterns, word(10, 5));
            // A failing QCOMPARE returns only from CompareWithPlainScan, so this stops the loop at
            // the first failing case.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void tst_PatternIndex::clearForgetsEveryPattern() {
    PatternIndex index = IndexOf({"*abc*", "a*"});
    index.Clear();
    QCOMPARE(index.Size(), 0);
    QCOMPARE(index.FirstMatch(u"abc"), 0);
    // "ab?" is passed already lowered, as IndexOf does with LowerForMatch.
    index.Add(7, "ab?");
    QCOMPARE(index.AllMatches(u"abc"), QList<int>{7});
}

QTEST_GUILESS_MAIN(tst_PatternIndex)
#include "tst_PatternIndex.moc"
