/*
 * Frames bytes for the two fake protocols and moves them between one client socket and the
 * subclass's Handle. OnNewConnection replaces any earlier client and resets the per-connection
 * state; OnReadyRead buffers input, strips the preamble once, cuts whole frames by their
 * little-endian length field, and records each one before intercept or Handle sees it. Replies go
 * through SendFrame or SendRaw, then Output and WriteNow, which apply the coalesce, delay and
 * fragment knobs in that order, with fragments drained one per event-loop turn by a zero-interval
 * timer. SendRepeated skips those knobs and refills the socket from its bytesWritten signal.
 */
#include "tests/fakes/FakeServer.h"

#include <QTimer>

namespace fakes {

// Builds the value little-endian from whatever Bytes returned, so a short body of 34 12 gives
// 0x1234 and leaves Short() set.
quint32 BodyReader::Dword() {
    const QByteArray bytes = Bytes(4);
    quint32 value = 0;
    for (int i = 0; i < bytes.size(); ++i)
        value |= quint32(quint8(bytes[i])) << (8 * i);
    return value;
}

// Clamps the read to the bytes left. At the end an empty array comes back with short_ set, and the
// qMax guards stop a negative count from moving pos_ backwards.
QByteArray BodyReader::Bytes(qsizetype count) {
    const qsizetype available = qMin(count, body_.size() - pos_);
    if (available < count)
        short_ = true;
    const QByteArray bytes = body_.mid(pos_, qMax<qsizetype>(0, available));
    pos_ += qMax<qsizetype>(0, available);
    return bytes;
}

QByteArray BodyReader::Text() {
    const qsizetype nul = body_.indexOf('\0', pos_);
    // With no terminator the field counts as short: the rest of the body is returned and the
    // reader stays at the end, so every later read is short too.
    if (nul < 0) {
        short_ = true;
        const QByteArray rest = body_.mid(pos_);
        pos_ = body_.size();
        return rest;
    }
    const QByteArray text = body_.mid(pos_, nul - pos_);
    pos_ = nul + 1;
    return text;
}

// Least significant byte first, so 0x01020304 appends 04 03 02 01.
BodyWriter& BodyWriter::Dword(quint32 value) {
    for (int i = 0; i < 4; ++i)
        body.append(char(value >> (8 * i)));
    return *this;
}

BodyWriter& BodyWriter::Byte(quint8 value) {
    body.append(char(value));
    return *this;
}

BodyWriter& BodyWriter::Bytes(const QByteArray& bytes) {
    body.append(bytes);
    return *this;
}

BodyWriter& BodyWriter::Text(const QByteArray& text) {
    // Appends the NUL that BodyReader::Text stops at.
    body.append(text).append('\0');
    return *this;
}

FakeServer::FakeServer(Framing framing, QObject* parent) : QObject(parent), framing_(framing) {
    connect(&server_, &QTcpServer::newConnection, this, &FakeServer::OnNewConnection);
    // A zero interval makes the timer fire on every event-loop turn while it runs; WriteNow starts
    // it and DrainOnePiece stops it.
    drain_.setInterval(0);
    connect(&drain_, &QTimer::timeout, this, &FakeServer::DrainOnePiece);
}

bool FakeServer::Listen(const QHostAddress& address, quint16 port) {
    return server_.listen(address, port);
}

QList<quint8> FakeServer::ReceivedIds() const {
    QList<quint8> ids;
    for (const FakeFrame& frame : received)
        ids.append(frame.id);
    return ids;
}

FakeFrame FakeServer::LastReceived(quint8 id) const {
    // Scans from the newest frame. With no match it returns a default frame with id 0 and an empty
    // body.
    for (auto it = received.crbegin(); it != received.crend(); ++it)
        if (it->id == id)
            return *it;
    return {};
}

void FakeServer::OnNewConnection() {
    while (QTcpSocket* next = server_.nextPendingConnection()) {
        // Only one client at a time: a newer connection aborts the current one, and its unread
        // input, held replies and queued fragments are dropped so none of them reach the new
        // client.
        if (client_)
            client_->abort();
        client_ = next;
        buffer_.clear();
        held_.clear();
        pieces_.clear();
        closeWhenDrained_ = false;
        preambleDone_ = false;
        // The count goes up before OnConnected, so subclasses and hooks already see the new
        // connection's number.
        ++connections_;
        repeatsLeft_ = 0;
        connect(next, &QTcpSocket::readyRead, this, &FakeServer::OnReadyRead);
        connect(next, &QTcpSocket::bytesWritten, this, &FakeServer::TopUpRepeated);
        // The socket deletes itself once it disconnects, and client_ is a QPointer, so it turns
        // null after that deletion.
        connect(next, &QTcpSocket::disconnected, next, &QObject::deleteLater);
        OnConnected();
        emit ClientConnected();
    }
}

void FakeServer::OnReadyRead() {
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    // Data still arriving on a socket that a newer connection has replaced is ignored.
    if (socket != client_)
        return;
    buffer_.append(socket->readAll());
    // inRead_ marks replies made while this read is being handled, so SendRaw can hold them when
    // coalescing; they leave in one Output after the loop.
    inRead_ = true;
    // The preamble is taken once per connection, and only after some bytes have arrived; -1 from
    // the subclass drops the connection.
    if (!preambleDone_ && !buffer_.isEmpty()) {
        const qsizetype taken = TakePreamble(buffer_);
        if (taken < 0) {
            CloseClient();
            inRead_ = false;
            return;
        }
        buffer_.remove(0, taken);
        preambleDone_ = true;
    }
    // A BNCS header is 4 bytes (marker, id, 16-bit length) and a BNLS header is 3 (16-bit length,
    // id). The length covers the header, so a BNCS frame with a 2-byte body says 6.
    const qsizetype header = framing_ == Framing::Bncs ? 4 : 3;
    // The loop stops once client_ is no longer this socket, because a handler may have replaced
    // the connection.
    while (client_ == socket && buffer_.size() >= header) {
        const int lengthAt = framing_ == Framing::Bncs ? 2 : 0;
        const int length = quint8(buffer_[lengthAt]) | (quint8(buffer_[lengthAt + 1]) << 8);
        if (length < header) {
            CloseClient(); // the bot never sends such a frame
            break;
        }
        // The frame is incomplete, so the rest waits in buffer_ for the next read.
        if (buffer_.size() < length)
            break;
        const quint8 id = quint8(buffer_[framing_ == Framing::Bncs ? 1 : 2]);
        const FakeFrame frame{id, buffer_.mid(header, length - header)};
        buffer_.remove(0, length);
        received.append(frame);
        emit FrameReceived(id);
        // The frame is recorded and signalled in every case; intercept returning true only skips
        // Handle.
        if (!intercept || !intercept(frame))
            Handle(frame);
        // received is never cleared on a new connection, so this count covers every frame since
        // the server started.
        if (closeAfterFrames > 0 && received.size() >= closeAfterFrames) {
            CloseClient();
            break;
        }
    }
    inRead_ = false;
    if (!held_.isEmpty()) {
        // The held bytes are copied and cleared before Output so that nothing appended during
        // Output is lost or sent twice.
        const QByteArray held = held_;
        held_.clear();
        Output(held);
    }
}

QByteArray FakeServer::Frame(quint8 id, const QByteArray& body) const {
    if (framing_ == Framing::Bncs) {
        const int length = int(body.size()) + 4;
        // Example: id 0x25 with a 4-byte body gives FF 25 08 00 and then the body; a BNLS frame
        // puts the 2-byte length first and the id third.
        return QByteArray(1, char(0xFF)) + char(id) + char(length & 0xFF) + char(length >> 8) +
               body;
    }
    const int length = int(body.size()) + 3;
    return QByteArray(1, char(length & 0xFF)) + char(length >> 8) + char(id) + body;
}

void FakeServer::SendFrame(quint8 id, const QByteArray& body) {
    // The frame is recorded as sent before the knobs act, even when it is later delayed or no
    // client is connected.
    sent.append({id, body});
    SendRaw(Frame(id, body));
}

void FakeServer::SendRaw(const QByteArray& bytes) {
    // Holding only happens during a read; any other send goes straight on to Output.
    if (coalesce && inRead_) {
        held_.append(bytes);
        return;
    }
    Output(bytes);
}

void FakeServer::Output(const QByteArray& bytes) {
    if (delayMs > 0) {
        // Each delayed write gets its own timer and its own copy of the bytes, and it goes to
        // whatever client_ is at the moment the timer fires.
        QTimer::singleShot(delayMs, this, [this, bytes] { WriteNow(bytes); });
        return;
    }
    WriteNow(bytes);
}

void FakeServer::WriteNow(const QByteArray& bytes) {
    if (!client_)
        return;
    // A direct write happens only when nothing is queued, so bytes sent while fragments wait are
    // queued behind them; with fragmentSize 0 they join the queue as one piece.
    if (fragmentSize <= 0 && pieces_.isEmpty()) {
        client_->write(bytes);
        client_->flush();
        return;
    }
    // Each piece leaves in a write of its own, one event-loop turn after the one before, in order.
    const qsizetype size = fragmentSize > 0 ? fragmentSize : bytes.size();
    for (qsizetype at = 0; at < bytes.size(); at += size)
        pieces_.append(bytes.mid(at, size));
    if (!drain_.isActive())
        drain_.start();
}

void FakeServer::DrainOnePiece() {
    // A drop of the client ends the drain and discards what was left.
    if (pieces_.isEmpty() || !client_) {
        pieces_.clear();
        drain_.stop();
        return;
    }
    client_->write(pieces_.takeFirst());
    client_->flush();
    if (pieces_.isEmpty()) {
        drain_.stop();
        // Performs the close that CloseClient put off until the last fragment had gone.
        if (closeWhenDrained_)
            client_->disconnectFromHost();
    }
}

void FakeServer::SendRepeated(const QByteArray& bytes, qint64 count) {
    // Replaces any earlier repeated run, together with whatever copies it still had left.
    repeated_ = bytes;
    repeatsLeft_ = count;
    TopUpRepeated();
}

void FakeServer::TopUpRepeated() {
    // The socket is topped up only while no more than 256 KB is unsent. Each top-up writes about
    // 256 KB of copies, and at least one; a 100-byte frame gives 2621 copies.
    constexpr qint64 kLowWater = 256 * 1024;
    if (!client_ || repeatsLeft_ <= 0 || client_->bytesToWrite() > kLowWater)
        return;
    const qint64 copies = qMin<qint64>(repeatsLeft_, qMax<qint64>(1, kLowWater / repeated_.size()));
    client_->write(repeated_.repeated(copies));
    repeatsLeft_ -= copies;
}

void FakeServer::CloseClient() {
    // While fragments wait, the close is put off so that they still leave in order.
    if (client_ && !pieces_.isEmpty()) {
        closeWhenDrained_ = true;
        return;
    }
    if (client_) {
        client_->flush();
        client_->disconnectFromHost();
    }
}

} // namespace fakes
