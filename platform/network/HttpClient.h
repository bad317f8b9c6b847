// The module's fetcher: Qt's network access with the size and time limits of every fetch.
#pragma once

#include "platform/network/NetworkSupport.h"

#include <QNetworkAccessManager>

namespace network {

class HttpClient : public IHttpClient {
public:
    explicit HttpClient(INetwork::TickCount tickCount);
    void Fetch(const QUrl& url, qsizetype maxBytes, qint64 deadline, int timeoutMs,
               Done done) override;

private:
    INetwork::TickCount tickCount_;
    QNetworkAccessManager manager_;
};

} // namespace network
