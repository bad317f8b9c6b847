// The module's socket: a QTcpSocket behind the program's socket states, numbers and events.
#pragma once

#include "platform/network/NetworkSupport.h"

#include <QTcpSocket>

namespace network {

class TcpSocket : public ISocket {
public:
    explicit TcpSocket(Events events);
    // Closes silently: the events' receiver may be going too.
    ~TcpSocket() override;

    int State() const override;
    void Connect(const QString& host, quint16 port) override;
    void Close() override;
    bool Write(const QByteArray& bytes) override;
    QByteArray ReadAll() override;
    QByteArray Read(qint64 maxBytes) override;
    qint64 BytesAvailable() const override;
    quint16 RemotePort() const override;

private:
    void OnDisconnected();
    void OnError(QAbstractSocket::SocketError error);

    Events events_;
    QTcpSocket socket_;
    bool closingByUs_ = false;
    bool failed_ = false;
};

} // namespace network
