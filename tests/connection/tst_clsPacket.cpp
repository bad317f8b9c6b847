// The packet buffer: field encodings, both framings on send, and reads past the end.
#include "connection/clsPacket.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using testsupport::ChatRecorder;

class tst_clsPacket : public QObject {
    Q_OBJECT
private slots:
    void framesOnSend_data();
    void framesOnSend();
    void sendToClosedSocketDropsBodySilently();
    void refusedWriteReportsIdInHex_data();
    void refusedWriteReportsIdInHex();
    void bodyBeyondTheLengthFieldIsRefused_data();
    void bodyBeyondTheLengthFieldIsRefused();
    void sendDataKeepsBodyWhileClosed();
    void textsUseWindows1252();
    void reads_data();
    void reads();
    void readsPastEndNeverFail();
};

void tst_clsPacket::framesOnSend_data() {
    QTest::addColumn<bool>("bnls");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("bncs empty") << false << QByteArray() << QByteArray::fromHex("ff500400");
    QTest::newRow("bnls empty") << true << QByteArray() << QByteArray::fromHex("030050");
    QTest::newRow("bncs body") << false << QByteArray("ab") << QByteArray::fromHex("ff5006006162");
    QTest::newRow("bnls body") << true << QByteArray("ab") << QByteArray::fromHex("0500506162");
    QTest::newRow("bncs long") << false << QByteArray(300, 'x')
                               << QByteArray::fromHex("ff503001") + QByteArray(300, 'x');
}

void tst_clsPacket::framesOnSend() {
    QFETCH(bool, bnls);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, frame);
    RecordingWriter writer;
    clsPacket packet(&writer);
    packet.InsertBSTR(QByteArrayView(body));
    packet.SendPacket(0x50, bnls);
    QCOMPARE(bnls ? writer.bnls : writer.bncs, QList<QByteArray>{frame});
    QVERIFY(packet.Body().isEmpty());
}

void tst_clsPacket::sendToClosedSocketDropsBodySilently() {
    ChatRecorder chat;
    RecordingWriter writer;
    writer.bncsConnected = false;
    clsPacket packet(&writer);
    packet.InsertDWORD(1);
    packet.SendPacket(0x0E);
    packet.SendPacket(0x0F);
    QVERIFY(writer.bncs.isEmpty());
    QVERIFY(chat.lines.isEmpty());
    writer.bncsConnected = true;
    packet.SendPacket(0x0E);
    QCOMPARE(writer.bncs, QList<QByteArray>{QByteArray::fromHex("ff0e0400")});
}

void tst_clsPacket::refusedWriteReportsIdInHex_data() {
    QTest::addColumn<bool>("bnls");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("line");
    QTest::newRow("bncs 0x0E") << false << 0x0E << "Error occurred in sending packet E.";
    QTest::newRow("bncs 0x50") << false << 0x50 << "Error occurred in sending packet 50.";
    QTest::newRow("bnls 0x1A") << true << 0x1A << "Error occurred in sending BNLS packet 1A.";
}

void tst_clsPacket::refusedWriteReportsIdInHex() {
    QFETCH(bool, bnls);
    QFETCH(int, id);
    QFETCH(QString, line);
    ChatRecorder chat;
    RecordingWriter writer;
    writer.acceptWrites = false;
    clsPacket packet(&writer);
    packet.InsertBYTE(1);
    packet.SendPacket(quint8(id), bnls);
    QCOMPARE(chat.Texts(), QStringList{line});
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY(packet.Body().isEmpty());
}

void tst_clsPacket::bodyBeyondTheLengthFieldIsRefused_data() {
    QTest::addColumn<bool>("bnls");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sent");
    QTest::newRow("bncs largest") << false << 0xFFFF - 4 << true;
    QTest::newRow("bncs one more") << false << 0xFFFF - 3 << false;
    QTest::newRow("bnls largest") << true << 0xFFFF - 3 << true;
    QTest::newRow("bnls one more") << true << 0xFFFF - 2 << false;
}

void tst_clsPacket::bodyBeyondTheLengthFieldIsRefused() {
    QFETCH(bool, bnls);
    QFETCH(int, size);
    QFETCH(bool, sent);
    ChatRecorder chat;
    RecordingWriter writer;
    clsPacket packet(&writer);
    packet.InsertBSTR(QByteArrayView(QByteArray(size, 'x')));
    QCOMPARE(packet.SendPacket(0x7B, bnls), sent);
    const QList<QByteArray>& written = bnls ? writer.bnls : writer.bncs;
    QCOMPARE(written.size(), sent ? 1 : 0);
    if (sent)
        QCOMPARE(written[0].size(), 0xFFFF);
    else
        QCOMPARE(chat.Texts(), QStringList{"Packet 7B was not sent: its " + QString::number(size) +
                                           " bytes do not fit in one packet."});
    QVERIFY(packet.Body().isEmpty());
}

