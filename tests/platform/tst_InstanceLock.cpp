#include "platform/InstanceLock.h"
#include "platform/SettingsFolder.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <sys/stat.h>

class tst_InstanceLock : public QObject {
    Q_OBJECT
private slots:
    void settingsFolderFollowsEnvironment();
    void secondCopyIsRefusedUntilFirstEnds();
    void lockThatCannotBeMadeIsNoOtherCopy();
    void settingsAreOwnerOnly_data();
    void settingsAreOwnerOnly();
};

void tst_InstanceLock::settingsFolderFollowsEnvironment() {
    testsupport::FreshHome home;
    QCOMPARE(SettingsFolder(), QDir(home.Path()).absolutePath());
}

void tst_InstanceLock::secondCopyIsRefusedUntilFirstEnds() {
    testsupport::FreshHome home;
    auto first = std::make_unique<InstanceLock>(SettingsFolder());
    QVERIFY(first->Acquire());
    InstanceLock second(SettingsFolder());
    QVERIFY(!second.Acquire());
    QVERIFY(second.AnotherCopyRuns());
    first.reset();
    InstanceLock third(SettingsFolder());
    QVERIFY(third.Acquire());
}

void tst_InstanceLock::lockThatCannotBeMadeIsNoOtherCopy() {
    testsupport::FreshHome home;
    QFile file(home.Path() + "/not-a-folder");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    InstanceLock lock(file.fileName());
    QVERIFY(!lock.Acquire());
    QVERIFY(!lock.AnotherCopyRuns());
    QVERIFY(lock.Failed());
}

void tst_InstanceLock::settingsAreOwnerOnly_data() {
    QTest::addColumn<int>("folderMode"); // of the existing folder, before the program runs
    QTest::addColumn<int>("expectedFolderMode");
    QTest::newRow("wider folder narrowed") << 0755 << 0700;
    QTest::newRow("owner-only folder kept") << 0700 << 0700;
    QTest::newRow("shared sticky folder left alone") << 01777 << 01777;
}

void tst_InstanceLock::settingsAreOwnerOnly() {
    QFETCH(int, folderMode);
    QFETCH(int, expectedFolderMode);
    testsupport::FreshHome home;
    const QString folder = home.Path() + "/settings";
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
    qputenv("QUORVANEL_HOME", QFile::encodeName(folder));
    QCOMPARE(SettingsFolder(), folder);
    struct stat info {};
    QCOMPARE(stat(QFile::encodeName(folder).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), expectedFolderMode);
    InstanceLock lock(folder);
    QVERIFY(lock.Acquire());
    QCOMPARE(stat(QFile::encodeName(lock.FileName()).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
}

QTEST_GUILESS_MAIN(tst_InstanceLock)
#include "tst_InstanceLock.moc"
