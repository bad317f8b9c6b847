// The network fetcher's time limit against a loopback server that holds its answer back: the
// limit counts from the start of the fetch, however the bytes trickle in. Time comes from the
// test's clock.
#include "platform/Http.h"
#include "tests/fakes/FakeHttpServer.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using testsupport::ScopedClock;

class tst_Http : public QObject {
    Q_OBJECT
private slots:
    void limitIsForTheWholeFetch_data();
    void limitIsForTheWholeFetch();
};

void tst_Http::limitIsForTheWholeFetch_data() {
    QTest::addColumn<QList<qint64>>("gaps"); // clock time before each byte of the body, ms
    QTest::addColumn<bool>("fetched");
    QTest::newRow("slow but within the limit")
        << QList<qint64>{5000, 5000, 5000, 5000, 5000} << true;
    QTest::newRow("a byte every few seconds, past the limit")
        << QList<qint64>{9000, 9000, 9000, 9000} << false;
    // The last byte arrives with 10 ms left; nothing more comes, and the fetch ends at the limit.
    QTest::newRow("the rest never comes") << QList<qint64>{29990} << false;
}

void tst_Http::limitIsForTheWholeFetch() {
    QFETCH(QList<qint64>, gaps);
    QFETCH(bool, fetched);
    static int nextAddress = 1;
    fakes::FakeHttpServer server;
    QVERIFY(server.Listen(QHostAddress(fakes::TestAddress(nextAddress++))));
    server.holdBody = true;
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
}

QTEST_GUILESS_MAIN(tst_Http)
#include "tst_Http.moc"
