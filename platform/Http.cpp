#include "platform/Http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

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
    request.setTransferTimeout(timeoutMs_);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager_->get(request);
    auto tooLarge = std::make_shared<bool>(false);
    // Checked while the body arrives, so a huge document is never held whole.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, tooLarge] {
        if (reply->bytesAvailable() > maxBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, maxBytes, tooLarge, done] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*tooLarge || reply->error() != QNetworkReply::NoError || status != 200) {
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