void tst_clsPacket::sendDataKeepsBodyWhileClosed() {
    RecordingWriter writer;
    writer.bncsConnected = false;
    clsPacket packet(&writer);
    packet.InsertBYTE(1);
    packet.SendData();
    QCOMPARE(packet.Body(), QByteArray("\x01"));
    writer.bncsConnected = true;
    packet.SendData();
    QCOMPARE(writer.bncs, QList<QByteArray>{QByteArray("\x01")});
    QVERIFY(packet.Body().isEmpty());
}

void tst_clsPacket::textsUseWindows1252() {
    clsPacket packet;
    packet.InsertCSTR(QString::fromUtf8("\xE2\x82\xAC\xC3\xA9z\xF0\x9F\x98\x80"));
    packet.InsertDWORD(0x04030201);
    packet.InsertWORD(0x0605);
    QCOMPARE(packet.Body(), QByteArray::fromHex("80e97a3f00010203040506"));
    packet.SetData(QByteArray::fromHex("80e99f00"));
    QCOMPARE(packet.GetCSTR(), QString::fromUtf8("\xE2\x82\xAC\xC3\xA9\xC5\xB8"));
}

void tst_clsPacket::reads_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("pastEnd");
    // ops: b byte, w word, d dword, c cstr, sN skip N, tN bstr N; results joined by ","
    QTest::newRow("cstr then next byte") << QByteArray("abc\0de", 6) << "c,b"
                                         << "abc,100" << false;
    QTest::newRow("dword signed") << QByteArray::fromHex("feffffff") << "d"
                                  << "-2" << false;
    QTest::newRow("word signed") << QByteArray::fromHex("0080") << "w"
                                 << "-32768" << false;
    QTest::newRow("dword two bytes left") << QByteArray::fromHex("0000aabb") << "s2,d"
                                          << "48042" << true;
    QTest::newRow("bstr shorter at end") << QByteArray("xyz") << "s1,t5,b"
                                         << "yz,0" << true;
    QTest::newRow("cstr without nul") << QByteArray("abc") << "c,c"
                                      << "abc," << true;
    QTest::newRow("skip past end") << QByteArray("abc") << "s9,d,c,t4"
                                   << "0,," << true;
    QTest::newRow("empty frame") << QByteArray() << "b,w,d,c"
                                 << "0,0,0," << true;
    QTest::newRow("cstr line breaks as blanks") << QByteArray("a\r\nb\rc\nd\0e", 10) << "c,b"
                                                << "a  b c d,101" << false;
}

void tst_clsPacket::reads() {
    QFETCH(QByteArray, data);
    QFETCH(QString, ops);
    QFETCH(QString, expected);
    QFETCH(bool, pastEnd);
    clsPacket packet;
    packet.SetData(data);
    QStringList results;
    for (const QString& op : ops.split(',')) {
        const int n = op.mid(1).toInt();
        switch (op[0].toLatin1()) {
        case 'b':
            results << QString::number(packet.GetBYTE());
            break;
        case 'w':
            results << QString::number(packet.GetWORD());
            break;
        case 'd':
            results << QString::number(packet.GetDWORD());
            break;
        case 'c':
            results << packet.GetCSTR();
            break;
        case 't':
            results << QString::fromLatin1(packet.GetBSTR(n));
            break;
        case 's':
            packet.Skip(n);
            break;
        }
    }
    QCOMPARE(results.join(','), expected);
    QCOMPARE(packet.ReadPastEnd(), pastEnd);
    QCOMPARE(packet.GetDATA(), data);
}

void tst_clsPacket::readsPastEndNeverFail() {
    clsPacket packet;
    packet.SetData(QByteArray("\x01", 1));
    QCOMPARE(packet.GetDWORD(), 1);
    QVERIFY(packet.ReadPastEnd());
    packet.SetData(QByteArray("\x01\x02", 2));
    QVERIFY(!packet.ReadPastEnd());
    QCOMPARE(packet.Remaining(), 2);
}

QTEST_GUILESS_MAIN(tst_clsPacket)
#include "tst_clsPacket.moc"
