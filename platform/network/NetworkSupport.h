// What the network module offers the program. The module alone links Qt Network, and the
// program loads it only when a connection or a fetch is first asked for, so none of Qt Network's
// libraries sit on the start-up path. Only plain classes cross between the two: events are
// callbacks, and the module keeps no state of the program's but what it is handed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace network {

// A TCP client socket with the states and events the connection driver works with. A close we
// start ourselves is never reported as the peer's.
class ISocket {
public:
    // The state numbers the driver tests; every other state counts as neither.
    static constexpr int StateClosed = 0;
    static constexpr int StateConnecting = 6;
    static constexpr int StateConnected = 7;
    static constexpr int StateClosing = 8;
    static constexpr int StateError = 9;
    // The most received bytes the socket holds for us; beyond it the peer waits (TCP flow
    // control), so a server sending faster than we handle cannot make us grow.
    static constexpr qint64 ReadBufferCap = 64 * 1024;

    struct Events {
        std::function<void()> connected;
        std::function<void(qint64 bytesTotal)> dataArrival;
        // The peer closed the connection.
        std::function<void()> closed;
        std::function<void(int number, const QString& description)> error;
    };

    virtual ~ISocket() = default;
    virtual int State() const = 0;
    // Closes any connection silently, then starts connecting.
    virtual void Connect(const QString& host, quint16 port) = 0;
    // Closes without a closed event.
    virtual void Close() = 0;
    // False when the socket refused the bytes.
    virtual bool Write(const QByteArray& bytes) = 0;
    virtual QByteArray ReadAll() = 0;
    virtual QByteArray Read(qint64 maxBytes) = 0;
    virtual qint64 BytesAvailable() const = 0;
    virtual quint16 RemotePort() const = 0;
};

// Fetches small documents; a fetch that has not ended by its deadline (by the clock handed to
// the module), or whose body goes above its size limit, is abandoned.
class IHttpClient {
public:
    // The document's bytes, or nothing when the fetch failed, timed out or was too large.
    using Done = std::function<void(std::optional<QByteArray>)>;
    virtual ~IHttpClient() = default;
    // Starts the fetch at once; calls done exactly once, later, on the caller's thread. The
    // timer that ends a fetch nothing more comes for runs timeoutMs from now.
    virtual void Fetch(const QUrl& url, qsizetype maxBytes, qint64 deadline, int timeoutMs,
                       Done done) = 0;
};

class INetwork {
public:
    // Milliseconds by the program's installed clock.
    using TickCount = std::function<qint64()>;
    virtual ~INetwork() = default;
    virtual std::unique_ptr<ISocket> MakeSocket(ISocket::Events events) = 0;
    virtual std::unique_ptr<IHttpClient> MakeHttpClient(TickCount tickCount) = 0;
};

} // namespace network

// The module's one entry point, looked up by name once it is loaded; the network lives as long
// as the process.
#define QUORVANEL_NETWORK_ENTRY "QuorvanelNetwork"
extern "C" network::INetwork* QuorvanelNetwork();
