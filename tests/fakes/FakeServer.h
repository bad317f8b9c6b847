// The common part of the fake servers: one client at a time on a fixed loopback address and
// port, a record of every frame both ways, and the hostile knobs (fragment, coalesce, delay,
// garbage, close).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace fakes {

struct FakeFrame {
    quint8 id = 0;
    QByteArray body;
    bool operator==(const FakeFrame&) const = default;
};

// Reads a received body field by field; short fields come back short, never past the end.
class BodyReader {
public:
    explicit BodyReader(const QByteArray& body) : body_(body) {}
    quint32 Dword();
    QByteArray Bytes(qsizetype count);
    QByteArray Text();
    bool Short() const { return short_; }

private:
    QByteArray body_;
    qsizetype pos_ = 0;
    bool short_ = false;
};

// Builds a body to send.
class BodyWriter {
public:
    BodyWriter& Dword(quint32 value);
    BodyWriter& Byte(quint8 value);
    BodyWriter& Bytes(const QByteArray& bytes);
    BodyWriter& Text(const QByteArray& text);
    QByteArray body;
};

class FakeServer : public QObject {
    Q_OBJECT
public:
    enum class Framing { Bncs, Bnls };
    FakeServer(Framing framing, QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port);
    bool HasClient() const { return client_ && client_->state() == QTcpSocket::ConnectedState; }
    int ConnectionCount() const { return connections_; }

    // The bytes of one frame of this server's framing.
    QByteArray Frame(quint8 id, const QByteArray& body) const;
    // Sends one frame through the output knobs.
    void SendFrame(quint8 id, const QByteArray& body);
    // Sends bytes as they are (garbage, a partial frame).
    void SendRaw(const QByteArray& bytes);
    // Sends the bytes count times, as fast as the client reads them, straight to the socket
    // (past the output knobs and the record), holding only a little unsent at a time.
    void SendRepeated(const QByteArray& bytes, qint64 count);
    void CloseClient();

    // The output knobs: pieces of this many bytes, each in a write of its own (0: whole);
    // replies to one read go out in one write; every write waits this many milliseconds.
    int fragmentSize = 0;
    bool coalesce = false;
    int delayMs = 0;
    // Close the connection once this many frames have been received (0: never).
    int closeAfterFrames = 0;
    // Handles a frame before the server's own logic; true when it answered it.
    std::function<bool(const FakeFrame&)> intercept;

    QList<FakeFrame> received;
    QList<FakeFrame> sent;
    QList<quint8> ReceivedIds() const;
    // The last frame received with this id, or an empty one.
    FakeFrame LastReceived(quint8 id) const;

signals:
    void FrameReceived(quint8 id);
    void ClientConnected();

protected:
    virtual void OnConnected() {}
    // The stream's first bytes before any frame (the chat server's protocol byte); returns how
    // many bytes it took, or -1 to drop the connection.
    virtual qsizetype TakePreamble(const QByteArray&) { return 0; }
    virtual void Handle(const FakeFrame& frame) = 0;

private:
    void OnNewConnection();
    void OnReadyRead();
    void Output(const QByteArray& bytes);
    void WriteNow(const QByteArray& bytes);
    void DrainOnePiece();
    void TopUpRepeated();

    Framing framing_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray buffer_;
    bool preambleDone_ = false;
    bool inRead_ = false;
    QByteArray held_; // replies held while coalescing
    int connections_ = 0;
    QList<QByteArray> pieces_; // fragments waiting for their turn
    QTimer drain_;
    bool closeWhenDrained_ = false;
    QByteArray repeated_;
    qint64 repeatsLeft_ = 0;
};

} // namespace fakes
