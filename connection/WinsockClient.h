// A TCP client socket with the states and events the connection driver works with: connect,
// data, peer close and error. A close we start ourselves is never reported as the peer's.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

class WinsockClient : public QObject {
    Q_OBJECT
public:
    // The state numbers the driver tests; every other state counts as neither.
    static constexpr int StateClosed = 0;
    static constexpr int StateConnecting = 6;
    static constexpr int StateConnected = 7;
    static constexpr int StateClosing = 8;
    static constexpr int StateError = 9;
    // The most received bytes the socket holds for us; beyond it the peer waits (TCP flow
    // control), so a server sending faster than we handle cannot make us grow.
    static constexpr qint64 ReadBufferCap = 64 * 1024;

    explicit WinsockClient(const QString& objectName, QObject* parent = nullptr);
    // Closes silently: whoever hears the events may be going too.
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
    void OnDisconnected();
    void OnError(QAbstractSocket::SocketError error);

    QTcpSocket socket_;
    bool closingByUs_ = false;
    bool failed_ = false;
};
