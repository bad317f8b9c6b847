#include "connection/WinsockClient.h"

#include "platform/NetworkModule.h"

WinsockClient::WinsockClient(const QString& objectName, QObject* parent) : QObject(parent) {
    setObjectName(objectName);
}

WinsockClient::~WinsockClient() = default;

bool WinsockClient::MakeSocket() {
    if (socket_)
        return true;
    network::INetwork* network = Network();
    if (!network)
        return false;
    socket_ = network->MakeSocket({
        .connected = [this] { emit Connected(); },
        .dataArrival = [this](qint64 bytesTotal) { emit DataArrival(bytesTotal); },
        .closed = [this] { emit Closed(); },
        .error = [this](int number,
                        const QString& description) { emit Error(number, description); },
    });
    return true;
}

// Reported in the next turn, as a refused connection is, unless a close or a new connect came
// first.
void WinsockClient::FailWithoutNetwork() {
    failed_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, attempt = attempt_] {
            if (failed_ && attempt == attempt_)
                emit Error(ErrorNoNetwork, "The network support cannot be loaded");
        },
        Qt::QueuedConnection);
}

int WinsockClient::State() const {
    if (socket_)
        return socket_->State();
    return failed_ ? StateError : StateClosed;
}

void WinsockClient::Connect(const QString& host, quint16 port) {
    Close();
    if (MakeSocket())
        socket_->Connect(host, port);
    else
        FailWithoutNetwork();
}

void WinsockClient::Close() {
    ++attempt_;
    failed_ = false;
    if (socket_)
        socket_->Close();
}

bool WinsockClient::Write(const QByteArray& bytes) {
    if (!IsConnected())
        return false;
    return socket_->Write(bytes);
}

QByteArray WinsockClient::ReadAll() {
    return socket_ ? socket_->ReadAll() : QByteArray();
}

QByteArray WinsockClient::Read(qint64 maxBytes) {
    return socket_ ? socket_->Read(maxBytes) : QByteArray();
}

qint64 WinsockClient::BytesAvailable() const {
    return socket_ ? socket_->BytesAvailable() : 0;
}

quint16 WinsockClient::RemotePort() const {
    return socket_ ? socket_->RemotePort() : 0;
}
