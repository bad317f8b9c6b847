// The program without its network module: connecting fails with an error, as a refused
// connection does, and a fetch fails, as one to an unreachable server does; nothing crashes.
// The servers are there and answer, so only the missing module can make either fail.
#include "connection/WinsockClient.h"
#include "platform/Http.h"
#include "platform/NetworkModule.h"
#include "tests/fakes/FakeHttpServer.h"
#include "tests/fakes/TestAddress.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

class tst_WithoutNetworkModule : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void connectReportsError();
    void closeBeforeTheReportIsSilent();
    void fetchFails();
};

void tst_WithoutNetworkModule::initTestCase() {
    SetNetworkModuleFile("libqv_network_missing.so");
}

void tst_WithoutNetworkModule::connectReportsError() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress(fakes::TestAddress(1)), 6112));
    WinsockClient client("wsBNCS");
    QSignalSpy connected(&client, &WinsockClient::Connected);
    QSignalSpy errors(&client, &WinsockClient::Error);
    client.Connect(fakes::TestAddress(1), 6112);
    QVERIFY(errors.wait());
    QCOMPARE(errors[0][0].toInt(), WinsockClient::ErrorNoNetwork);
    QCOMPARE(errors[0][1].toString(), QString("The network support cannot be loaded"));
    QCOMPARE(client.State(), WinsockClient::StateError);
    QVERIFY(!client.IsConnecting());
    QVERIFY(!client.Write("x"));
    QCOMPARE(client.BytesAvailable(), 0);
    QVERIFY(client.ReadAll().isEmpty());
    QVERIFY(connected.isEmpty());
    // A connect over one not yet reported replaces it: the two are reported once.
    client.Connect(fakes::TestAddress(1), 6112);
    client.Connect(fakes::TestAddress(1), 6112);
    QVERIFY(errors.wait());
    QCoreApplication::processEvents();
    QCOMPARE(errors.size(), 2);
}

void tst_WithoutNetworkModule::closeBeforeTheReportIsSilent() {
    WinsockClient client("wsBNLS");
    QSignalSpy errors(&client, &WinsockClient::Error);
    client.Connect(fakes::TestAddress(2), 9367);
    client.Close();
    QCOMPARE(client.State(), WinsockClient::StateClosed);
    QCoreApplication::processEvents(); // the report would have arrived by now
    QVERIFY(errors.isEmpty());
}

void tst_WithoutNetworkModule::fetchFails() {
    fakes::FakeHttpServer server;
    QVERIFY(server.Listen(QHostAddress(fakes::TestAddress(3))));
    server.document = "1.0";
    std::optional<std::optional<QByteArray>> result;
    NetworkHttp http(30000);
    http.Fetch(QUrl("http://" + server.HostAndPort() + "/doc"), 100,
               [&result](std::optional<QByteArray> document) { result = std::move(document); });
    QTRY_VERIFY(result.has_value());
    QVERIFY(!result->has_value());
    QVERIFY(server.paths.isEmpty());
}

QTEST_GUILESS_MAIN(tst_WithoutNetworkModule)
#include "tst_WithoutNetworkModule.moc"
