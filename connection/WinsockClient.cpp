/*
 * Wraps a Qt TCP socket and turns its signals into the driver's events, mapping Qt states and
 * errors to fixed numbers. The closingByUs_ flag, raised around every abort, keeps our own closes
 * silent, while failed_ remembers an error so an unconnected socket reads as StateError until the
 * next connect or close.
 */
#include "connection/WinsockClient.h"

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
        // Other errors get 40000 plus Qt's value, so UnknownSocketError (-1) becomes 39999.
        return 40000 + int(error);
    }
}

} // namespace

WinsockClient::WinsockClient(const QString& objectName, QObject* parent) : QObject(parent) {
    setObjectName(objectName);
    socket_.setReadBufferSize(ReadBufferCap);
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        failed_ = false;
        emit Connected();
    });
    connect(&socket_, &QTcpSocket::readyRead, this,
            [this] { emit DataArrival(socket_.bytesAvailable()); });
    connect(&socket_, &QTcpSocket::disconnected, this, &WinsockClient::OnDisconnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &WinsockClient::OnError);
}

WinsockClient::~WinsockClient() {
    Close();
}

int WinsockClient::State() const {
    switch (socket_.state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return StateConnecting;
    case QAbstractSocket::ConnectedState:
        return StateConnected;
    case QAbstractSocket::ClosingState:
        return StateClosing;
    default:
        // Unconnected reads as error only after an error; Connect, Close and a successful connect
        // clear it.
        return failed_ ? StateError : StateClosed;
    }
}

void WinsockClient::Connect(const QString& host, quint16 port) {
    // Closing first keeps the old connection's late events silent.
    Close();
    failed_ = false;
    socket_.connectToHost(host, port);
}

void WinsockClient::Close() {
    // Signals raised while abort runs find the flag set and are dropped.
    closingByUs_ = true;
    socket_.abort();
    closingByUs_ = false;
    failed_ = false;
}

bool WinsockClient::Write(const QByteArray& bytes) {
    if (!IsConnected())
        return false;
    // A partial write counts as refused.
    return socket_.write(bytes) == bytes.size();
}

QByteArray WinsockClient::ReadAll() {
    return socket_.readAll();
}

QByteArray WinsockClient::Read(qint64 maxBytes) {
    // Nothing is read from a closed socket or for a count of zero or less.
    if (!socket_.isOpen() || maxBytes <= 0)
        return {};
    return socket_.read(maxBytes);
}

qint64 WinsockClient::BytesAvailable() const {
    return socket_.isOpen() ? socket_.bytesAvailable() : 0;
}

quint16 WinsockClient::RemotePort() const {
    return socket_.peerPort();
}

void WinsockClient::OnDisconnected() {
    if (!closingByUs_)
        emit Closed();
}

void WinsockClient::OnError(QAbstractSocket::SocketError error) {
    // The peer's orderly close arrives as Closed; our own close is silent.
    if (closingByUs_ || error == QAbstractSocket::RemoteHostClosedError)
        return;
    failed_ = true;
    emit Error(ErrorNumber(error), socket_.errorString());
}
