// The socket wrapper over loopback: its states and events, and that a close we start is never
// reported as the peer's.
#include "connection/WinsockClient.h"
#include "tests/fakes/TestAddress.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

// One loopback address per test case, so the cases can run beside other tests.
QHostAddress Address(int n) {
    return QHostAddress(fakes::TestAddress(n));
}

} // namespace

class tst_WinsockClient : public QObject {
    Q_OBJECT
private slots:
    void connectDataAndPeerClose();
    void ourCloseIsSilent();
    void refusedConnectReportsError();
};

void tst_WinsockClient::connectDataAndPeerClose() {
    QTcpServer server;
    QVERIFY(server.listen(Address(1), 6112));
    WinsockClient client("wsBNCS");
    QSignalSpy connected(&client, &WinsockClient::Connected);
    QSignalSpy data(&client, &WinsockClient::DataArrival);
    QSignalSpy closed(&client, &WinsockClient::Closed);
    QSignalSpy errors(&client, &WinsockClient::Error);
    client.Connect(Address(1).toString(), 6112);
    QCOMPARE(client.State(), WinsockClient::StateConnecting);
    QVERIFY(connected.wait());
    QCOMPARE(client.State(), WinsockClient::StateConnected);
    QCOMPARE(client.RemotePort(), 6112);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* peer = server.nextPendingConnection();
    QVERIFY(client.Write("\x01"));
    QTRY_COMPARE(peer->bytesAvailable(), 1);
    peer->write("abc");
    QVERIFY(data.wait());
    QCOMPARE(client.ReadAll(), QByteArray("abc"));
    peer->disconnectFromHost();
    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(errors.isEmpty());
    QVERIFY(!client.IsConnected());
    QVERIFY(!client.Write("x"));
}

void tst_WinsockClient::ourCloseIsSilent() {
    QTcpServer server;
    QVERIFY(server.listen(Address(2), 6112));
    WinsockClient client("wsBNCS");
    QSignalSpy connected(&client, &WinsockClient::Connected);
    QSignalSpy closed(&client, &WinsockClient::Closed);
    QSignalSpy errors(&client, &WinsockClient::Error);
    client.Connect(Address(2).toString(), 6112);
    QVERIFY(connected.wait());
    client.Close();
    QCOMPARE(client.State(), WinsockClient::StateClosed);
    // A new connect over a live one closes the old one silently too.
    client.Connect(Address(2).toString(), 6112);
    QVERIFY(connected.wait());
    client.Connect(Address(2).toString(), 6112);
    QVERIFY(connected.wait());
    QCoreApplication::processEvents(); // a wrongly reported close would have arrived by now
    QVERIFY(closed.isEmpty());
    QVERIFY(errors.isEmpty());
}

void tst_WinsockClient::refusedConnectReportsError() {
    WinsockClient client("wsBNLS");
    QSignalSpy errors(&client, &WinsockClient::Error);
    client.Connect(Address(3).toString(), 9367);
    QVERIFY(errors.wait());
    QCOMPARE(errors[0][0].toInt(), 10061);
    QVERIFY(!errors[0][1].toString().isEmpty());
    QCOMPARE(client.State(), WinsockClient::StateError);
    QVERIFY(!client.IsConnecting());
}

QTEST_GUILESS_MAIN(tst_WinsockClient)
#include "tst_WinsockClient.moc"
