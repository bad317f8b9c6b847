// Executable information: the text of name, UTC time and size, the product version from PE
// images built here, and refusals of missing, foreign, version-less and truncated files.
#include "PeBuilder.h"
#include "platform/bncsutil/ExeInfo.h"
#include "platform/bncsutil/bncsutil.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// Copies the builder's image into a QByteArray so tests can patch single bytes and write it to a
// file. Default options give the good image that the refusal rows start from.
QByteArray Build(const testpe::Options& options = {}) {
    const testpe::Image image = testpe::Build(options);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// Writes v little-endian at byte offset at. The offset must already lie inside b, since
// QByteArray's operator[] does not grow the array.
void Put16(QByteArray& b, int at, quint16 v) {
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}
// Writes the two 16-bit halves low half first, so 0x80000000 is stored as 00 00 00 80.
void Put32(QByteArray& b, int at, quint32 v) {
    Put16(b, at, quint16(v));
    Put16(b, at + 2, quint16(v >> 16));
}

} // namespace

class tst_ExeInfo : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Writes bytes under name in the temporary directory and pins the modification time to the one
    // every expected text is built from. It returns the path as local 8-bit bytes, the form
    // getExeInfo takes.
    QByteArray Write(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // QFile buffers writes, so without the flush the buffered bytes could reach the file after
        // setFileTime and move the time again.
        file.flush(); // the time is set after the last write
        file.setFileTime(QDateTime(QDate(2017, 5, 20), QTime(13, 25, 29), QTimeZone::utc()),
                         QFileDevice::FileModificationTime);
        return file.fileName().toLocal8Bit();
    }

