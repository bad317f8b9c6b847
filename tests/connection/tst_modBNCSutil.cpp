// The hashing-library wrappers: version weighing, the version text, the growing buffer of the
// executable information, the password hashes, and the product tables.
#include "FakeHashLibrary.h"
#include "connection/modBNCSutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_modBNCSutil : public QObject {
    Q_OBJECT
private slots:
    void versionWeighing_data() {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<quint32>("library");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("10002 is too old") << "1.0.3" << 10002u << false;
        QTest::newRow("10003 is enough") << "1.0.3" << 10003u << true;
        QTest::newRow("10401 is enough") << "1.0.3" << 10401u << true;
        QTest::newRow("two parts") << "2.5" << 204u << false;
        QTest::newRow("two parts, equal") << "2.5" << 205u << true;
        QTest::newRow("four parts") << "1.0.3.1" << 1000301u << true;
        QTest::newRow("part with a suffix") << "1.0.3rc" << 10003u << true;
        QTest::newRow("empty text") << "" << 0u << true;
        QTest::newRow("huge part") << "1.99999999999999999999" << 0x7FFFFFFFu << false;
        QTest::newRow("signed: top bit set is negative") << "1.0.3" << 0x80000000u << false;
    }
    void versionWeighing() {
        QFETCH(QString, minimum);
        QFETCH(quint32, library);
        QFETCH(bool, accepted);
        FakeHashLibrary fake;
        fake.version = library;
        QCOMPARE(CheckHashLibraryVersion(minimum), accepted);
    }

    void realLibraryIsRecentEnough() {
        QVERIFY(CheckHashLibraryVersion("1.0.3"));
        const QString text = GetHashLibraryVersionString();
        QVERIFY(!text.isEmpty() && text.size() <= 11);
    }

    void versionTextIsTheCountedCharacters() {
        FakeHashLibrary fake;
        fake.versionText = "12345678901";
        QCOMPARE(GetHashLibraryVersionString(), QString("12345678901"));
        fake.versionText = "1.2";
        QCOMPARE(GetHashLibraryVersionString(), QString("1.2"));
    }

    void executableInfoBuffer_data() {
        QTest::addColumn<quint32>("needs");
        QTest::addColumn<QList<std::size_t>>("sizes");
        QTest::addColumn<quint32>("result");
        QTest::newRow("fits at once") << 32u << QList<std::size_t>{256} << 0x011C02E3u;
        QTest::newRow("exactly 256") << 256u << QList<std::size_t>{256} << 0x011C02E3u;
        QTest::newRow("asks for 300") << 300u << QList<std::size_t>{256, 512} << 0x011C02E3u;
        QTest::newRow("asks for 1280")
            << 1280u << QList<std::size_t>{256, 512, 768, 1024, 1280} << 0x011C02E3u;
        QTest::newRow("asks for 2000")
            << 2000u << QList<std::size_t>{256, 512, 768, 1024, 1280} << 0u;
        QTest::newRow("library fails") << 0u << QList<std::size_t>{256} << 0u;
    }
    void executableInfoBuffer() {
        QFETCH(quint32, needs);
        QFETCH(QList<std::size_t>, sizes);
        QFETCH(quint32, result);
        FakeHashLibrary fake;
        fake.exeInfoNeeds = needs;
        QString info = "unchanged";
        QCOMPARE(ReadExecutableInfo("/games/Game.exe", info, 1), result);
        QCOMPARE(fake.exeInfoSizes, sizes);
        QCOMPARE(info, result ? QString("Game.exe 01/02/03 04:05:06 1234") : QString("unchanged"));
    }

    void executableInfoFromTheLibrary() {
        QTemporaryDir dir;
        QString info;
        QCOMPARE(ReadExecutableInfo(dir.filePath("missing.exe"), info, 1), 0u);
        QFile text(dir.filePath("notpe.exe"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an executable");
        text.close();
        QCOMPARE(ReadExecutableInfo(text.fileName(), info, 1), 0u);
    }

    void checksumOnlyOnSuccess() {
        QTemporaryDir dir;
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'x'));
        file.close();
        const QString p = file.fileName();
        quint32 checksum = 77;
        QVERIFY(!ComputeVersionChecksum("A=1 B=2 C=3 1 Z=A+S", p, p, p, 0, checksum));
        QCOMPARE(checksum, 77u);
        QVERIFY(!ComputeVersionChecksum("A=1 B=2 C=3 1 A=A+S", p, p, dir.filePath("gone"), 0,
                                        checksum));
        QCOMPARE(checksum, 77u);
        QFile empty(dir.filePath("empty"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        const QString e = empty.fileName();
        QVERIFY(ComputeVersionChecksum("A=1 B=2 C=3 1 C=C^S", e, e, e, 2, checksum));
        QCOMPARE(checksum, 3u); // empty files hold no word, so C keeps its start value
    }

    void passwordHashes() {
        QCOMPARE(HashPasswordBytes("password").toHex(),
                 QByteArray("ecc80d1d76e758c0b9da8c25ff106aff8e242916"));
        QCOMPARE(HashPasswordBytes("Password"), HashPasswordBytes("Password"));
        QVERIFY(HashPasswordBytes("Password") != HashPasswordBytes("password")); // case as given
        QCOMPARE(DoubleHashPasswordBytes("password", 1, 2).size(), 20);
        QVERIFY(DoubleHashPasswordBytes("password", 1, 2) !=
                DoubleHashPasswordBytes("password", 2, 1));
        QCOMPARE(HashPasswordBytes("").toHex(),
                 QByteArray("0123456789abcdeffedcba9876543210f0e1d2c3"));
    }

    void bnlsIds_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("id");
        QTest::newRow("STAR") << "STAR" << 1;
        QTest::newRow("rats lower case") << "rats" << 1;
        QTest::newRow("PXES") << "PXES" << 2;
        QTest::newRow("W2BN") << "W2BN" << 3;
        QTest::newRow("VD2D") << "VD2D" << 4;
        QTest::newRow("D2XP") << "D2XP" << 5;
        QTest::newRow("JSTR") << "JSTR" << 6;
        QTest::newRow("3RAW") << "3RAW" << 7;
        QTest::newRow("PX3W") << "PX3W" << 8;
        QTest::newRow("w3xp lower case") << "w3xp" << 8;
        QTest::newRow("outside the table") << "DRTL" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("longer") << "STARX" << 0;
    }
    void bnlsIds() {
        QFETCH(QString, product);
        QFETCH(int, id);
        QCOMPARE(ProductToBNLSId(product), id);
    }

    void hashFileNames_data() {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("files");
        const QStringList given = {"a", "b", "c"};
        const QStringList diablo = {"Game.exe", "Bnclient.dll", "D2client.dll"};
        const QStringList warcraft = {"War3.exe", "Storm.dll", "Game.dll"};
        QTest::newRow("D2DV") << "D2DV" << diablo;
        QTest::newRow("d2xp lower case") << "d2xp" << diablo;
        QTest::newRow("WAR3") << "WAR3" << warcraft;
        QTest::newRow("w3xp lower case") << "w3xp" << warcraft;
        QTest::newRow("STAR leaves the list") << "STAR" << given;
        QTest::newRow("reversed code leaves the list") << "PX3W" << given;
    }
    void hashFileNames() {
        QFETCH(QString, product);
        QFETCH(QStringList, files);
        QStringList list = {"a", "b", "c"};
        GetHashFileNames(product, list);
        QCOMPARE(list, files);
    }
};

QTEST_GUILESS_MAIN(tst_modBNCSutil)
#include "tst_modBNCSutil.moc"
