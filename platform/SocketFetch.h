// One HTTP fetch over a socket of its own, ended once: at the answer's end, at the time limit,
// or as soon as the answer goes past its limits (HttpAnswer), whatever the server sends. The
// socket holds at most a few KB that the fetch has not taken, so the server's further bytes wait
// in its own buffers; ending early aborts the socket, which closes the connection and stops all
// reading at once.
#pragma once

#include "platform/Http.h"
#include "platform/HttpAnswer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class SocketFetch : public QObject {
public:
    // The most the socket holds before the fetch takes it out.
    static constexpr qint64 ReadBufferBytes = 16 * 1024;

    // Starts at once. The deadline is by the installed clock; the timer that ends a fetch nothing
    // more comes for runs timeoutMs from now. Deletes itself once it has called done, and ends
    // without calling it when its parent goes first.
    SocketFetch(const QUrl& url, qsizetype maxBytes, qint64 deadline, int timeoutMs,
                IHttp::Done done, QObject* parent);
    ~SocketFetch() override;

private:
    void SendRequest();
    void Take();
    void OnClosed();
    void End(std::optional<QByteArray> result);

    QUrl url_;
    qint64 deadline_;
    IHttp::Done done_;
    HttpAnswer answer_;
    QTcpSocket socket_;
    QTimer limit_;
    bool ended_ = false;
};
