// CD-key decoders through the library interface: validity of each kind, the decoded values,
// the key hash and the life of a decoder handle.
#include "platform/CryptoLibrary.h"
#include "platform/bncsutil/CdKey.h"
#include "platform/bncsutil/Digest.h"
#include "platform/bncsutil/bncsutil.h"
#include "tests/support/WireBytes.h"

#include <QTest>

namespace {

using testsupport::Le32;

// Hands the library the key's bytes together with their length; the validity rows show that a
// rejected key comes back as -1 and an accepted one as a positive handle.
int Create(const QByteArray& key) {
    return kd_create(key.constData(), int(key.size()));
}

// The hash step must report 20 bytes and the copy-out must succeed; either failure gives an empty
// array, so a comparison against an expected 20-byte hash fails instead of reading an unfilled
// buffer.
QByteArray HashOf(int decoder, quint32 clientToken, quint32 serverToken) {
    if (kd_calculateHash(decoder, clientToken, serverToken) != 20) {
        return {};
    }
    QByteArray out(20, '\0');
    return kd_getHash(decoder, out.data()) ? out : QByteArray();
}

} // namespace

class tst_CdKey : public QObject {
    Q_OBJECT
private slots:
    // kd_init must report success, and the decoder tables must pass the library's own soundness
    // check, before any decoding is trusted.
    void initialisesAndTablesArePermutations() {
        QVERIFY(kd_init() != 0);
        QVERIFY(bncs::KeyTablesSound());
    }

