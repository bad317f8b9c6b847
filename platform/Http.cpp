#include "platform/Http.h"

#include "platform/Clock.h"
#include "platform/NetworkModule.h"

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

// The first request loads the network module and sets up the network access, which takes a
// while: the request is made in the next turn, so the turn that asks (start-up's last, say) is
// not held up by it. The time limit counts from here.
void NetworkHttp::Fetch(const QUrl& url, qsizetype maxBytes, Done done) {
    const qint64 deadline = GetTickCount() + timeoutMs_;
    QMetaObject::invokeMethod(
        &turns_,
        [this, url, maxBytes, deadline, done = std::move(done)]() mutable {
            if (!client_) {
                network::INetwork* network = Network();
                if (!network) {
                    done(std::nullopt);
                    return;
                }
                client_ = network->MakeHttpClient([] { return GetTickCount(); });
            }
            client_->Fetch(url, maxBytes, deadline, timeoutMs_, std::move(done));
        },
        Qt::QueuedConnection);
}
