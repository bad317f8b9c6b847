#include "platform/Http.h"

#include "platform/Clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

class NoHttp : public IHttp {
public:
    void Fetch(const QUrl&, qsizetype, Done done) override { done(std::nullopt); }
};

IHttp* installed = nullptr;

} // namespace

IHttp& Http() {
    static NoHttp none;
    return installed ? *installed : none;
}

void SetHttp(IHttp* http) {
    installed = http;
}

namespace {

// The most a reply holds before the fetch takes it out.
constexpr qint64 ReadBufferBytes = 16 * 1024;

// One fetch in flight. The reply holds only a few KB (never more than one byte past the size
// limit), so Qt reads no further from the connection until the fetch has taken them; whatever
// a server sends beyond waits in its own buffers. Without that bound Qt reads a fast server's
// body as fast as it comes, and an abort may not stop it. The fetch takes every byte out of
// the reply as it arrives and counts it, and ends once, at the answer's end, the size limit or
// the time limit, whichever comes first; ending early aborts the reply, which closes the
// connection.
class BoundedFetch : public QObject {
public:
    // The deadline is by the installed clock; the timer that ends a fetch nothing more comes for
    // runs timeoutMs from now.
    BoundedFetch(QNetworkReply* reply, qsizetype maxBytes, qint64 deadline, int timeoutMs,
                 IHttp::Done done)
        : QObject(reply), reply_(reply), maxBytes_(maxBytes), deadline_(deadline),
          done_(std::move(done)) {
        reply_->setReadBufferSize(qMin<qint64>(maxBytes_ + 1, ReadBufferBytes));
        limit_.setSingleShot(true);
        connect(&limit_, &QTimer::timeout, this, [this] { End(std::nullopt); });
        connect(reply_, &QNetworkReply::readyRead, this, &BoundedFetch::Take);
        connect(reply_, &QNetworkReply::finished, this, &BoundedFetch::Finished);
        limit_.start(timeoutMs);
    }

private:
    // The time limit is for the whole fetch, so a server that trickles its answer cannot keep it
    // open. Whenever bytes arrive the timer is set to what the clock says is left.
    void Take() {
        body_ += reply_->read(maxBytes_ + 1 - body_.size());
        const qint64 left = deadline_ - GetTickCount();
        if (body_.size() > maxBytes_ || left <= 0)
            End(std::nullopt);
        else
            limit_.start(int(left));
    }

    void Finished() {
        Take();
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply_->error() != QNetworkReply::NoError || status != 200)
            End(std::nullopt);
        else
            End(body_);
    }

    void End(std::optional<QByteArray> result) {
        if (ended_)
            return;
        ended_ = true;
        limit_.stop();
        disconnect(reply_, nullptr, this, nullptr);
        if (reply_->isRunning())
            reply_->abort();
        reply_->deleteLater();
        done_(std::move(result));
    }

    QNetworkReply* reply_;
    qsizetype maxBytes_;
    qint64 deadline_;
    IHttp::Done done_;
    QTimer limit_;
    QByteArray body_;
    bool ended_ = false;
};

} // namespace

NetworkHttp::NetworkHttp(int timeoutMs)
    : manager_(std::make_unique<QNetworkAccessManager>()), timeoutMs_(timeoutMs) {}

NetworkHttp::~NetworkHttp() = default;

// The first request sets up the network access, which takes a while: the request is made in the
// next turn, so the turn that asks (start-up's last, say) is not held up by it. The time limit
// counts from here.
void NetworkHttp::Fetch(const QUrl& url, qsizetype maxBytes, Done done) {
    const qint64 deadline = GetTickCount() + timeoutMs_;
    QMetaObject::invokeMethod(
        manager_.get(),
        [this, url, maxBytes, deadline, done = std::move(done)]() mutable {
            QNetworkRequest request(url);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
            new BoundedFetch(manager_->get(request), maxBytes, deadline, timeoutMs_,
                             std::move(done));
        },
        Qt::QueuedConnection);
}
