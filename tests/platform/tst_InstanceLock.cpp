/*
 * Checks the single-copy lock kept in the settings folder. A second lock on the same folder is
 * refused while the first lives. A leftover lock file from an ended or crashed copy is taken over
 * when the folder can be written, and a lock that cannot be written counts as failed, not as
 * another copy. The tests also check that the settings folder follows QUORVANEL_HOME and is
 * narrowed to owner-only, and that the lock file is 0600. Each test runs inside a FreshHome, so
 * the variable it changes is put back afterwards.
 */
#include "platform/InstanceLock.h"
#include "platform/SettingsFolder.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pid of a process that has ended.
qint64 EndedProcess() {
    // The child exits at once and waitpid reaps it, so the returned pid no longer belongs to a
    // live process when it is written into a lock file.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// What QLockFile writes: pid, program, host, machine and boot.
QByteArray LockFileOf(qint64 pid) {
    // Every line but the pid matches this test process, so whether the stale lock looks held turns
    // only on whether that pid is alive.
    return QByteArray::number(pid) + '\n' +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

} // namespace

class tst_InstanceLock : public QObject {
    Q_OBJECT
private slots:
    void settingsFolderFollowsEnvironment();
    void secondCopyIsRefusedUntilFirstEnds();
    void lockThatCannotBeMadeIsNoOtherCopy();
    void onlyALiveHolderIsAnotherCopy_data();
    void onlyALiveHolderIsAnotherCopy();
    void settingsAreOwnerOnly_data();
    void settingsAreOwnerOnly();
};

void tst_InstanceLock::settingsFolderFollowsEnvironment() {
    testsupport::FreshHome home;
    QCOMPARE(SettingsFolder(), QDir(home.Path()).absolutePath());
}

void tst_InstanceLock::secondCopyIsRefusedUntilFirstEnds() {
    testsupport::FreshHome home;
    // Held through a unique_ptr so the first lock can be destroyed partway through the test with
    // reset().
    auto first = std::make_unique<InstanceLock>(SettingsFolder());
    QVERIFY(first->Acquire());
    InstanceLock second(SettingsFolder());
    QVERIFY(!second.Acquire());
    QVERIFY(second.AnotherCopyRuns());
    // Destroying the first lock releases it, which is why the third lock, made afterwards,
    // acquires.
    first.reset();
    InstanceLock third(SettingsFolder());
    QVERIFY(third.Acquire());
}

void tst_InstanceLock::lockThatCannotBeMadeIsNoOtherCopy() {
    testsupport::FreshHome home;
    // A plain file is passed as the folder, so no lock file can be made below it; Acquire must
    // report this as Failed, and not as another copy running.
    QFile file(home.Path() + "/not-a-folder");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    InstanceLock lock(file.fileName());
    QVERIFY(!lock.Acquire());
    QVERIFY(!lock.AnotherCopyRuns());
    QVERIFY(lock.Failed());
}

void tst_InstanceLock::onlyALiveHolderIsAnotherCopy_data() {
    QTest::addColumn<QString>("holder"); // of the lock file found: ended, crashed, running
    QTest::addColumn<QString>("folder"); // writable, full, read-only
    QTest::addColumn<QString>("result"); // held, failed, another copy
    QTest::newRow("ended copy, writable") << "ended"
                                          << "writable"
                                          << "held";
    QTest::newRow("ended copy, full disk") << "ended"
                                           << "full"
                                           << "failed";
    QTest::newRow("ended copy, read-only folder") << "ended"
                                                  << "read-only"
                                                  << "failed";
    QTest::newRow("empty file of a crash, writable") << "crashed"
                                                     << "writable"
                                                     << "held";
    QTest::newRow("empty file of a crash, full disk") << "crashed"
                                                      << "full"
                                                      << "failed";
    QTest::newRow("running copy, full disk") << "running"
                                             << "full"
                                             << "another copy";
    QTest::newRow("running copy, read-only folder") << "running"
                                                    << "read-only"
                                                    << "another copy";
}

void tst_InstanceLock::onlyALiveHolderIsAnotherCopy() {
    QFETCH(QString, holder);
    QFETCH(QString, folder);
    QFETCH(QString, result);
    // The superuser ignores the folder's mode bits, so the read-only rows would not fail as
    // expected.
    if (folder == "read-only" && geteuid() == 0)
        QSKIP("the superuser writes into read-only folders");
    testsupport::FreshHome home;
    const QString lockFile = home.Path() + "/quorvanel.lock";
    // Only in the "running" rows does this lock acquire, so that a second lock in the same process
    // meets a live holder.
    InstanceLock running(home.Path());
    if (holder == "running") {
        QVERIFY(running.Acquire());
    } else {
        // For "crashed" the file is left empty; for "ended" it gets the contents of a lock whose
        // pid has ended.
        QFile file(lockFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (holder == "ended")
            file.write(LockFileOf(EndedProcess()));
    }
    const QByteArray homePath = QFile::encodeName(home.Path());
    // Mode 0500 takes away write permission on the folder, so no new file can be created in it.
    if (folder == "read-only")
        QCOMPARE(chmod(homePath.constData(), 0500), 0);
    InstanceLock lock(home.Path());
    bool held = false;
    {
        // FullDisk lives only for the Acquire call, so the file size limit is restored before the
        // checks below run.
        std::optional<testsupport::FullDisk> full;
        if (folder == "full")
            full.emplace();
        held = lock.Acquire();
    }
    // The folder is made writable again before any QCOMPARE can end the test early, so the
    // temporary home can still be removed.
    QCOMPARE(chmod(homePath.constData(), 0700), 0);
    // Each row expects exactly one of the three outcomes: held, another copy, or failed.
    QCOMPARE(held, result == "held");
    QCOMPARE(lock.AnotherCopyRuns(), result == "another copy");
    QCOMPARE(lock.Failed(), result == "failed");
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
    // SettingsFolder() is the call expected to narrow the folder's mode, which the stat right
    // after it checks.
    qputenv("QUORVANEL_HOME", QFile::encodeName(folder));
    QCOMPARE(SettingsFolder(), folder);
    struct stat info {};
    QCOMPARE(stat(QFile::encodeName(folder).constData(), &info), 0);
    // The 07777 mask keeps the sticky bit, so the 01777 row can be compared as a whole.
    QCOMPARE(int(info.st_mode & 07777), expectedFolderMode);
    InstanceLock lock(folder);
    QVERIFY(lock.Acquire());
    QCOMPARE(stat(QFile::encodeName(lock.FileName()).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
}

QTEST_GUILESS_MAIN(tst_InstanceLock)
#include "tst_InstanceLock.moc"
