// A loopback HTTP server for tests: answers every GET with one document and records the paths
// asked for.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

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

private:
    void OnNewConnection();

    QTcpServer server_;
};

} // namespace fakes
