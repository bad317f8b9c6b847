// Known answers of the broken SHA-1 and of the old logon system's password hashes.
#include "platform/bncsutil/Digest.h"
#include "platform/bncsutil/bncsutil.h"

#include <QTest>

namespace {

// The five state words as the public tables print them.
QString StateWords(const std::array<std::uint32_t, 5>& state) {
    // Each word is printed as eight lowercase hex digits, zero-padded, and the words are joined by
    // single spaces.
    QStringList words;
    for (const std::uint32_t w : state) {
        words << QStringLiteral("%1").arg(w, 8, 16, QChar('0'));
    }
    return words.join(' ');
}

// Wire bytes back to state words: each 4-byte group is little-endian.
QString WireWords(const QByteArray& wire) {
    // Needs at least 20 bytes in wire: five groups of four.
    std::array<std::uint32_t, 5> state{};
    for (int i = 0; i < 5; ++i) {
        state[i] = bncs::ReadLe32(reinterpret_cast<const std::uint8_t*>(wire.constData()) + 4 * i);
    }
    return StateWords(state);
}

// Returns the 20 wire bytes of the single hash.
QByteArray HashPassword(const QByteArray& password) {
    QByteArray out(20, '\0');
    hashPassword(password.constData(), out.data());
    return out;
}

} // namespace

class tst_PasswordHash : public QObject {
    Q_OBJECT
private slots:
    void brokenSha1_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("words");
        // The empty input's words equal SHA-1's standard initial state.
        QTest::newRow("empty") << QByteArray() << "67452301 efcdab89 98badcfe 10325476 c3d2e1f0";
        QTest::newRow("a") << QByteArray("a") << "fe442493 6dc20078 a0339551 59f82303 6e513f13";
        QTest::newRow("abc") << QByteArray("abc") << "7bf57a7a cc1be999 f975dce6 5522fe81 ab78c8d6";
        QTest::newRow("56 bytes, one block")
            << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
            << "b46b845a 32a0363b 22275151 1e03cee2 f36f83c1";
        QTest::newRow("112 bytes, two blocks")
            << QByteArray("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnop"
                          "jklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu")
            << "f5c42efa 8db3d52e 9eb8e8cc 707824d1 1873f714";
    }
    void brokenSha1() {
        QFETCH(QByteArray, input);
        QFETCH(QString, words);
        const auto* data = reinterpret_cast<const std::uint8_t*>(input.constData());
        // The state words and hashPassword's wire bytes must print the same, so the wire form is
        // exactly the five words stored little-endian.
        QCOMPARE(StateWords(bncs::XSha1State({data, std::size_t(input.size())})), words);
        QCOMPARE(WireWords(HashPassword(input)), words);
    }

    void serverToolPasswordHash() {
        QCOMPARE(WireWords(HashPassword("password")),
                 QString("1d0dc8ec c058e776 258cdab9 ff6a10ff 1629248e"));
    }

    // The double hash covers both tokens (little-endian) and the single hash's wire bytes.
    void doubleHashCoversTokensAndHash() {
        // 0x12345678 is stored as 78 56 34 12 and 0xDEADBEEF as ef be ad de, followed by the 20
        // hash bytes: 28 bytes in all.
        QByteArray data;
        data.append(QByteArray::fromHex("78563412"));
        data.append(QByteArray::fromHex("efbeadde"));
        data.append(HashPassword("password"));
        QByteArray out(20, '\0');
        QVERIFY(doubleHashPassword("password", 0x12345678, 0xDEADBEEF, out.data()));
        QCOMPARE(out, HashPassword(data));

        QByteArray other(20, '\0');
        // Raising one token by one must change the result.
        QVERIFY(doubleHashPassword("password", 0x12345679, 0xDEADBEEF, other.data()));
        QVERIFY(other != out);
    }

    void missingArgumentsFail() {
        QByteArray out(20, 'x');
        QCOMPARE(hashPassword(nullptr, out.data()), 0);
        QCOMPARE(hashPassword("p", nullptr), 0);
        QCOMPARE(doubleHashPassword(nullptr, 1, 2, out.data()), 0);
        QCOMPARE(doubleHashPassword("p", 1, 2, nullptr), 0);
        // The failed calls left out untouched.
        QCOMPARE(out, QByteArray(20, 'x'));
    }

    void versionFitsItsBuffer() {
        QVERIFY(bncsutil_getVersion() >= 10003);
        // Twelve bytes hold up to 11 characters plus the NUL, and the returned count must equal
        // the length of the string written.
        char buffer[12] = {};
        const int count = bncsutil_getVersionString(buffer);
        QVERIFY(count > 0 && count <= 11);
        QCOMPARE(int(qstrlen(buffer)), count);
        // A null buffer gets a count of 0.
        QCOMPARE(bncsutil_getVersionString(nullptr), 0);
    }
};

QTEST_APPLESS_MAIN(tst_PasswordHash)
#include "tst_PasswordHash.moc"