    // The length column holds the decoded key length and is read only for valid rows; invalid rows
    // carry 0. Dashes and blanks are not counted, so "1234-56789 0123" is a valid 13-digit key,
    // and 16- and 26-character keys are accepted in either case.
    void validity_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("length"); // as decoded
        QTest::newRow("13 digits") << QByteArray("1234567890123") << true << 13;
        QTest::newRow("13 digits with dashes and blanks")
            << QByteArray("1234-56789 0123") << true << 13;
        QTest::newRow("13 digits, wrong check digit") << QByteArray("1234567890124") << false << 0;
        QTest::newRow("13 with a letter") << QByteArray("123456789012A") << false << 0;
        QTest::newRow("12 digits") << QByteArray("123456789012") << false << 0;
        QTest::newRow("14 digits") << QByteArray("12345678901234") << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("only dashes") << QByteArray("-------------") << false << 0;
        QTest::newRow("16 outside the alphabet (1)")
            << QByteArray("1BCDEFGHJKMNPRTV") << false << 0;
        QTest::newRow("16 outside the alphabet (Y)")
            << QByteArray("YBCDEFGHJKMNPRTV") << false << 0;
        QTest::newRow("16 characters, dashed") << QByteArray("njvn-jvj6-px6h-7t8k") << true << 16;
        QTest::newRow("26 characters") << QByteArray("246789BCDEFGHJKMNPRTVWXYZ2") << true << 26;
        QTest::newRow("26 lower case with dashes")
            << QByteArray("24678-9bcde-fghjk-mnprt-vwxyz-2") << true << 26;
        QTest::newRow("26 with a vowel") << QByteArray("246789BCDEFGHJKMNPRTVWXYZA") << false << 0;
        QTest::newRow("25 characters") << QByteArray("246789BCDEFGHJKMNPRTVWXYZ") << false << 0;
        QTest::newRow("high bytes") << QByteArray(13, char(0xE9)) << false << 0;
    }
    // An invalid key must give exactly -1. A valid one must give a positive handle whose kd_length
    // matches, and its first kd_free must report 1.
    void validity() {
        QFETCH(QByteArray, key);
        QFETCH(bool, valid);
        QFETCH(int, length);
        const int decoder = Create(key);
        QCOMPARE(decoder != -1, valid);
        if (valid) {
            QVERIFY(decoder > 0);
            QCOMPARE(kd_length(decoder), length);
            QCOMPARE(kd_free(decoder), 1);
        }
    }

    // A fixed 13-digit key decodes to product 52, public value 6353193 and private value 508, both
    // directly and through a handle.
    void thirteenDigitKnownAnswer() {
        const auto key = bncs::DecodeCdKey("1234567890123");
        QVERIFY(key);
        QCOMPARE(key->product, 52u);
        QCOMPARE(key->publicValue, 6353193u);
        QCOMPARE(key->privateValue, 508u);

        const int decoder = Create("1234567890123");
        QCOMPARE(kd_product(decoder), 52u);
        QCOMPARE(kd_val1(decoder), 6353193u);
        // Broken SHA-1 over client token, server token, product, public value, 0, private value.
        const QByteArray data = Le32(7) + Le32(9) + Le32(52) + Le32(6353193) + Le32(0) + Le32(508);
        const auto expected =
            bncs::XSha1({reinterpret_cast<const std::uint8_t*>(data.constData()), 24});
        QCOMPARE(HashOf(decoder, 7, 9),
                 QByteArray(reinterpret_cast<const char*>(expected.data()), 20));
        kd_free(decoder);
    }

    // The length argument bounds the text: a longer buffer holding a valid key prefix counts
    // only as far as it says.
    void lengthArgumentBoundsTheKey() {
        // With length 13, only the leading valid key is read. With the full 18 bytes the trailing
        // letters make it invalid. A negative length or a null pointer is rejected outright.
        const QByteArray text = "1234567890123EXTRA";
        QVERIFY(kd_create(text.constData(), 13) > 0);
        QCOMPARE(kd_create(text.constData(), int(text.size())), -1);
        QCOMPARE(kd_create(text.constData(), -5), -1);
        QCOMPARE(kd_create(nullptr, 13), -1);
    }

    // No public known answer exists for 16-character keys; these values were pinned from the
    // decoder and checked against a second, independent transcription of the algorithm.
    void sixteenCharacterDecode_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << QByteArray("NJVNJVJ6PX6H7T8K") << true;
        QTest::newRow("lower case, dashed") << QByteArray("njvn-jvj6-px6h-7t8k") << true;
        QTest::newRow("last character changed") << QByteArray("NJVNJVJ6PX6H7T8M") << false;
        QTest::newRow("first character changed") << QByteArray("2JVNJVJ6PX6H7T8K") << false;
        QTest::newRow("other last character") << QByteArray("NJVNJVJ6PX6H7T8Z") << false;
    }
    // Every valid row must decode to the same three values, so case and dashes do not change the
    // result. Changing either the first or the last character must make the key invalid.
    void sixteenCharacterDecode() {
        QFETCH(QByteArray, key);
        QFETCH(bool, valid);
        const auto decoded = bncs::DecodeCdKey(key.toStdString());
        QCOMPARE(bool(decoded), valid);
        if (valid) {
            QCOMPARE(decoded->kind, 16);
            QCOMPARE(decoded->product, 0xC2u);
            QCOMPARE(decoded->publicValue, 0x8DF17Eu);
            QCOMPARE(decoded->privateValue, 0x6C5B7EAAu);
        }
    }

    // The 26-character decoder has no public known answer: it must be deterministic, keep
    // product and public value in their field widths, and hash with standard SHA-1 over
    // tokens, product, public value and the ten private bytes.
    void twentySixCharacterStructure() {
        // Decoding the upper- and lower-case forms must give identical fields. Product must fit in
        // 22 bits and public value in 26 bits.
        const QByteArray key = "246789BCDEFGHJKMNPRTVWXYZ2";
        const auto first = bncs::DecodeCdKey(key.toStdString());
        const auto again = bncs::DecodeCdKey(key.toLower().toStdString());
        QVERIFY(first && again);
        QCOMPARE(first->product, again->product);
        QCOMPARE(first->publicValue, again->publicValue);
        QCOMPARE(first->privateBytes, again->privateBytes);
        QVERIFY(first->product < (1u << 22));
        QVERIFY(first->publicValue < (1u << 26));
        // Pinned, and checked against an independent transcription of the algorithm.
        QCOMPARE(first->product, 0x168Fu);
        QCOMPARE(first->publicValue, 0x1146DBu);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(first->privateBytes.data()), 10).toHex(),
                 QByteArray("5ab9c310857095acf08d"));

        // Changing only the last character must change at least one of the three decoded fields.
        const auto other = bncs::DecodeCdKey("246789BCDEFGHJKMNPRTVWXYZ4");
        QVERIFY(other);
        QVERIFY(other->privateBytes != first->privateBytes || other->product != first->product ||
                other->publicValue != first->publicValue);

        const int decoder = Create(key);
        QCOMPARE(kd_product(decoder), first->product);
        QCOMPARE(kd_val1(decoder), first->publicValue);
        // 4 + 4 + 4 + 4 + 10 = 26 bytes are hashed, matching the span length given to Sha1 below.
        const QByteArray data =
            Le32(0x11) + Le32(0x22) + Le32(first->product) + Le32(first->publicValue) +
            QByteArray(reinterpret_cast<const char*>(first->privateBytes.data()), 10);
        // Unlike the 13-digit case, this hash is plain SHA-1 through the crypto library, not
        // XSha1.
        const auto sha = bncs::Sha1(*CryptoLibrary(),
                                    {reinterpret_cast<const std::uint8_t*>(data.constData()), 26});
        QCOMPARE(HashOf(decoder, 0x11, 0x22),
                 QByteArray(reinterpret_cast<const char*>(sha.data()), 20));
        kd_free(decoder);
    }

    // Handles that were never issued: zero, -1, an arbitrary large number and another negative.
    void handlesThatAreNotLiveFail_data() {
        QTest::addColumn<int>("handle");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
        QTest::newRow("never issued") << 987654;
        QTest::newRow("negative") << -77;
    }
    // Every handle entry point must answer 0 for a handle that is not live, and none may touch the
    // buffer in a way that fails.
    void handlesThatAreNotLiveFail() {
        QFETCH(int, handle);
        char buffer[20] = {};
        QCOMPARE(kd_calculateHash(handle, 1, 2), 0);
        QCOMPARE(kd_getHash(handle, buffer), 0);
        QCOMPARE(kd_product(handle), 0u);
        QCOMPARE(kd_val1(handle), 0u);
        QCOMPARE(kd_length(handle), 0);
        QCOMPARE(kd_free(handle), 0);
    }

    // kd_getHash fails before kd_calculateHash has run. A second kd_free returns 0, and a freed
    // handle answers 0 everywhere. The next handle issued must differ from the freed one, and
    // kd_getHash with a null buffer must fail.
    void freedHandleFailsAndIsNotReused() {
        const int decoder = Create("1234567890123");
        QVERIFY(decoder > 0);
        char buffer[20] = {};
        QCOMPARE(kd_getHash(decoder, buffer), 0); // no hash calculated yet
        QCOMPARE(kd_free(decoder), 1);
        QCOMPARE(kd_free(decoder), 0);
        QCOMPARE(kd_calculateHash(decoder, 1, 2), 0);
        QCOMPARE(kd_product(decoder), 0u);
        const int next = Create("1234567890123");
        QVERIFY(next > 0 && next != decoder);
        QCOMPARE(kd_getHash(next, nullptr), 0);
        kd_free(next);
    }
};

// The checks need no application object, so the appless main is used.
QTEST_APPLESS_MAIN(tst_CdKey)
#include "tst_CdKey.moc"
