#include "platform/InstanceLock.h"
#include "platform/SettingsFolder.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QTest>

class tst_InstanceLock : public QObject {
    Q_OBJECT
private slots:
    void settingsFolderFollowsEnvironment();
    void secondCopyIsRefusedUntilFirstEnds();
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

QTEST_GUILESS_MAIN(tst_InstanceLock)
#include "tst_InstanceLock.moc"
