#include "platform/SocketFetch.h"

#include "platform/Clock.h"

namespace {

// No compression is asked for, so the body comes as the document is.
QByteArray Request(const QUrl& url) {
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += "?" + url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host =
        url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    return "GET " + target + " HTTP/1.1\r\nHost: " + host +
           "\r\nUser-Agent: Quorvanel\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";
}

} // namespace

SocketFetch::SocketFetch(const QUrl& url, qsizetype maxBytes, qint64 deadline, int timeoutMs,
                         IHttp::Done done, QObject* parent)
    : QObject(parent), url_(url), deadline_(deadline), done_(std::move(done)), answer_(maxBytes) {
    socket_.setReadBufferSize(ReadBufferBytes);
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] { End(std::nullopt); });
    connect(&socket_, &QTcpSocket::connected, this, &SocketFetch::SendRequest);
    connect(&socket_, &QTcpSocket::readyRead, this, &SocketFetch::Take);
    connect(&socket_, &QTcpSocket::disconnected, this, &SocketFetch::OnClosed);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The server's close ends a body framed by it; disconnected follows when connected.
        if (error != QAbstractSocket::RemoteHostClosedError)
            End(std::nullopt);
    });
    limit_.start(timeoutMs);
    if (url.scheme() != "http" || url.host().isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { End(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    socket_.connectToHost(url.host(), quint16(url.port(80)));
}

// Going with its parent: the socket's close on the way out is no end of the fetch.
SocketFetch::~SocketFetch() {
    ended_ = true;
    socket_.disconnect(this);
}

void SocketFetch::SendRequest() {
    socket_.write(Request(url_));
}

// The time limit is for the whole fetch, so a server that trickles its answer cannot keep it
// open. Whenever bytes arrive the timer is set to what the clock says is left. Each turn takes
// what the socket holds, no more: a fast server gets no more than that read in one go.
void SocketFetch::Take() {
    const HttpAnswer::State state = answer_.Take(socket_.read(ReadBufferBytes));
    const qint64 left = deadline_ - GetTickCount();
    if (state == HttpAnswer::State::Done)
        End(answer_.Body());
    else if (state == HttpAnswer::State::Failed || left <= 0)
        End(std::nullopt);
    else
        limit_.start(int(left));
}

void SocketFetch::OnClosed() {
    if (ended_)
        return;
    answer_.Take(socket_.readAll());
    if (answer_.Closed() == HttpAnswer::State::Done)
        End(answer_.Body());
    else
        End(std::nullopt);
}

void SocketFetch::End(std::optional<QByteArray> result) {
    if (ended_)
        return;
    ended_ = true;
    limit_.stop();
    socket_.disconnect(this);
    socket_.abort();
    deleteLater();
    done_(std::move(result));
}
