// Reading one HTTP answer as its bytes come, in pieces of any size: the three framings of a
// body, and the limits that end the answer whatever the server sends.
#include "platform/HttpAnswer.h"

#include <QTest>

using State = HttpAnswer::State;

namespace {

// Every answer is read with this body limit, and rows that go past it must fail.
constexpr qsizetype MaxBody = 4096;

// Builds a 200 status line, one fixed header, the given lines, then the blank line that ends the
// head.
QByteArray Headers(const QByteArray& lines) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n" + lines + "\r\n";
}

// The answer fed in pieces of the size given, then, if asked, closed by the server.
HttpAnswer Read(const QByteArray& bytes, qsizetype piece, bool closed) {
    // Feeding stops once the answer leaves Reading, so no bytes reach Take after Done or Failed.
    // The last piece is clipped to what remains.
    HttpAnswer answer(MaxBody);
    for (qsizetype at = 0; at < bytes.size() && answer.Current() == State::Reading; at += piece)
        answer.Take(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
    // Closed comes after all the bytes, as a server's close would.
    if (closed)
        answer.Closed();
    return answer;
}

} // namespace

class tst_HttpAnswer : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

void tst_HttpAnswer::answers_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed"); // the server closes after the bytes
    QTest::addColumn<State>("state");
    QTest::addColumn<QByteArray>("body");
    const QByteArray head16k = "HTTP/1.1 200 OK\r\nX: ";
    // head16k, plus MaxHeadBytes − head16k.size() − 4 filler bytes, plus the four line-end bytes
    // comes to exactly MaxHeadBytes, the largest head accepted.
    const QByteArray fullHead =
        head16k + QByteArray(HttpAnswer::MaxHeadBytes - head16k.size() - 4, 'x') + "\r\n\r\n";
    // Bytes past Content-Length are not part of the body.
    QTest::newRow("length") << Headers("Content-Length: 5\r\n") + "hello, and more" << false
                            << State::Done << QByteArray("hello");
    QTest::newRow("length, closed early")
        << Headers("Content-Length: 5\r\n") + "hel" << true << State::Failed << QByteArray();
    QTest::newRow("empty by length")
        << Headers("Content-Length: 0\r\n") << false << State::Done << QByteArray();
    // The chunk extension after ';' is skipped, and a trailer line follows the last chunk.
    QTest::newRow("chunked, extension and trailer")
        << Headers("Transfer-Encoding: chunked\r\n") +
               "3;x=y\r\nhel\r\n2\r\nlo\r\n0\r\nTrailer: t\r\n\r\n"
        << false << State::Done << QByteArray("hello");
    QTest::newRow("chunked, closed before the last chunk")
        << Headers("Transfer-Encoding: chunked\r\n") + "3\r\nhel\r\n"
        << true << State::Failed << QByteArray();
    // With neither a length nor chunking, the body runs to the close and is kept byte for byte,
    // non-ASCII and LF included.
    QTest::newRow("up to the close") << Headers("") + "\xA4\nversion=1\n"
                                     << true << State::Done << QByteArray("\xA4\nversion=1\n");
    // While the server keeps the connection open, such an answer stays Reading.
    QTest::newRow("up to the close, still open")
        << Headers("") + "hello" << false << State::Reading << QByteArray();
    QTest::newRow("LF line ends") << QByteArray("HTTP/1.0 200 OK\nContent-Length: 2\n\nhi") << false
                                  << State::Done << QByteArray("hi");
    // A status other than 200 fails on the status line alone, before the head ends. A 301 fails
    // too; it is not followed.
    QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\n") << false << State::Failed
                               << QByteArray();
    QTest::newRow("redirect") << QByteArray("HTTP/1.1 301 Moved\r\nLocation: /x\r\n\r\n") << false
                              << State::Failed << QByteArray();
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n") << true << State::Failed
                              << QByteArray();
    // 4097 is MaxBody + 1, refused from the header before any body byte arrives.
    QTest::newRow("length past the limit")
        << Headers("Content-Length: 4097\r\n") << false << State::Failed << QByteArray();
    QTest::newRow("two lengths") << Headers("Content-Length: 2\r\nContent-Length: 3\r\n") + "hi"
                                 << false << State::Failed << QByteArray();
    QTest::newRow("a body past the limit up to the close")
        << Headers("") + QByteArray(MaxBody + 1, 'x') << true << State::Failed << QByteArray();
    // 0x1001 is 4097, one over MaxBody, refused on the size line itself.
    QTest::newRow("a chunk past the limit")
        << Headers("Transfer-Encoding: chunked\r\n") + "1001\r\n"
        << false << State::Failed << QByteArray();
    // 0x800 + 0x801 is 2048 + 2049 = 4097: each chunk fits alone, but together they do not.
    QTest::newRow("chunks past the limit") << Headers("Transfer-Encoding: chunked\r\n") +
                                                  "800\r\n" + QByteArray(0x800, 'x') + "\r\n801\r\n"
                                           << false << State::Failed << QByteArray();
    QTest::newRow("a bad chunk size") << Headers("Transfer-Encoding: chunked\r\n") + "-5\r\n"
                                      << false << State::Failed << QByteArray();
    // 2000 digits with no line end fail while the connection is still open, so the size line has
    // its own bound within those bytes.
    QTest::newRow("an endless chunk-size line")
        << Headers("Transfer-Encoding: chunked\r\n") + QByteArray(2000, '0') << false
        << State::Failed << QByteArray();
    QTest::newRow("a coding other than chunked")
        << Headers("Transfer-Encoding: gzip\r\n") << false << State::Failed << QByteArray();
    QTest::newRow("head of 16 KB")
        << fullHead + "body" << true << State::Done << QByteArray("body");
    // Using −3 instead of −4 makes the head MaxHeadBytes + 1.
    QTest::newRow("head one byte over 16 KB")
        << head16k + QByteArray(HttpAnswer::MaxHeadBytes - head16k.size() - 3, 'x') + "\r\n\r\n"
        << true << State::Failed << QByteArray();
    QTest::newRow("a status line that never ends")
        << "HTTP/1.1 200 " + QByteArray(HttpAnswer::MaxHeadBytes, 'x') << false << State::Failed
        << QByteArray();
    // Each line is 3 + 1019 + 2 = 1024 bytes. Seventeen of them, 17408 bytes after the status
    // line, go past the head limit though no single line is long.
    QTest::newRow("endless 1 KB headers")
        << "HTTP/1.1 200 OK\r\n" + QByteArray("X: " + QByteArray(1019, 'x') + "\r\n").repeated(17)
        << false << State::Failed << QByteArray();
    // Trailers count against the head's limit as well.
    QTest::newRow("trailers past the head's limit")
        << Headers("Transfer-Encoding: chunked\r\n") + "0\r\n" +
               QByteArray("T: " + QByteArray(1019, 'x') + "\r\n").repeated(17)
        << false << State::Failed << QByteArray();
}

// Byte by byte, in small pieces and whole, the answer reads the same.
void tst_HttpAnswer::answers() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);
    QFETCH(State, state);
    QFETCH(QByteArray, body);
    // Pieces of 1 byte, 7 bytes and the whole answer must give the same state and body, wherever
    // the bytes split.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), bytes.size()}) {
        const HttpAnswer answer = Read(bytes, piece, closed);
        QCOMPARE(answer.Current(), state);
        // The body is compared only for Done rows.
        if (state == State::Done)
            QCOMPARE(answer.Body(), body);
    }
}

QTEST_GUILESS_MAIN(tst_HttpAnswer)
#include "tst_HttpAnswer.moc"
