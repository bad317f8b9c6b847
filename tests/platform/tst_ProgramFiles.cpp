// Finding the program's own files from where its executable is: beside it, as in the build
// folder, or in share/quorvanel beside bin/, as installed; never anywhere else.
#include "platform/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void PutRankFile(const QString& folder) {
    QDir().mkpath(folder);
    QFile file(folder + "/Database Config.ini");
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class tst_ProgramFiles : public QObject {
    Q_OBJECT
private slots:
    void dataFolder_data();
    void dataFolder();
};

void tst_ProgramFiles::dataFolder_data() {
    QTest::addColumn<QStringList>("withFiles"); // folders below the prefix holding the files
    QTest::addColumn<QString>("found");         // below the prefix
    QTest::newRow("build folder: beside the program") << QStringList{"bin"} << "bin";
    QTest::newRow("installed") << QStringList{"share/quorvanel"} << "share/quorvanel";
    QTest::newRow("beside the program first") << QStringList{"bin", "share/quorvanel"} << "bin";
    // The program's folder, where start-up then says the rank file is missing.
    QTest::newRow("nowhere") << QStringList{} << "bin";
    QTest::newRow("another program's data folder") << QStringList{"share/other"} << "bin";
}

void tst_ProgramFiles::dataFolder() {
    QFETCH(QStringList, withFiles);
    QFETCH(QString, found);
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath("bin"));
    for (const QString& folder : withFiles)
        PutRankFile(prefix.filePath(folder));
    QCOMPARE(ProgramDataFolderFor(prefix.filePath("bin")), prefix.filePath(found));
}

QTEST_GUILESS_MAIN(tst_ProgramFiles)
#include "tst_ProgramFiles.moc"
