// The network fetcher's limits against loopback servers: the time limit counts from the start of
// the fetch, however the bytes trickle in, and an endless answer is cut off at the size, head or
// time limit with its connection closed. Time comes from the test's clock.
#include "platform/Http.h"
#include "tests/fakes/FakeHttpServer.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>
#include <QThread>

using testsupport::ScopedClock;

namespace {

// A fake update server answering with an endless chunked body, run on a thread of its own.
class ServerThread {
    template <class F> auto InThread(F f) {
        decltype(f()) value{};
        QMetaObject::invokeMethod(&anchor_, f, Qt::BlockingQueuedConnection, &value);
        return value;
    }

public:
    ServerThread(const QString& address, qsizetype chunk,
                 fakes::EndlessHead head = fakes::EndlessHead::None) {
        anchor_.moveToThread(&thread_);
        thread_.start();
        listening_ = InThread([this, address, chunk, head] {
            server_ = new fakes::FakeHttpServer;
            server_->endlessChunk = chunk;
            server_->endlessHead = head;
            return server_->Listen(QHostAddress(address));
        });
    }
    ~ServerThread() {
        InThread([this] {
            delete server_;
            anchor_.moveToThread(QCoreApplication::instance()->thread());
            return true;
        });
        thread_.quit();
        thread_.wait();
    }
    bool Listening() const { return listening_; }
    QUrl Url() {
        return QUrl("http://" + InThread([this] { return server_->HostAndPort(); }) +
                    "/quorvanel.version.txt");
    }
    qint64 Written() {
        return InThread([this] { return server_->EndlessBytesWritten(); });
    }
    int Closed() {
        return InThread([this] { return server_->EndlessClosed(); });
    }

private:
    QThread thread_;
    QObject anchor_;
    fakes::FakeHttpServer* server_ = nullptr;
    bool listening_ = false;
};

} // namespace

class tst_Http : public QObject {
    Q_OBJECT
private slots:
    void limitIsForTheWholeFetch_data();
    void limitIsForTheWholeFetch();
    void endlessBodyEndsTheFetch_data();
    void endlessBodyEndsTheFetch();
    void endlessHeadEndsTheFetch_data();
    void endlessHeadEndsTheFetch();
};

void tst_Http::limitIsForTheWholeFetch_data() {
    QTest::addColumn<QList<qint64>>("gaps"); // clock time before each byte of the body, ms
    QTest::addColumn<bool>("fetched");
    // Bytes of a head that never ends instead of the body.
    QTest::addColumn<fakes::EndlessHead>("head");
    const auto none = fakes::EndlessHead::None;
    QTest::newRow("slow but within the limit")
        << QList<qint64>{5000, 5000, 5000, 5000, 5000} << true << none;
    QTest::newRow("a byte every few seconds, past the limit")
        << QList<qint64>{9000, 9000, 9000, 9000} << false << none;
    // The last byte arrives with 10 ms left; nothing more comes, and the fetch ends at the limit.
    QTest::newRow("the rest never comes") << QList<qint64>{29990} << false << none;
    QTest::newRow("a status line trickling past the limit")
        << QList<qint64>{0, 9000, 9000, 9000, 9000} << false << fakes::EndlessHead::StatusLine;
    QTest::newRow("a header line whose rest never comes")
        << QList<qint64>{0, 29990} << false << fakes::EndlessHead::HeaderLine;
}

void tst_Http::limitIsForTheWholeFetch() {
    QFETCH(QList<qint64>, gaps);
    QFETCH(bool, fetched);
    QFETCH(fakes::EndlessHead, head);
    static int nextAddress = 1;
    fakes::FakeHttpServer server;
    QVERIFY(server.Listen(QHostAddress(fakes::TestAddress(nextAddress++))));
    server.holdBody = true;
    server.endlessHead = head;
    server.document = QByteArray(5, 'x');
    ScopedClock clock;
    std::optional<std::optional<QByteArray>> result;
    NetworkHttp http(30000);
    http.Fetch(QUrl("http://" + server.HostAndPort() + "/doc"), 100,
               [&result](std::optional<QByteArray> document) { result = std::move(document); });
    QTRY_VERIFY(server.Waiting());
    // Bytes read after the clock moved on only see a later time.
    for (const qint64 gap : gaps) {
        clock.Advance(gap);
        server.SendBody(1);
    }
    QTRY_VERIFY(result.has_value());
    QCOMPARE(result->has_value(), fetched);
    if (fetched)
        QCOMPARE(**result, server.document);
    if (head != fakes::EndlessHead::None)
        QTRY_COMPARE(server.EndlessClosed(), 1);
}

