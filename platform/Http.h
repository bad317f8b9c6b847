// Fetching a small document over HTTP, asynchronously, behind an interface that tests replace.
// Until the program installs the network fetcher every fetch fails at once, so nothing that
// merely builds the main window (a test, say) ever reaches the network.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class IHttp {
public:
    // The document's bytes, or nothing when the fetch failed, timed out or was too large.
    using Done = std::function<void(std::optional<QByteArray>)>;
    virtual ~IHttp() = default;
    // Calls done exactly once, later or at once, on the caller's thread.
    virtual void Fetch(const QUrl& url, qsizetype maxBytes, Done done) = 0;
};

IHttp& Http();
// Installs a fetcher (nullptr puts back the one that fetches nothing). The caller keeps it.
void SetHttp(IHttp* http);

// Fetches over the network, plain HTTP/1.1 on a socket of each fetch's own; a fetch that has not
// ended within the time limit (measured by the installed clock), whose status line and headers
// go above 16 KB, or whose body goes above the size limit, is abandoned and its connection
// closed.
class NetworkHttp : public IHttp {
public:
    explicit NetworkHttp(int timeoutMs = 30000);
    ~NetworkHttp() override;
    void Fetch(const QUrl& url, qsizetype maxBytes, Done done) override;

private:
    // The fetches in flight, ended silently with the fetcher.
    QObject fetches_;
    int timeoutMs_;
};
