#include "platform/Http.h"

#include "platform/Clock.h"
#include "platform/SocketFetch.h"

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

NetworkHttp::NetworkHttp(int timeoutMs) : timeoutMs_(timeoutMs) {}

NetworkHttp::~NetworkHttp() = default;

// The request is made in the next turn, so the turn that asks (start-up's last, say) is not held
// up by the host lookup and the connect. The time limit counts from here.
void NetworkHttp::Fetch(const QUrl& url, qsizetype maxBytes, Done done) {
    const qint64 deadline = GetTickCount() + timeoutMs_;
    QMetaObject::invokeMethod(
        &fetches_,
        [this, url, maxBytes, deadline, done = std::move(done)]() mutable {
            new SocketFetch(url, maxBytes, deadline, timeoutMs_, std::move(done), &fetches_);
        },
        Qt::QueuedConnection);
}
