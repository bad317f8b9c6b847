// The wildcard match: its rules, characters that must stay literal, and its cost bound.
#include "channel/Wildcard.h"

#include <QTest>

// Each row of matches_data runs through matches, which compares MatchesPattern(text, pattern) with
// the expected result; pathologicalPatternsFinish checks separately that hard patterns end
// quickly.
class tst_Wildcard : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void pathologicalPatternsFinish();
};

// The rows set the rules: the whole text must match, case is ignored (for accented letters too),
// '?' takes exactly one character, and '*' takes any run, the empty run included. Brackets, '#'
// and '-' are only themselves.
void tst_Wildcard::matches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    // Empty text never matches, not even "*", although "*" matches any text that has characters
    // (row 25).
    QTest::newRow("empty text, star") << ""
                                      << "*" << false;
    QTest::newRow("empty text, empty pattern") << ""
                                               << "" << false;
    QTest::newRow("empty pattern") << "bob"
                                   << "" << false;
    QTest::newRow("star alone") << "anything"
                                << "*" << true;
    QTest::newRow("plain equal, case aside") << "BoB"
                                             << "bob" << true;
    // A pattern with no '*' has to cover the whole text, so matching a prefix is not enough.
    QTest::newRow("plain prefix only") << "bobby"
                                       << "bob" << false;
    QTest::newRow("question mark") << "bob"
                                   << "B?b" << true;
    QTest::newRow("question mark, upper text") << "BIB"
                                               << "B?b" << true;
    QTest::newRow("question mark needs a character") << "bb"
                                                     << "b?b" << false;
    // The trailing star matches here because it takes the empty run after "bob".
    QTest::newRow("star matches empty run") << "bob"
                                            << "bob*" << true;
    QTest::newRow("star in the middle") << "bobcat"
                                        << "b*t" << true;
    QTest::newRow("star must reach the end") << "bobcats"
                                             << "b*t" << false;
    // The first "ab" in "abcabd" fails at 'c', so the star has to take "abc" before "abd" fits the
    // rest.
    QTest::newRow("backtracking star") << "abcabd"
                                       << "*abd" << true;
    QTest::newRow("two stars") << "xaybz"
                               << "*a*b*" << true;
    QTest::newRow("brackets literal") << "[ab]"
                                      << "[ab]" << true;
    QTest::newRow("brackets are no class") << "a"
                                           << "[ab]" << false;
    QTest::newRow("hash literal") << "a#"
                                  << "a#" << true;
    QTest::newRow("hash is no digit") << "a1"
                                      << "a#" << false;
    QTest::newRow("dash literal") << "a-c"
                                  << "a-c" << true;
    QTest::newRow("range is no range") << "b"
                                       << "[a-c]" << false;
    // The '*' in the pattern takes the empty run, and the literal "*ghost" that follows it meets
    // the text's own '*'.
    QTest::newRow("star in text is plain") << "*ghost"
                                           << "*ghost" << true;
    // Characters outside ASCII are compared as themselves. "§" does not fit 'b', and "¨" does not
    // fit 'a'.
    QTest::newRow("section sign") << QString::fromUtf8("a§") << QString::fromUtf8("a§") << true;
    QTest::newRow("section sign only itself") << "ab" << QString::fromUtf8("a§") << false;
    QTest::newRow("diaeresis only itself") << "a" << QString::fromUtf8("¨") << false;
    QTest::newRow("accented letters, case aside")
        << QString::fromUtf8("ÄRGER") << QString::fromUtf8("ärg*") << true;
    // Ignoring case does not strip accents, so 'Ä' stays apart from 'a'.
    QTest::newRow("accented letter is not its base letter")
        << QString::fromUtf8("Ärger") << "arger" << false;
    QTest::newRow("question mark on accented letter") << QString::fromUtf8("Zoë") << "zo?" << true;
    // The characters beside A and Z in ASCII lower to nothing else.
    QTest::newRow("ASCII beside the letters") << "@AZ[`az{"
                                              << "@az[`AZ{" << true;
    // '{' and '`' are '[' and '@' with the lower-case bit set, so a fold that only sets that bit
    // would equate them; the row expects no match.
    QTest::newRow("bracket is no brace") << "[@"
                                         << "{`" << false;
}

void tst_Wildcard::matches() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    QCOMPARE(MatchesPattern(text, pattern), expected);
}

// A backtracking matcher takes exponential time on these; they must finish at once.
void tst_Wildcard::pathologicalPatternsFinish() {
    // The text is 5000 letters 'a' with no 'b', so none of these patterns can match. A matcher
    // that tried every way of spreading the stars would face a huge number of splits.
    const QString longName(5000, 'a');
    QVERIFY(!MatchesPattern(longName, "*a*a*a*a*a*b"));
    // The pattern is forty "*a" pairs followed by "b", which is eighty characters.
    QVERIFY(!MatchesPattern(longName, QString("*a").repeated(40) + "b"));
    // With a 'b' appended the same pattern has to match, so the quick answers above come from a
    // bounded match and not from giving up early.
    QVERIFY(MatchesPattern(longName + "b", "*a*a*a*a*a*b"));
}

// No QApplication is built; the wildcard tests need no event loop.
QTEST_APPLESS_MAIN(tst_Wildcard)
#include "tst_Wildcard.moc"
