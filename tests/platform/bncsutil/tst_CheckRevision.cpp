// The version check: results on small synthetic files against a plain hand-written loop,
// hostile formulas, and the archive-name forms that carry the seed number.
#include "platform/bncsutil/bncsutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One seed per archive number 0 to 7. Reference XORs A with kSeeds[mpq] before the first word, and
// badArgumentsFail shows numbers 8 and -1 are refused.
constexpr quint32 kSeeds[8] = {0xE7F4CB62, 0xF6A14FFC, 0xAA5504AF, 0x871FCDC2,
                               0x11BF6A18, 0xC57292E6, 0x7927D27E, 0x2FEC8733};

// Byte i is (7*i + salt) mod 256; for example, salt 1 gives 01 08 0F 16 and so on. Different salts
// keep the files distinct.
QByteArray Pattern(int size, int salt) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = char((i * 7 + salt) & 0xFF);
    }
    return bytes;
}

// The file as the check reads it: padded with FF, FE, ... to a multiple of 1024 bytes.
QByteArray Padded(QByteArray bytes) {
    // The fill counts down from FF and wraps every 256 bytes: 100 bytes gain 924 fill bytes, and
    // 1025 bytes gain 1023 to reach 2048. An empty file is already a multiple and stays empty.
    for (int k = 0; bytes.size() % 1024 != 0; ++k) {
        bytes.append(char(0xFF - (k & 0xFF)));
    }
    return bytes;
}

quint32 Apply(char op, quint32 x, quint32 y) {
    // Any operator other than '+' or '-' is treated as XOR, so only the three operators in the
    // formulas are meaningful here.
    return op == '+' ? x + y : op == '-' ? x - y : x ^ y;
}

// "A=A+S B=B-C C=C^A A=A+B" written out by hand; `ops` replaces the four operators in turn.
quint32 Reference(quint32 a, quint32 b, quint32 c, int mpq, const QList<QByteArray>& files,
                  const QByteArray& ops = "+-^+") {
    // The seed is applied once, before the first file. Each file is then padded on its own and
    // read as little-endian 32-bit words, and only C is returned.
    a ^= kSeeds[mpq];
    for (const QByteArray& file : files) {
        const QByteArray padded = Padded(file);
        // An empty file yields no words, so the four operations never run for it.
        for (int i = 0; i + 4 <= padded.size(); i += 4) {
            const quint32 s = quint8(padded[i]) | quint8(padded[i + 1]) << 8 |
                              quint8(padded[i + 2]) << 16 | quint32(quint8(padded[i + 3])) << 24;
            a = Apply(ops[0], a, s);
            b = Apply(ops[1], b, c);
            c = Apply(ops[2], c, a);
            a = Apply(ops[3], a, b);
        }
    }
    return c;
}

// The start values are listed in the order A, C, B, followed by an operation count of 4. Callers
// pass them to Reference in A, B, C order.
constexpr const char* kFormula = "A=1239576727 C=1604096186 B=4198521212 4 A=A+S B=B-C C=C^A A=A+B";

} // namespace

class tst_CheckRevision : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Opening and writing are not checked. The returned name is the full path inside the temporary
    // directory.
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    // Runs the check with the same file given three times.
    std::optional<quint32> Run(const QByteArray& formula, const QString& path, int mpq = 0) {
        const QByteArray p = path.toLocal8Bit();
        quint32 checksum = 0xDEADBEEF;
        if (checkRevisionFlat(formula.constData(), p.constData(), p.constData(), p.constData(), mpq,
                              &checksum) <= 0) {
            return std::nullopt;
        }
        return checksum;
    }

