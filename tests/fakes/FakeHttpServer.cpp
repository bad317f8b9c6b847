#include "tests/fakes/FakeHttpServer.h"

namespace fakes {

FakeHttpServer::FakeHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &FakeHttpServer::OnNewConnection);
}

bool FakeHttpServer::Listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

QString FakeHttpServer::HostAndPort() const {
    return server_.serverAddress().toString() + ":" + QString::number(server_.serverPort());
}

void FakeHttpServer::OnNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto* request = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
            delete request;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            // "GET /path HTTP/1.1"
            paths << request->left(request->indexOf("\r\n")).split(' ').value(1);
            request->clear();
            Answer(socket);
        });
    }
}

// The status line and the headers, ending with those that tell how the body is framed.
QByteArray FakeHttpServer::Head(const QByteArray& framing) const {
    return "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: text/plain\r\n" +
           framing + "\r\n";
}

void FakeHttpServer::Answer(QTcpSocket* socket) {
    if (endlessChunk > 0) {
        StartEndless(socket);
        return;
    }
    socket->write(Head("Content-Length: " + QByteArray::number(document.size()) +
                       "\r\nConnection: close\r\n"));
    if (holdBody) {
        waiting_ = socket;
        sentBody_ = 0;
        return;
    }
    socket->write(document);
    socket->disconnectFromHost();
}

void FakeHttpServer::StartEndless(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++endlessClosed_; });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 written) {
        endlessWritten_ += written;
        TopUpEndless(socket);
    });
    socket->write(Head("Transfer-Encoding: chunked\r\n"));
    TopUpEndless(socket);
}

// Keeps a little unsent on the socket, so the body goes out as fast as the client takes it
// without the server holding more than that.
void FakeHttpServer::TopUpEndless(QTcpSocket* socket) {
    constexpr qint64 kLowWater = 256 * 1024;
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > kLowWater)
        return;
    const QByteArray chunk =
        QByteArray::number(endlessChunk, 16) + "\r\n" + QByteArray(endlessChunk, 'x') + "\r\n";
    const qint64 copies = qMax<qint64>(1, kLowWater / chunk.size());
    socket->write(chunk.repeated(copies));
}

void FakeHttpServer::SendBody(qsizetype count) {
    if (!waiting_)
        return;
    waiting_->write(document.mid(sentBody_, count));
    sentBody_ += count;
    if (sentBody_ >= document.size()) {
        waiting_->disconnectFromHost();
        waiting_ = nullptr;
    }
}

} // namespace fakes
