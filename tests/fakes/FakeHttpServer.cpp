/*
 * Serves canned HTTP answers to a client under test and records each requested path. Every
 * connection gets a request buffer of its own. Once a request's headers end, Answer chooses among
 * four cases: a plain body with Content-Length, the same body held back for SendBody, an endless
 * answer written as fast as the client reads, or an endless answer held for SendBody. The endless
 * answers come from Endless, which gives out a fixed prefix and then repeats a generator.
 * waiting_, endless_ and the counters are shared between Answer, the socket callbacks and
 * SendBody.
 */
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
        // The buffer lives until the socket disconnects, and it gathers the request across reads
        // until the blank line that ends the headers.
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
            // Clearing the buffer after each answer lets a second request on the same connection
            // be parsed from its start.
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
    const bool endless = endlessChunk > 0 || endlessHead != EndlessHead::None;
    // The held endless case writes nothing yet, and SendBody later gives out the prefix and the
    // rest. waiting_ holds a single socket, so a second held request replaces the first.
    if (endless && holdBody) {
        // One held connection at a time; the test sends its bytes.
        endless_ = EndlessAnswer();
        connect(socket, &QTcpSocket::disconnected, this, [this] { ++endlessClosed_; });
        waiting_ = socket;
        return;
    }
    if (endless) {
        StartEndless(socket);
        return;
    }
    // The head always announces the whole document's length and asks to close, even when the body
    // is held back.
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

QByteArray FakeHttpServer::Endless::Next(qsizetype count) {
    // Calls the generator until enough is buffered, then hands out exactly count bytes and keeps
    // the rest for the next call.
    while (pending.size() < count)
        pending += more();
    const QByteArray next = pending.first(count);
    pending.remove(0, count);
    return next;
}

FakeHttpServer::Endless FakeHttpServer::EndlessAnswer() const {
    switch (endlessHead) {
    case EndlessHead::StatusLine:
        return {"HTTP/1.1 200 ", [] { return QByteArray(1024, 'x'); }};
    case EndlessHead::HeaderLine:
        return {"HTTP/1.1 200 OK\r\nX-Endless: ", [] { return QByteArray(1024, 'x'); }};
    case EndlessHead::Headers:
        // Each header line totals 1024 bytes. For n = 0, the name "X-Header-0: " is 12 bytes,
        // followed by 1010 x's and CRLF.
        return {"HTTP/1.1 200 OK\r\n", [n = 0]() mutable {
                    const QByteArray name = "X-Header-" + QByteArray::number(n++) + ": ";
                    return name + QByteArray(1022 - name.size(), 'x') + "\r\n";
                }};
    case EndlessHead::None:
        break;
    }
    // With an endlessChunk of 16, each chunk is "10\r\n", then 16 x's, then "\r\n", repeated
    // without end.
    const QByteArray chunk =
        QByteArray::number(endlessChunk, 16) + "\r\n" + QByteArray(endlessChunk, 'x') + "\r\n";
    return {Head("Transfer-Encoding: chunked\r\n"), [chunk] { return chunk; }};
}

void FakeHttpServer::StartEndless(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::disconnected, this, [this] { ++endlessClosed_; });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 written) {
        endlessWritten_ += written;
        TopUpEndless(socket);
    });
    endless_ = EndlessAnswer();
    TopUpEndless(socket);
}

// Keeps a little unsent on the socket, so the answer goes out as fast as the client takes it
// without the server holding more than that.
void FakeHttpServer::TopUpEndless(QTcpSocket* socket) {
    // Writes 256 KiB more only when no more than 256 KiB is still unsent. This keeps about 512 KiB
    // queued at most, and stops once the socket is no longer connected.
    constexpr qint64 kLowWater = 256 * 1024;
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > kLowWater)
        return;
    socket->write(endless_.Next(kLowWater));
}

void FakeHttpServer::SendBody(qsizetype count) {
    if (!waiting_)
        return;
    // The held endless answer gives out its next count bytes each call and never disconnects.
    if (endless_.more) {
        const QByteArray next = endless_.Next(count);
        endlessWritten_ += next.size();
        waiting_->write(next);
        return;
    }
    waiting_->write(document.mid(sentBody_, count));
    sentBody_ += count;
    // The socket is closed, and waiting_ cleared, once the whole document is sent; a count past
    // its end just sends what remains.
    if (sentBody_ >= document.size()) {
        waiting_->disconnectFromHost();
        waiting_ = nullptr;
    }
}

} // namespace fakes
