/*
 * Adapts a QTcpSocket to the program's socket interface by turning Qt's signals into the event
 * callbacks, Qt's states into the driver's state numbers and Qt's error codes into Windows-style
 * numbers. Two flags carry state between calls. closingByUs_ marks the span of our own abort, so
 * the disconnect and error signals raised during it are dropped. failed_ records a reported error,
 * so a socket that has stopped reads as StateError until the next Connect or Close.
 */
#include "platform/network/TcpSocket.h"

namespace network {

namespace {

// The numbers a Windows socket reports for the same failures, so the lines read the same.
int ErrorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::NetworkError:
        return 10065;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    default:
        return 40000 + int(error);
    }
}

} // namespace

TcpSocket::TcpSocket(Events events) : events_(std::move(events)) {
    // Received bytes wait in Qt's buffer only up to ReadBufferCap, and the socket stops taking
    // more from the system while the buffer is full.
    socket_.setReadBufferSize(ReadBufferCap);
    // Using socket_ as the context object ties every connection to the socket's lifetime; a
    // successful connect clears a failure left from an earlier attempt.
    QObject::connect(&socket_, &QTcpSocket::connected, &socket_, [this] {
        failed_ = false;
        events_.connected();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_,
                     [this] { events_.dataArrival(socket_.bytesAvailable()); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] { OnDisconnected(); });
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, &socket_,
                     [this](QAbstractSocket::SocketError error) { OnError(error); });
}

TcpSocket::~TcpSocket() {
    Close();
}

int TcpSocket::State() const {
    switch (socket_.state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return StateConnecting;
    case QAbstractSocket::ConnectedState:
        return StateConnected;
    case QAbstractSocket::ClosingState:
        return StateClosing;
    default:
        // Once an error has been reported, an unconnected socket reads as StateError rather than
        // StateClosed.
        return failed_ ? StateError : StateClosed;
    }
}

void TcpSocket::Connect(const QString& host, quint16 port) {
    Close();
    failed_ = false;
    socket_.connectToHost(host, port);
}

void TcpSocket::Close() {
    // abort() can signal disconnected or errorOccurred while it runs; the flag set around it makes
    // OnDisconnected and OnError drop them, so our own close raises no event.
    closingByUs_ = true;
    socket_.abort();
    closingByUs_ = false;
    failed_ = false;
}

bool TcpSocket::Write(const QByteArray& bytes) {
    // A short write or a failed one (-1) counts as refused.
    return socket_.write(bytes) == bytes.size();
}

QByteArray TcpSocket::ReadAll() {
    return socket_.readAll();
}

QByteArray TcpSocket::Read(qint64 maxBytes) {
    // An unopened socket or a size of zero or less gives an empty array without touching Qt.
    if (!socket_.isOpen() || maxBytes <= 0)
        return {};
    return socket_.read(maxBytes);
}

qint64 TcpSocket::BytesAvailable() const {
    return socket_.isOpen() ? socket_.bytesAvailable() : 0;
}

quint16 TcpSocket::RemotePort() const {
    return socket_.peerPort();
}

void TcpSocket::OnDisconnected() {
    if (!closingByUs_)
        events_.closed();
}

void TcpSocket::OnError(QAbstractSocket::SocketError error) {
    // The peer's orderly close arrives as closed; our own close is silent.
    if (closingByUs_ || error == QAbstractSocket::RemoteHostClosedError)
        return;
    failed_ = true;
    events_.error(ErrorNumber(error), socket_.errorString());
}

} // namespace network
