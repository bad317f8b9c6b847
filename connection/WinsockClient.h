// A TCP client socket with the states and events the connection driver works with: connect,
// data, peer close and error. A close we start ourselves is never reported as the peer's. The
// socket itself lives in the network module, made at the first connect; when the module cannot
// be loaded, connecting fails with an error as a refused connection does.
#pragma once

#include "platform/network/NetworkSupport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class WinsockClient : public QObject {
    Q_OBJECT
public:
    // The state numbers the driver tests; every other state counts as neither.
    static constexpr int StateClosed = network::ISocket::StateClosed;
    static constexpr int StateConnecting = network::ISocket::StateConnecting;
    static constexpr int StateConnected = network::ISocket::StateConnected;
    static constexpr int StateClosing = network::ISocket::StateClosing;
    static constexpr int StateError = network::ISocket::StateError;
    static constexpr qint64 ReadBufferCap = network::ISocket::ReadBufferCap;
    // The error a connect reports when there is no network support to connect with.
    static constexpr int ErrorNoNetwork = 10050;

    explicit WinsockClient(const QString& objectName, QObject* parent = nullptr);
    ~WinsockClient() override;

    int State() const;
    bool IsConnected() const { return State() == StateConnected; }
    // Host lookup counts as connecting: the attempt is in progress.
    bool IsConnecting() const { return State() == StateConnecting; }

    // Closes any connection silently, then starts connecting.
    void Connect(const QString& host, quint16 port);
    // Closes without a Closed event.
    void Close();
    // False when the socket is not connected or refused the bytes.
    bool Write(const QByteArray& bytes);
    QByteArray ReadAll();
    // At most maxBytes of what has been received.
    QByteArray Read(qint64 maxBytes);
    qint64 BytesAvailable() const;
    quint16 RemotePort() const;

signals:
    void Connected();
    void DataArrival(qint64 bytesTotal);
    // The peer closed the connection.
    void Closed();
    void Error(int number, const QString& description);

private:
    bool MakeSocket();
    void FailWithoutNetwork();

    std::unique_ptr<network::ISocket> socket_;
    // Without a socket: the last connect failed, and which attempt that was.
    bool failed_ = false;
    int attempt_ = 0;
};