// A chunked body that never ends, sent from a thread of its own as fast as the fetch reads it,
// as a server on another machine would: the fetch gives up at the size limit, or at the time
// limit when that comes first, and closes the connection. It reads no further than the limit,
// so the server gets out no more than the system's socket buffers on loopback hold (a few MB);
// a fetch that went on reading took tens of MB and more, or never closed at all.
void tst_Http::endlessBodyEndsTheFetch_data() {
    QTest::addColumn<qsizetype>("chunk");
    QTest::addColumn<qsizetype>("maxBytes");
    QTest::addColumn<qint64>("advance"); // clock time at once after the fetch starts, ms
    QTest::newRow("64 KiB chunks") << qsizetype(65536) << qsizetype(4096) << qint64(0);
    QTest::newRow("65,535-byte chunks") << qsizetype(65535) << qsizetype(4096) << qint64(0);
    QTest::newRow("16 KiB chunks") << qsizetype(16384) << qsizetype(4096) << qint64(0);
    QTest::newRow("10-byte chunks") << qsizetype(10) << qsizetype(4096) << qint64(0);
    QTest::newRow("the time limit before the size limit")
        << qsizetype(65536) << (qsizetype(1) << 30) << qint64(30000);
}

void tst_Http::endlessBodyEndsTheFetch() {
    QFETCH(qsizetype, chunk);
    QFETCH(qsizetype, maxBytes);
    QFETCH(qint64, advance);
    static int nextAddress = 100;
    ServerThread server(fakes::TestAddress(nextAddress++), chunk);
    QVERIFY(server.Listening());
    ScopedClock clock;
    std::optional<std::optional<QByteArray>> result;
    NetworkHttp http(30000);
    http.Fetch(server.Url(), maxBytes,
               [&result](std::optional<QByteArray> document) { result = std::move(document); });
    clock.Advance(advance);
    QTRY_VERIFY(result.has_value());
    QVERIFY(!result->has_value());
    QTRY_COMPARE(server.Closed(), 1);
    QCOMPARE_LT(server.Written(), 8 * 1024 * 1024);
}

// The peak of this process's resident memory, in kB.
qint64 PeakMemoryKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// A head that never ends, sent as fast as the fetch reads it: the fetch gives up once it has read
// 16 KB of status line and headers, long before its time limit, and closes the connection. The
// server gets out no more than the socket buffers hold, and the process's peak grows by no more
// than the server's and the fetch's buffers (about 1 MB, most of it the server's); a fetch that
// went on reading the head kept the connection for as long as the server sent, growing by tens
// of MB.
void tst_Http::endlessHeadEndsTheFetch_data() {
    QTest::addColumn<fakes::EndlessHead>("head");
    QTest::newRow("a status line that never ends") << fakes::EndlessHead::StatusLine;
    QTest::newRow("a header line that never ends") << fakes::EndlessHead::HeaderLine;
    QTest::newRow("endless 1 KB headers") << fakes::EndlessHead::Headers;
}

void tst_Http::endlessHeadEndsTheFetch() {
    QFETCH(fakes::EndlessHead, head);
    static int nextAddress = 200;
    ServerThread server(fakes::TestAddress(nextAddress++), 0, head);
    QVERIFY(server.Listening());
    ScopedClock clock; // never moved: only the head's limit can end the fetch
    const qint64 peakBefore = PeakMemoryKb();
    std::optional<std::optional<QByteArray>> result;
    NetworkHttp http(30000);
    http.Fetch(server.Url(), 4096,
               [&result](std::optional<QByteArray> document) { result = std::move(document); });
    QTRY_VERIFY(result.has_value());
    QVERIFY(!result->has_value());
    QTRY_COMPARE(server.Closed(), 1);
    QCOMPARE_LT(server.Written(), 8 * 1024 * 1024);
    // The address sanitizer keeps freed memory aside, so there the peak counts every allocation
    // made, the server's too, not what is held at once.
#if !defined(__SANITIZE_ADDRESS__)
    QCOMPARE_LT(PeakMemoryKb() - peakBefore, 3 * 1024);
#endif
}

QTEST_GUILESS_MAIN(tst_Http)
#include "tst_Http.moc"