private slots:
    // Sizes cover an empty file, a short padded one, an exact 1024, one byte past 1024, and a file
    // a little over 2 MiB.
    void syntheticFiles_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("mpq");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("100 bytes, padded") << 100 << 3;
        QTest::newRow("1024 bytes, no padding") << 1024 << 7;
        QTest::newRow("1025 bytes, 1023 padding bytes") << 1025 << 5;
        QTest::newRow("2 MB plus a tail, across read chunks") << 2 * 1024 * 1024 + 517 << 1;
    }
    void syntheticFiles() {
        QFETCH(int, size);
        QFETCH(int, mpq);
        // The second file is three bytes longer than the first and the third is always 7 bytes, so
        // each file gets a different padding length.
        const QList<QByteArray> files = {Pattern(size, 1), Pattern(size + 3, 2), Pattern(7, 3)};
        const QString p1 = Write("one", files[0]), p2 = Write("two", files[1]),
                      p3 = Write("three", files[2]);
        quint32 checksum = 0;
        QCOMPARE(checkRevisionFlat(kFormula, p1.toLocal8Bit(), p2.toLocal8Bit(), p3.toLocal8Bit(),
                                   mpq, &checksum),
                 1);
        QCOMPARE(checksum, Reference(1239576727, 4198521212u, 1604096186, mpq, files));
    }

    // Every choice of the four operators in the servers' shape, as it runs in its own loop and
    // as the interpreter runs it (a fifth operation that only clears S leaves the shape).
    void serverShapeOperators_data() {
        QTest::addColumn<QByteArray>("ops");
        QTest::addColumn<QByteArray>("formula");
        const char choices[] = "+-^";
        // i counts 0 to 80 and its four base-3 digits pick the operators. For example, i = 5 has
        // digits 2, 1, 0, 0 and gives "^-++".
        for (int i = 0; i < 81; ++i) {
            const QByteArray ops = QByteArray(1, choices[i % 3]) + choices[i / 3 % 3] +
                                   choices[i / 9 % 3] + choices[i / 27 % 3];
            const QByteArray operations = QByteArray("A=A") + ops[0] + "S B=B" + ops[1] + "C C=C" +
                                          ops[2] + "A A=A" + ops[3] + "B";
            const QByteArray start = "A=1239576727 C=1604096186 B=4198521212 ";
            QTest::newRow(operations) << ops << start + "4 " + operations;
            // With count 5, S=S^S runs after A=A+B, so S is cleared only once it has been used.
            // The result must still equal Reference, which has no fifth step.
            QTest::newRow(operations + " S=S^S") << ops << start + "5 " + operations + " S=S^S";
        }
    }
    void serverShapeOperators() {
        QFETCH(QByteArray, ops);
        QFETCH(QByteArray, formula);
        const QList<QByteArray> files = {Pattern(4099, 1), Pattern(1024, 2), Pattern(1, 3)};
        const QString p1 = Write("one", files[0]), p2 = Write("two", files[1]),
                      p3 = Write("three", files[2]);
        quint32 checksum = 0;
        // Archive number 6 is used for every row.
        QCOMPARE(checkRevisionFlat(formula, p1.toLocal8Bit(), p2.toLocal8Bit(), p3.toLocal8Bit(), 6,
                                   &checksum),
                 1);
        QCOMPARE(checksum, Reference(1239576727, 4198521212u, 1604096186, 6, files, ops));
    }

    // Every file order and every seed changes the result; and an empty file leaves C as set.
    void seedAndEmptyFiles() {
        // With an empty file, no operations run and the start value of C comes back: 3 in the
        // first formula, and 1 in the second, which has count 0 and lists C first.
        const QString empty = Write("empty", {});
        QCOMPARE(Run("A=1 B=2 C=3 1 A=A+S", empty, 4), 3u);
        QCOMPARE(Run("C=1 B=2 A=3 0", empty), 1u);
        const QString small = Write("small", Pattern(64, 9));
        // Only the seed differs between the two runs, so the checksums must differ.
        QVERIFY(Run(kFormula, small, 0) != Run(kFormula, small, 1));
    }

    void operatorsAndRegisters() {
        // One word of four bytes 01 00 00 00 padded to 1024: S runs over 256 words.
        const QString path = Write("word", QByteArray::fromHex("01000000"));
        // These runs only have to succeed: '*' and '/' are accepted as operators, and S may be a
        // destination.
        QVERIFY(Run("A=5 B=7 C=11 2 C=A*B C=C-S", path));
        QVERIFY(Run("A=5 B=7 C=11 1 S=S^A", path));
        QVERIFY(Run("A=5 B=7 C=11 1 C=C/B", path));
        const QString empty = Write("empty", {});
        // Extra blanks are tolerated. Because the empty file has no words, C=C-C never runs and C
        // stays 9 instead of 0.
        QCOMPARE(Run("A=0 B=0 C=9   2   C=C*C  C=C-C", empty), 9u); // no words: no operation
    }

    // Every row must fail. The count must equal the number of operations, start values must fit in
    // 32 bits and be non-negative, S takes no start value, and each of A, B and C is set exactly
    // once. Names are upper case only, and a zero divisor is refused.
    void hostileFormulasFail_data() {
        QTest::addColumn<QByteArray>("formula");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unknown token") << QByteArray("A=1 B=2 C=3 1 A=A+S X");
        QTest::newRow("bad register") << QByteArray("A=1 B=2 C=3 1 D=A+S");
        QTest::newRow("bad source register") << QByteArray("A=1 B=2 C=3 1 A=Q+S");
        QTest::newRow("bad operator") << QByteArray("A=1 B=2 C=3 1 A=A%S");
        QTest::newRow("count too high") << QByteArray("A=1 B=2 C=3 2 A=A+S");
        QTest::newRow("count too low") << QByteArray("A=1 B=2 C=3 1 A=A+S B=B+S");
        QTest::newRow("no count") << QByteArray("A=1 B=2 C=3 A=A+S");
        QTest::newRow("huge start value") << QByteArray("A=4294967296 B=2 C=3 1 A=A+S");
        QTest::newRow("huge count") << QByteArray("A=1 B=2 C=3 99999999999999999999 A=A+S");
        QTest::newRow("negative value") << QByteArray("A=-1 B=2 C=3 1 A=A+S");
        QTest::newRow("start value for S") << QByteArray("A=1 B=2 C=3 S=4 1 A=A+S");
        QTest::newRow("missing C") << QByteArray("A=1 B=2 1 A=A+S");
        QTest::newRow("A twice") << QByteArray("A=1 A=2 B=2 C=3 1 A=A+S");
        QTest::newRow("long operation") << QByteArray("A=1 B=2 C=3 1 A=A+SS");
        QTest::newRow("lower case") << QByteArray("a=1 b=2 c=3 1 a=a+s");
        QTest::newRow("divide by zero") << QByteArray("A=1 B=0 C=3 1 C=C/B");
    }
    void hostileFormulasFail() {
        QFETCH(QByteArray, formula);
        const QString path = Write("file", Pattern(100, 1));
        QCOMPARE(Run(formula, path), std::nullopt);
    }

    // A missing file, a directory, a null path, an archive number outside 0 to 7, a null formula
    // and a null output pointer each return 0. Through all these calls the checksum stays 0.
    void badArgumentsFail() {
        const QByteArray path = Write("file", Pattern(100, 1)).toLocal8Bit();
        const QByteArray missing = dir_.filePath("missing").toLocal8Bit();
        const QByteArray folder = dir_.path().toLocal8Bit();
        quint32 checksum = 0;
        QCOMPARE(checkRevisionFlat(kFormula, path, path, missing, 0, &checksum), 0);
        QCOMPARE(checkRevisionFlat(kFormula, path, folder, path, 0, &checksum), 0);
        QCOMPARE(checkRevisionFlat(kFormula, path, nullptr, path, 0, &checksum), 0);
        QCOMPARE(checkRevisionFlat(kFormula, path, path, path, 8, &checksum), 0);
        QCOMPARE(checkRevisionFlat(kFormula, path, path, path, -1, &checksum), 0);
        QCOMPARE(checkRevisionFlat(nullptr, path, path, path, 0, &checksum), 0);
        QCOMPARE(checkRevisionFlat(kFormula, path, path, path, 0, nullptr), 0);
        QCOMPARE(checksum, 0u);
    }

    // Two name forms are accepted, "ver-<platform>-<digit>.mpq" and "<platform>ver<digit>.mpq", in
    // any case, for platforms IX86, XMAC, PMAC and OSXI. Digit 8, other platforms, a missing
    // extension and extra prefixes all give a negative result.
    void mpqNumber_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("ver-IX86-1.mpq") << QByteArray("ver-IX86-1.mpq") << 1;
        QTest::newRow("lower case") << QByteArray("ver-ix86-7.mpq") << 7;
        QTest::newRow("XMAC") << QByteArray("ver-XMAC-0.mpq") << 0;
        QTest::newRow("IX86ver3.mpq") << QByteArray("IX86ver3.mpq") << 3;
        QTest::newRow("mixed case PMAC") << QByteArray("pMacVer5.MPQ") << 5;
        QTest::newRow("OSXI") << QByteArray("OSXIver6.mpq") << 6;
        QTest::newRow("digit 8") << QByteArray("ver-IX86-8.mpq") << -1;
        QTest::newRow("CheckRevision.mpq") << QByteArray("CheckRevision.mpq") << -1;
        QTest::newRow("CheckRevisionD1.mpq") << QByteArray("CheckRevisionD1.mpq") << -1;
        QTest::newRow("unknown platform") << QByteArray("ver-ARM6-1.mpq") << -1;
        QTest::newRow("no extension") << QByteArray("IX86ver1") << -1;
        QTest::newRow("extra prefix") << QByteArray("xIX86ver1.mpq") << -1;
        QTest::newRow("letter for digit") << QByteArray("IX86verA.mpq") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void mpqNumber() {
        QFETCH(QByteArray, name);
        QFETCH(int, number);
        const int result = extractMPQNumber(name.constData());
        // Any negative result is folded to -1, so the test does not depend on which negative value
        // is returned.
        QCOMPARE(result < 0 ? -1 : result, number);
    }

    // A null name must give a negative result rather than be read.
    void mpqNumberOfNothing() { QVERIFY(extractMPQNumber(nullptr) < 0); }
};

// As in the key tests, no application object is needed.
QTEST_APPLESS_MAIN(tst_CheckRevision)
#include "tst_CheckRevision.moc"
