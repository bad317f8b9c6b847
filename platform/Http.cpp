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

NetworkHttp::NetworkHttp(int timeoutMs)
    : manager_(std::make_unique<QNetworkAccessManager>()), timeoutMs_(timeoutMs) {}

NetworkHttp::~NetworkHttp() = default;

void NetworkHttp::Fetch(const QUrl& url, qsizetype maxBytes, Done done) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager_->get(request);
    auto failed = std::make_shared<bool>(false);
    const auto fail = [reply, failed] {
        *failed = true;
        reply->abort();
    };
    // The time limit is for the whole fetch, so a server that trickles its answer cannot keep
    // it open. Whenever bytes arrive the timer is set to what the clock says is left.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, reply, fail);
    limit->start(timeoutMs_);
    const qint64 deadline = GetTickCount() + timeoutMs_;
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, maxBytes, limit, deadline, fail] {
                         const qint64 left = deadline - GetTickCount();
                         // Checked while the body arrives, so a huge document is never held whole.
                         if (left <= 0 || reply->bytesAvailable() > maxBytes)
                             fail();
                         else
                             limit->start(int(left));
                     });
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, maxBytes, failed, limit, done] {
            limit->stop();
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (*failed || reply->error() != QNetworkReply::NoError || status != 200) {
                done(std::nullopt);
                return;
            }
            QByteArray body = reply->readAll();
            if (body.size() > maxBytes)
                done(std::nullopt);
            else
                done(std::move(body));
        });
}
