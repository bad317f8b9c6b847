#include "tests/fakes/FakeHttpServer.h"

namespace fakes {

FakeHttpServer::FakeHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &FakeHttpServer::OnNewConnection);
}

bool FakeHttpServer::Listen(const QHostAddress& address) {
    return server_.listen(address, 0);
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
            socket->write("HTTP/1.1 " + QByteArray::number(status) +
                          " Answer\r\nContent-Type: text/plain\r\nContent-Length: " +
                          QByteArray::number(document.size()) + "\r\nConnection: close\r\n\r\n");
            if (holdBody) {
                waiting_ = socket;
                sentBody_ = 0;
                return;
            }
            socket->write(document);
            socket->disconnectFromHost();
        });
    }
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
