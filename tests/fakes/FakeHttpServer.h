// A loopback HTTP server for tests: answers every GET with one document and records the paths
// asked for. Holding the body back sends only the headers, and then the body as the test asks,
// as a slow or trickling server would.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace fakes {

class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    explicit FakeHttpServer(QObject* parent = nullptr);
    // Listens on any free port of the address.
    bool Listen(const QHostAddress& address);
    // "address:port", as the update-server setting takes it.
    QString HostAndPort() const;

    QByteArray document;
    int status = 200;
    QList<QByteArray> paths;
    bool holdBody = false;

    // With the body held back: whether a request has its headers and waits for its body, and
    // sending the next bytes of it (the connection closes after the last).
    bool Waiting() const { return waiting_ != nullptr; }
    void SendBody(qsizetype count);

private:
    void OnNewConnection();

    QTcpServer server_;
    QPointer<QTcpSocket> waiting_;
    qsizetype sentBody_ = 0;
};

} // namespace fakes
