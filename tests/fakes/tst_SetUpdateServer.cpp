// The hand-trial helper that points the update check at a fake server: on a settings folder
// that has no store yet, and again once the value is there, the bot then reads the new host.
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QTest>

namespace {

int RunTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QUORVANEL_SET_UPDATE_SERVER, arguments);
    if (!tool.waitForFinished(30000))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

QString UpdateServerRead() {
    clsRegistryAccess store;
    return store.ReadString(SettingsRootKey, RootValueUpdateServer, DefaultUpdateServer);
}

} // namespace

class tst_SetUpdateServer : public QObject {
    Q_OBJECT
private slots:
    void setsOnAFreshFolderAndAgain();
    void refusesWhatIsNoServer_data();
    void refusesWhatIsNoServer();
};

void tst_SetUpdateServer::setsOnAFreshFolderAndAgain() {
    testsupport::FreshHome home;
    QCOMPARE(RunTool({"127.0.0.9:8025"}), 0);
    QCOMPARE(UpdateServerRead(), QString("127.0.0.9:8025"));
    QCOMPARE(RunTool({"127.0.0.9:8026"}), 0);
    QCOMPARE(UpdateServerRead(), QString("127.0.0.9:8026"));
}

void tst_SetUpdateServer::refusesWhatIsNoServer_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("empty") << QStringList{""};
    QTest::newRow("an option") << QStringList{"--help"};
    QTest::newRow("two") << QStringList{"127.0.0.9", "8025"};
}

void tst_SetUpdateServer::refusesWhatIsNoServer() {
    QFETCH(QStringList, arguments);
    testsupport::FreshHome home;
    QCOMPARE(RunTool(arguments), 2);
    QCOMPARE(UpdateServerRead(), DefaultUpdateServer);
}

QTEST_MAIN(tst_SetUpdateServer)
#include "tst_SetUpdateServer.moc"