private slots:
    void versionedImage_data() {
        QTest::addColumn<bool>("pe32Plus");
        QTest::newRow("PE32") << false;
        QTest::newRow("PE32+") << true;
    }
    // The expected text is the file's name without its directory, the UTC time as MM/DD/YY
    // HH:MM:SS, and the byte size. The result is that length plus one for the NUL, and PE32 and
    // PE32+ optional headers must yield the same version.
    void versionedImage() {
        QFETCH(bool, pe32Plus);
        const QByteArray image = Build({.pe32Plus = pe32Plus});
        const QByteArray path = Write("War3.exe", image);
        char buffer[256];
        // Filling with 'x' makes the QByteArray(buffer) comparison fail unless getExeInfo writes
        // the terminating NUL itself.
        std::memset(buffer, 'x', sizeof buffer);
        quint32 version = 0;
        const QByteArray expected =
            "War3.exe 05/20/17 13:25:29 " + QByteArray::number(image.size());
        QCOMPARE(getExeInfo(path, buffer, sizeof buffer, &version, 1),
                 quint32(expected.size() + 1));
        QCOMPARE(QByteArray(buffer), expected);
        QCOMPARE(version, 0x011C02E3u);
    }

    // Only the low byte of each version part counts.
    void versionPartsKeepTheirLowByte() {
        // Worked example: the product words 0x0102, 0x0304, 0x0A0B and 0x0C0D keep their low bytes
        // 02, 04, 0B and 0D, packed most significant first into 0x02040B0D.
        const QByteArray image = Build({.productMs = 0x01020304, .productLs = 0x0A0B0C0D});
        const auto version = bncs::PeProductVersion(
            {reinterpret_cast<const std::uint8_t*>(image.constData()), std::size_t(image.size())});
        QCOMPARE(version, std::optional<std::uint32_t>(0x02040B0Du));
    }

    // The result counts the NUL; a short buffer gets the text cut and still terminated.
    void shortBufferIsCutAndTerminated() {
        const QByteArray path = Write("Game.exe", Build());
        // Ten bytes hold nine characters and the NUL, so the text stops right after the name and
        // its space.
        char small[10];
        quint32 version = 0;
        const quint32 needed = getExeInfo(path, small, sizeof small, &version, 1);
        QVERIFY(needed > sizeof small);
        QCOMPARE(QByteArray(small), QByteArray("Game.exe "));
        // A null buffer of size zero only asks for the length, and it must report the same count
        // as the cut call.
        QCOMPARE(getExeInfo(path, nullptr, 0, &version, 1), needed);
    }

    // Each row is a file that getExeInfo must refuse with 0. Most start from the good image and
    // break one field.
    void refusals_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = Build();
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text file") << QByteArray("just some text, not an executable");
        QTest::newRow("no version resource") << Build({.withVersion = false});
        QByteArray notPe = good;
        notPe[0x41] = 'X';
        QTest::newRow("broken PE signature") << notPe;
        QByteArray farHeader = good;
        // Offset 0x3C is the DOS header's pointer to the PE header; a value near 4 GiB points far
        // past the end of the file.
        Put32(farHeader, 0x3C, 0xFFFFFFF0);
        QTest::newRow("PE header offset past the end") << farHeader;
        QByteArray badSignature = good;
        // Zeroes the byte 40 past 0x258, where the row places the fixed info's signature, just
        // past a VS_VERSIONINFO header and its UTF-16 key.
        badSignature[0x200 + 0x58 + 40] = 0;
        QTest::newRow("fixed info signature wrong") << badSignature;
        QByteArray hugeSections = good;
        Put16(hugeSections, 0x46, 0xFFFF);
        QTest::newRow("section count past the end") << hugeSections;
        QByteArray loop = good;
        // In a resource directory, offset 20 is the first entry's offset word. Its high bit marks
        // a subdirectory, and offset 0 is the directory itself, so following it leads back to the
        // same place forever.
        Put32(loop, 0x200 + 20, 0x80000000u); // type directory points at itself
        QTest::newRow("resource tree loops") << loop;
        QByteArray hugeEntries = good;
        // Offset 12 of a resource directory is its count of named entries; 0xFFFF entries of 8
        // bytes each run far past the file.
        Put16(hugeEntries, 0x200 + 12, 0xFFFF);
        QTest::newRow("entry count past the end") << hugeEntries;
        // The cuts range from inside the DOS header to one byte short of the whole image, so each
        // stage of the parse meets a short read.
        for (const int cut :
             {0x3C, 0x50, 0x100, 0x1F0, 0x210, 0x250, 0x260, int(good.size()) - 1}) {
            QTest::addRow("truncated to %d bytes", cut) << good.left(cut);
        }
    }
    void refusals() {
        QFETCH(QByteArray, bytes);
        const QByteArray path = Write("bad.exe", bytes);
        char buffer[256] = {};
        quint32 version = 0;
        // Only the result is checked; the buffer's contents after a refusal are left unspecified.
        QCOMPARE(getExeInfo(path, buffer, sizeof buffer, &version, 1), 0u);
    }

    void badArgumentsFail() {
        const QByteArray path = Write("Game.exe", Build());
        const QByteArray missing = dir_.filePath("missing.exe").toLocal8Bit();
        char buffer[256] = {};
        quint32 version = 0;
        QCOMPARE(getExeInfo(missing, buffer, sizeof buffer, &version, 1), 0u);
        // A directory opens as a path but is no executable file, so it is refused.
        QCOMPARE(getExeInfo(dir_.path().toLocal8Bit(), buffer, sizeof buffer, &version, 1), 0u);
        QCOMPARE(getExeInfo(nullptr, buffer, sizeof buffer, &version, 1), 0u);
        QCOMPARE(getExeInfo(path, buffer, sizeof buffer, nullptr, 1), 0u);
        // A null buffer is accepted only with size zero, as a length query.
        QCOMPARE(getExeInfo(path, nullptr, 10, &version, 1), 0u);
        // Any last argument other than 1 is refused.
        QCOMPARE(getExeInfo(path, buffer, sizeof buffer, &version, 2), 0u);
        // None of the failed calls wrote the version.
        QCOMPARE(version, 0u);
    }
};

QTEST_APPLESS_MAIN(tst_ExeInfo)
#include "tst_ExeInfo.moc"
