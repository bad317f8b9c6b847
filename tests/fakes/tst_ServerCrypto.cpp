// The fake servers' own arithmetic against the published known answers, so that what they
// accept from the bot means something.
#include "tests/fakes/ServerCrypto.h"

#include <QTest>

using namespace fakes;

class tst_ServerCrypto : public QObject {
    Q_OBJECT
private slots:
    void brokenSha1KnownAnswers_data();
    void brokenSha1KnownAnswers();
    void nlsConstantI();
};

void tst_ServerCrypto::brokenSha1KnownAnswers_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("words"); // the five state words, as printed
    QTest::newRow("empty") << QByteArray()
                           << QByteArray("67452301efcdab8998badcfe10325476c3d2e1f0");
    QTest::newRow("abc") << QByteArray("abc")
                         << QByteArray("7bf57a7acc1be999f975dce65522fe81ab78c8d6");
    QTest::newRow("two blocks")
        << QByteArray("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjk"
                      "lmnopqklmnopqrlmnopqrsmnopqrstnopqrstu")
        << QByteArray("f5c42efa8db3d52e9eb8e8cc707824d11873f714");
    QTest::newRow("password") << QByteArray("password")
                              << QByteArray("1d0dc8ecc058e776258cdab9ff6a10ff1629248e");
}

void tst_ServerCrypto::brokenSha1KnownAnswers() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, words);
    QByteArray wire;
    // The expected words are written most significant byte first, but BrokenSha1 is compared as
    // bytes with each word least significant first, so each 8-digit group is reversed: 67452301
    // becomes 01 23 45 67.
    for (int i = 0; i < 5; ++i) {
        QByteArray word = QByteArray::fromHex(words.mid(8 * i, 8));
        std::reverse(word.begin(), word.end());
        wire += word;
    }
    // Comparing the hex forms makes a failure print readable digits instead of raw bytes.
    QCOMPARE(BrokenSha1(input).toHex(), wire.toHex());
}

void tst_ServerCrypto::nlsConstantI() {
    const QByteArray n =
        QByteArray::fromHex("F8FF1A8B619918032186B68CA092B5557E976C78C73212D91216F6658523C787");
    // N is written most significant byte first and is hashed with its byte order reversed.
    QByteArray le = n;
    std::reverse(le.begin(), le.end());
    const QByteArray g = Sha1(QByteArray(1, char(0x2F)));
    const QByteArray h = Sha1(le);
    QByteArray i(20, '\0');
    for (int k = 0; k < 20; ++k)
        i[k] = char(g[k] ^ h[k]);
    QCOMPARE(i.toHex(), QByteArray("6c0e97ed0af96babb15889eb8bba25a4f08c01f8"));
}

QTEST_GUILESS_MAIN(tst_ServerCrypto)
#include "tst_ServerCrypto.moc"
