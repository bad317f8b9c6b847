// A loopback HTTP server for tests: answers every GET with one document and records the paths
// asked for. Holding the body back sends only the headers, and then the body as the test asks,
// as a slow or trickling server would. The endless modes answer with something that never ends,
// written as fast as the client reads it, as a hostile server would: a chunked body, a status
// line, a header line, or a list of 1 KB headers. With the body held back an endless head is
// sent as the test asks instead.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace fakes {

enum class EndlessHead { None, StatusLine, HeaderLine, Headers };

class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    explicit FakeHttpServer(QObject* parent = nullptr);
    // Listens on the port of the address (0: any free port).
    bool Listen(const QHostAddress& address, quint16 port = 0);
    // "address:port", as the update-server setting takes it.
    QString HostAndPort() const;

    QByteArray document;
    int status = 200;
    QList<QByteArray> paths;
    bool holdBody = false;
    // Chunk size of the endless body; 0 answers with the document.
    qsizetype endlessChunk = 0;
    // A head that never ends; it comes before any body.
    EndlessHead endlessHead = EndlessHead::None;

    // Bytes of endless answers that have left the server so far, and the endless connections
    // that the client has closed.
    qint64 EndlessBytesWritten() const { return endlessWritten_; }
    int EndlessClosed() const { return endlessClosed_; }

    // With the body held back: whether a request has its headers and waits for its body, and
    // sending the next bytes of it (the connection closes after the last).
    bool Waiting() const { return waiting_ != nullptr; }
    void SendBody(qsizetype count);

private:
    // An answer that never ends: its first bytes, then more of it each time it is asked.
    struct Endless {
        QByteArray pending;
        std::function<QByteArray()> more;
        QByteArray Next(qsizetype count);
    };

    void OnNewConnection();
    QByteArray Head(const QByteArray& framing) const;
    void Answer(QTcpSocket* socket);
    Endless EndlessAnswer() const;
    void StartEndless(QTcpSocket* socket);
    void TopUpEndless(QTcpSocket* socket);

    QTcpServer server_;
    QPointer<QTcpSocket> waiting_;
    qsizetype sentBody_ = 0;
    Endless endless_;
    qint64 endlessWritten_ = 0;
    int endlessClosed_ = 0;
};

} // namespace fakes
