// The commands a person types to the fake chat server: each sends its clan notice or chat
// event, and a command that cannot be read sends nothing and shows how they are written.
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeClanConsole.h"

#include <QTest>

using namespace fakes;

class tst_FakeClanConsole : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
};

void tst_FakeClanConsole::commands_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("id"); // 0: nothing sent
    QTest::addColumn<QByteArray>("body");
    // A name-only command should send the name and its NUL terminator; the explicit length 4 keeps
    // that NUL, which the literal alone would cut off.
    QTest::newRow("removed") << "removed Bob" << 0x7E << QByteArray("Bob\0", 4);
    QTest::newRow("status") << "status Bob 2 1" << 0x7F << QByteArray("Bob\0\x02\x01\0", 7);
    // The literal is split so that the escape \x04 does not take the following A as a further hex
    // digit.
    QTest::newRow("rank") << "rank 3 4 Alice" << 0x81
                          << QByteArray("\x03\x04"
                                        "Alice\0",
                                        8);
    // Without a number, kicked is expected to send a byte of 1. The row below sends 0 and builds
    // its body with QByteArray(1, '\0'), because a "\0" literal would give an empty array.
    QTest::newRow("kicked") << "kicked" << 0x76 << QByteArray("\x01");
    QTest::newRow("kicked 0") << "kicked 0" << 0x76 << QByteArray(1, '\0');
    QTest::newRow("invite") << "invite QV Bob Quorvanel Fans" << 0x79
                            << QByteArray("\x34\x12\0\0VQ\0\0Quorvanel Fans\0Bob\0", 27);
    QTest::newRow("create-invite")
        << "create-invite ABC Bob" << 0x72 << QByteArray("\x34\x12\0\0CBA\0\0Bob\0", 13);
    // The talk and whisper rows build their expected bodies with the fake server's own
    // ChatEventBody, which differ only in the first argument (5 or 4).
    QTest::newRow("talk") << "talk Bob .lockdown on" << 0x0F
                          << FakeChatServer::ChatEventBody(5, 0, 0, "Bob", ".lockdown on");
    QTest::newRow("whisper") << "whisper Bob .setchannel Op Bob" << 0x0F
                             << FakeChatServer::ChatEventBody(4, 0, 0, "Bob", ".setchannel Op Bob");
    // Rows with id 0 are lines that must be refused: a missing text or name, an unknown word, and
    // a rank value of 400, which cannot fit the single byte each rank number takes in the row
    // above.
    QTest::newRow("whisper without text") << "whisper Bob" << 0 << QByteArray();
    QTest::newRow("rank too large") << "rank 3 400 Alice" << 0 << QByteArray();
    QTest::newRow("missing name") << "removed" << 0 << QByteArray();
    QTest::newRow("unknown") << "hello" << 0 << QByteArray();
}

void tst_FakeClanConsole::commands() {
    QFETCH(QString, line);
    QFETCH(int, id);
    QFETCH(QByteArray, body);
    // A fresh server for each row means sent holds only what this one line produced.
    FakeChatServer chat;
    const QString answer = RunClanCommand(chat, line);
    if (id == 0) {
        QVERIFY(chat.sent.isEmpty());
        QVERIFY(answer.startsWith("clan commands:"));
        return;
    }
    QCOMPARE(chat.sent, (QList<FakeFrame>{{quint8(id), body}}));
    // The reply names the id in two upper-case hex digits: 0x0F gives "f", then "F", padded to
    // "0F", so the reply is "sent 0x0F".
    QCOMPARE(answer, "sent 0x" + QString::number(id, 16).toUpper().rightJustified(2, '0'));
}

QTEST_MAIN(tst_FakeClanConsole)
#include "tst_FakeClanConsole.moc"
