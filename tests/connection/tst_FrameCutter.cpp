// Cutting frames out of received streams: splits at every offset, several frames in one read,
// unmarked chat-server frames, and lengths that can never be cut.
#include "connection/FrameCutter.h"

#include <QTest>

namespace {

QByteArray Bncs(quint8 id, const QByteArray& body) {
    const int length = body.size() + 4;
    return QByteArray(1, char(0xFF)) + char(id) + char(length & 0xFF) + char(length >> 8) + body;
}

QByteArray Bnls(quint8 id, const QByteArray& body) {
    const int length = body.size() + 3;
    return QByteArray(1, char(length & 0xFF)) + char(length >> 8) + char(id) + body;
}

QByteArray Joined(const QList<ReceivedFrame>& frames) {
    QByteArray stream;
    for (const ReceivedFrame& frame : frames)
        stream += frame.bytes;
    return stream;
}

} // namespace

Q_DECLARE_METATYPE(Framing)

class tst_FrameCutter : public QObject {
    Q_OBJECT
private slots:
    void cuts_data();
    void cuts();
    void splitAtEveryOffset_data();
    void splitAtEveryOffset();
    void malformedStopsTheBuffer();
};

void tst_FrameCutter::cuts_data() {
    QTest::addColumn<Framing>("framing");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<FrameSpan>>("frames");
    QTest::addColumn<qsizetype>("consumed");
    QTest::addColumn<bool>("malformed");
    const QByteArray a = Bncs(0x00, {});
    const QByteArray b = Bncs(0x0F, "hello");
    QTest::newRow("lone empty frame")
        << Framing::Bncs << a << QList<FrameSpan>{{0, 4, 0x00}} << qsizetype(4) << false;
    QTest::newRow("two and a partial")
        << Framing::Bncs << a + b + b.left(6) << QList<FrameSpan>{{0, 4, 0x00}, {4, 9, 0x0F}}
        << qsizetype(13) << false;
    QByteArray unmarked = b;
    unmarked[0] = char(0xFE);
    QTest::newRow("unmarked frame dropped")
        << Framing::Bncs << unmarked + a << QList<FrameSpan>{{9, 4, 0x00}} << qsizetype(13)
        << false;
    QTest::newRow("short header waits") << Framing::Bncs << QByteArray::fromHex("ff0f")
                                        << QList<FrameSpan>{} << qsizetype(0) << false;
    QTest::newRow("length 0") << Framing::Bncs << QByteArray::fromHex("ff0f0000")
                              << QList<FrameSpan>{} << qsizetype(0) << true;
    QTest::newRow("length 3 after a frame")
        << Framing::Bncs << a + QByteArray::fromHex("ff0f0300aa") << QList<FrameSpan>{{0, 4, 0x00}}
        << qsizetype(4) << true;
    QTest::newRow("length 0x8000 is negative")
        << Framing::Bncs << QByteArray::fromHex("ff0f0080") + QByteArray(0x8000, 'x')
        << QList<FrameSpan>{} << qsizetype(0) << true;
    QTest::newRow("longest frame 0x7fff")
        << Framing::Bncs << QByteArray::fromHex("ff0fff7f") + QByteArray(0x7fff - 4, 'x')
        << QList<FrameSpan>{{0, 0x7fff, 0x0F}} << qsizetype(0x7fff) << false;
    QTest::newRow("huge length waits")
        << Framing::Bncs << QByteArray::fromHex("ff0fff7f") + QByteArray(100, 'x')
        << QList<FrameSpan>{} << qsizetype(0) << false;
    QTest::newRow("bnls two") << Framing::Bnls << Bnls(0x09, "abc") + Bnls(0x1A, {})
                              << QList<FrameSpan>{{0, 6, 0x09}, {6, 3, 0x1A}} << qsizetype(9)
                              << false;
    QTest::newRow("bnls length 3 is whole")
        << Framing::Bnls << QByteArray::fromHex("030009") << QList<FrameSpan>{{0, 3, 0x09}}
        << qsizetype(3) << false;
    QTest::newRow("bnls length 2") << Framing::Bnls << QByteArray::fromHex("020009")
                                   << QList<FrameSpan>{} << qsizetype(0) << true;
}

void tst_FrameCutter::cuts() {
    QFETCH(Framing, framing);
    QFETCH(QByteArray, stream);
    QFETCH(QList<FrameSpan>, frames);
    QFETCH(qsizetype, consumed);
    QFETCH(bool, malformed);
    const CutResult result = CutFrames(framing, stream);
    QCOMPARE(result.frames, frames);
    QCOMPARE(result.consumed, consumed);
    QCOMPARE(result.malformed, malformed);
}

void tst_FrameCutter::splitAtEveryOffset_data() {
    QTest::addColumn<Framing>("framing");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<ReceivedFrame>>("frames");
    const QList<ReceivedFrame> bncs{
        {0x25, Bncs(0x25, "1234")}, {0x00, Bncs(0x00, {})}, {0x0F, Bncs(0x0F, "x\0y")}};
    const QList<ReceivedFrame> bnls{{0x09, Bnls(0x09, "abcd")}, {0x1A, Bnls(0x1A, {})}};
    QTest::newRow("bncs") << Framing::Bncs << Joined(bncs) << bncs;
    QTest::newRow("bnls") << Framing::Bnls << Joined(bnls) << bnls;
}

void tst_FrameCutter::splitAtEveryOffset() {
    QFETCH(Framing, framing);
    QFETCH(QByteArray, stream);
    QFETCH(QList<ReceivedFrame>, frames);
    for (qsizetype split = 0; split <= stream.size(); ++split) {
        FrameBuffer buffer(framing);
        QList<ReceivedFrame> got = buffer.Feed(QByteArrayView(stream).first(split));
        got += buffer.Feed(QByteArrayView(stream).sliced(split));
        QCOMPARE(got, frames);
        QCOMPARE(buffer.Pending(), 0);
    }
    FrameBuffer byByte(framing);
    QList<ReceivedFrame> got;
    for (const char c : stream)
        got += byByte.Feed(QByteArrayView(&c, 1));
    QCOMPARE(got, frames);
}

void tst_FrameCutter::malformedStopsTheBuffer() {
    FrameBuffer buffer(Framing::Bncs);
    QCOMPARE(buffer.Feed(Bncs(0, {}) + QByteArray::fromHex("ff000100")).size(), 1);
    QVERIFY(buffer.Malformed());
    QVERIFY(buffer.Feed(Bncs(0, {})).isEmpty());
    buffer.Clear();
    QVERIFY(!buffer.Malformed());
    QCOMPARE(buffer.Feed(Bncs(0, {})).size(), 1);
}

QTEST_GUILESS_MAIN(tst_FrameCutter)
#include "tst_FrameCutter.moc"
