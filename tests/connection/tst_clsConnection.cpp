// The protocol members one message at a time: bodies in, frames and chat lines out, through a
// recording writer and no sockets.
#include "connection/ChatEventDecoder.h"
#include "connection/clsConnection.h"
#include "core/BotState.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireBytes.h"

#include <QTest>
#include <QtEndian>

using testsupport::ChatRecorder;
using testsupport::ScopedClock;

namespace {

using testsupport::Le32;
using testsupport::Text;

// One frame the connection sent, split into its message id and the body that follows the header.
struct Out {
    quint8 id;
    QByteArray body;
};

// Splits each recorded write into one frame, using the header layouts that Receive and ReceiveBnls
// build. A BNCS frame is 0xFF, id, two length bytes, so its id is at index 1 and its body starts
// at 4. A BNLS frame is two length bytes, then the id, so its id is at index 2 and its body starts
// at 3. Example: the BNCS write FF 25 08 00 4D 00 00 00 gives id 0x25 and the four-byte body.
QList<Out> Frames(const QList<QByteArray>& writes, bool bnls = false) {
    QList<Out> frames;
    for (const QByteArray& w : writes)
        frames.append(bnls ? Out{quint8(w[2]), w.mid(3)} : Out{quint8(w[1]), w.mid(4)});
    return frames;
}

// Only the ids, in write order, so a case can compare the whole sequence of messages sent with one
// list.
QList<int> Ids(const QList<QByteArray>& writes, bool bnls = false) {
    QList<int> ids;
    for (const Out& f : Frames(writes, bnls))
        ids.append(f.id);
    return ids;
}

// init sets this as the main key, and bnlsAnswerBuildsKeyProof expects those decoded values in the
// first key block. keyFailures uses the same digits with the last one changed to get a key the
// decoder rejects.
const QByteArray kGoodKey = "1234567890123"; // decodes to product 52, public value 6353193

} // namespace

// Each slot runs against fresh objects from init, so no state carries from one case to the next
// apart from the globals that init or the case resets.
class tst_clsConnection : public QObject {
    Q_OBJECT
private slots:
    // Builds the fixture for one case; cleanup frees it.
    void init();
    // Frees the fixture in reverse order of creation.
    void cleanup();
    void sends0x50WithProductReversed();
    void pingModes_data();
    void pingModes();
    void logonTypes_data();
    void logonTypes();
    void challengeRoutes_data();
    void challengeRoutes();
    void shortFileTimeFailsTheStep();
    void bnlsAnswerBuildsKeyProof_data();
    void bnlsAnswerBuildsKeyProof();
    void keyFailures_data();
    void keyFailures();
    void keyProofResults_data();
    void keyProofResults();
    void acceptedKeysChooseNextStep_data();
    void acceptedKeysChooseNextStep();
    void oldLogonResults_data();
    void oldLogonResults();
    void nlsMessagesWithoutStateAreIgnored_data();
    void nlsMessagesWithoutStateAreIgnored();
    void shortServerKeyFailsTheStep();
    void emailRequests_data();
    void emailRequests();
    void welcomeSetsBotState_data();
    void welcomeSetsBotState();
    void news_data();
    void news();
    void chatLineEcho();
    void decodesChatEvents_data();
    void decodesChatEvents();
    void chatEventDispatch_data();
    void chatEventDispatch();
    void chatEventsWithoutEntryAreDropped();
    void unknownIdsAreIgnored();
    void nullAnswers_data();
    void nullAnswers();

private:
    // Hands the connection a BNCS message as if the server had sent it.
    void Receive(quint8 id, const QByteArray& body);
    // Hands the connection a BNLS message the same way.
    void ReceiveBnls(quint8 id, const QByteArray& body);
    // Delivers a 0x50 challenge with the given logon type and archive name; the remaining fields
    // are fixed so that cases can check them when they come back out.
    void Challenge(quint32 logonType, const QByteArray& archive = "ver-IX86-1.mpq");

    // Raw pointers owned by the fixture, made in init and deleted in cleanup for every case.
    ChatRecorder* chat = nullptr;
    ScopedClock* clock = nullptr;
    RecordingWriter* writer = nullptr;
    clsPacket* packet = nullptr;
    TestConnectionSettings* settings = nullptr;
    clsConnection* conn = nullptr;
};

void tst_clsConnection::init() {
    chat = new ChatRecorder;
    clock = new ScopedClock;
    writer = new RecordingWriter;
    // The packet writes through the recording writer, so every frame the connection sends ends up
    // in writer->bncs or writer->bnls for the case to inspect.
    packet = new clsPacket(writer);
    settings = new TestConnectionSettings;
    // Defaults that cases override: WAR3 with verbyte 0x1C is what sends0x50WithProductReversed
    // expects, and the user name reappears in several expected bodies.
    settings->cfg.ProductID = "WAR3";
    settings->cfg.UserName = "Quorvanel";
    settings->cfg.Password = "Secret";
    settings->cfg.CDKey = kGoodKey;
    settings->cfg.Channel = "Op Quorvanel";
    settings->cfg.Verbyte = 0x1C;
    // The connection takes references to the packet and the settings, so both must exist first and
    // must outlive it.
    conn = new clsConnection(*packet, *settings);
    // A global that the welcome handler sets; it is cleared so welcomeSetsBotState compares only
    // against a tick from its own case.
    LoggedOnTick = 0;
}

void tst_clsConnection::cleanup() {
    // The connection goes first because it refers to the packet and the settings, and the packet
    // goes before the writer it writes through.
    delete conn;
    delete settings;
    delete packet;
    delete writer;
    delete clock;
    delete chat;
}

void tst_clsConnection::Receive(quint8 id, const QByteArray& body) {
    // The length counts the 4-byte header, little-endian. Example: a 4-byte body gives 8, written
    // as 08 00.
    const int length = int(body.size()) + 4;
    packet->SetData(QByteArray(1, char(0xFF)) + char(id) + char(length & 0xFF) + char(length >> 8) +
                    body);
    // Moves the read position past the header, so Dispatch starts reading at the body, as it does
    // for a real frame.
    packet->Skip(4);
    conn->Dispatch(id);
}

void tst_clsConnection::ReceiveBnls(quint8 id, const QByteArray& body) {
    // Here the length counts a 3-byte header. Example: a 12-byte body gives 15, written as 0F 00
    // before the id.
    const int length = int(body.size()) + 3;
    packet->SetData(QByteArray(1, char(length & 0xFF)) + char(length >> 8) + char(id) + body);
    packet->Skip(3);
    conn->DispatchBnls(id);
}

void tst_clsConnection::Challenge(quint32 logonType, const QByteArray& archive) {
    // The fields are: the logon type, 0xAABBCCDD (which logonTypes expects as ServerToken), a 0,
    // eight bytes that challengeRoutes expects copied into the 0x1A request, the archive name, and
    // the formula text.
    Receive(0x50, Le32(logonType) + Le32(0xAABBCCDD) + Le32(0) +
                      QByteArray::fromHex("0102030405060708") + Text(archive) +
                      Text("A=1 B=2 C=3 4 A=A+S B=B-C C=C^A A=A+B"));
}

void tst_clsConnection::sends0x50WithProductReversed() {
    // Sent with nothing received first; only the settings from init shape the body.
    conn->Send0x50();
    const QList<Out> frames = Frames(writer->bncs);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].id, 0x50);
    const QByteArray body = frames[0].body;
    // 36 bytes made of four 32-bit fields and 20 zero bytes. The product WAR3 from init appears as
    // 3RAW, the field before it is likewise reversed, and 0x1C is the verbyte from init.
    QCOMPARE(body.left(36), Le32(0) + "68XI" + "3RAW" + Le32(0x1C) + QByteArray(20, '\0'));
    // Beyond the fixed 36 bytes, the body must still hold at least two NUL bytes and end with one.
    QCOMPARE(body.count('\0') >= 2, true);
    QVERIFY(body.endsWith('\0'));
    QCOMPARE(chat->Texts(), QStringList{"Sent Authorization Information"});
}

// Each row gives the ping setting, the 0x25 values sent by Send0x25, and the values sent after the
// server pings 77 and then 78. Only 77 is ever answered, so a second server ping gets no reply.
// Setting 1 never answers, setting 2 sends nothing at connect, and -1 is handled like 0.
void tst_clsConnection::pingModes_data() {
    QTest::addColumn<int>("ping");
    QTest::addColumn<QList<int>>("atConnect");     // 0x25 values sent at connect
    QTest::addColumn<QList<int>>("afterTwoPings"); // 0x25 values sent after two server pings
    QTest::newRow("0 normal") << 0 << QList<int>{0} << QList<int>{77};
    QTest::newRow("1 no answer") << 1 << QList<int>{0} << QList<int>{};
    QTest::newRow("2 nothing at connect") << 2 << QList<int>{} << QList<int>{77};
    QTest::newRow("-1 acts as 0") << -1 << QList<int>{0} << QList<int>{77};
}

void tst_clsConnection::pingModes() {
    QFETCH(int, ping);
    QFETCH(QList<int>, atConnect);
    QFETCH(QList<int>, afterTwoPings);
    settings->cfg.Ping = ping;
    // Reads the first four body bytes of each 0x25 frame as a signed little-endian value.
    const auto values = [this] {
        QList<int> v;
        for (const Out& f : Frames(writer->bncs))
            if (f.id == 0x25)
                v.append(qFromLittleEndian<qint32>(f.body.constData()));
        return v;
    };
    conn->Send0x25();
    QCOMPARE(values(), atConnect);
    // Cleared so that the second comparison sees only replies to the server's pings.
    writer->bncs.clear();
    Receive(0x25, Le32(77));
    Receive(0x25, Le32(78));
    QCOMPARE(values(), afterTwoPings);
    // Set in every row, even row 1, where no reply is sent.
    QVERIFY(conn->PingAnswered);
}

void tst_clsConnection::logonTypes_data() {
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("nls");
    // Types 0 and 2 continue with UsesNLS false and true respectively; types 1 and 3 print a
    // reason and close both connections.
    QTest::newRow("old") << 0u << QStringList{"Using Old Logon System (Broken SHA-1)."} << false
                         << false;
    QTest::newRow("nls 2") << 2u << QStringList{"Using New Login System Version 2."} << false
                           << true;
    QTest::newRow("nls 1") << 1u
                           << QStringList{"Using New Logon System Version 1.",
                                          "This Logon System is no longer in use, disconnecting.."}
                           << true << false;
    QTest::newRow("unknown 3") << 3u
                               << QStringList{"Unrecognized logon type.  You should check if a "
                                              "new version of the bot is available."}
                               << true << false;
}

void tst_clsConnection::logonTypes() {
    QFETCH(quint32, type);
    QFETCH(QStringList, lines);
    QFETCH(bool, closes);
    QFETCH(bool, nls);
    Challenge(type);
    // Only the leading lines are compared, because the types that continue may print more after
    // them.
    QCOMPARE(chat->Texts().mid(0, lines.size()), lines);
    QCOMPARE(writer->bncsClosed, closes);
    QCOMPARE(writer->bnlsClosed, closes);
    QCOMPARE(conn->UsesNLS, nls);
    QCOMPARE(conn->ServerToken, 0xAABBCCDDu);
    // The client token is taken from the tick count, which comes from the fixture's clock.
    QCOMPARE(conn->ClientToken, quint32(clock->TickCount()));
    // When the logon type closes the connections, no hashing request goes to BNLS.
    if (closes)
        QVERIFY(writer->bnls.isEmpty());
}

void tst_clsConnection::challengeRoutes_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("bnlsId");
    QTest::addColumn<QString>("lastLine");
    const QString sent = "Sent version information to BNLS for hashing...";
    // STAR goes to BNLS with 0x1A even when local hashing is on; D2DV with remote hashing uses
    // 0x09. An archive name the code cannot use stops the step, and local hashing with no hash
    // files fails. In the -1 rows nothing is sent.
    QTest::newRow("STAR 0x1A even when local")
        << "STAR" << true << QByteArray("IX86ver1.mpq") << 0x1A << sent;
    QTest::newRow("D2DV remote 0x09")
        << "D2DV" << false << QByteArray("ver-IX86-3.mpq") << 0x09 << sent;
    QTest::newRow("bad archive stops W3XP")
        << "W3XP" << false << QByteArray("CheckRevisionD1.mpq") << -1
        << "The provided MPQ number appears to be invalid, maybe the way Battle.Net hashes this "
           "client has changed.";
    QTest::newRow("local without hash files")
        << "WAR3" << true << QByteArray("ver-IX86-1.mpq") << -1
        << "Checkrevision call failed, make sure you specified the correct hash path for the "
           "selected product.";
}

void tst_clsConnection::challengeRoutes() {
    QFETCH(QString, product);
    QFETCH(bool, local);
    QFETCH(QByteArray, archive);
    QFETCH(int, bnlsId);
    QFETCH(QString, lastLine);
    settings->cfg.ProductID = product;
    settings->cfg.LocalHashing = local;
    // A path that does not exist, so the local-hashing row cannot find any hash files.
    settings->cfg.HashPath = "/nonexistent/hashes";
    Challenge(0, archive);
    QCOMPARE(chat->Texts().last(), lastLine);
    // In every row the challenge is answered only through BNLS, or not at all.
    QVERIFY(writer->bncs.isEmpty());
    if (bnlsId < 0) {
        QVERIFY(writer->bnls.isEmpty());
        // A stopped step sends nothing and leaves the packet's body empty.
        QVERIFY(packet->Body().isEmpty());
        return;
    }
    const QList<Out> frames = Frames(writer->bnls, true);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(int(frames[0].id), bnlsId);
    const QByteArray formula = Text("A=1 B=2 C=3 4 A=A+S B=B-C C=C^A A=A+B");
    // The 0x1A body carries 1, 0, the server token, the eight challenge bytes, the archive name
    // and the formula. The 0x09 body carries 4, then 3, which matches the digit in this row's
    // archive name ver-IX86-3.mpq, then the formula.
    if (bnlsId == 0x1A)
        QCOMPARE(frames[0].body, Le32(1) + Le32(0) + Le32(0xAABBCCDD) +
                                     QByteArray::fromHex("0102030405060708") + Text(archive) +
                                     formula);
    else
        QCOMPARE(frames[0].body, Le32(4) + Le32(3) + formula);
}

void tst_clsConnection::shortFileTimeFailsTheStep() {
    settings->cfg.ProductID = "STAR";
    // Only five of the eight bytes follow the three 32-bit fields, and no archive name or formula
    // comes after them, so the challenge cannot be read in full.
    Receive(0x50, Le32(0) + Le32(1) + Le32(0) + QByteArray::fromHex("0102030405"));
    QCOMPARE(chat->Texts().last(), QString("The server's version check challenge is incomplete."));
    QCOMPARE(chat->lines.last()[0].color, ColorError);
    QVERIFY(writer->bnls.isEmpty());
}

void tst_clsConnection::bnlsAnswerBuildsKeyProof_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<quint32>("success");
    QTest::addColumn<int>("keyCount"); // -1: nothing sent
    // Expansion products put a second key block in the 0x51 body, using the ExpansionCdkey set in
    // the test. A BNLS answer with success 0 sends nothing and prints nothing.
    QTest::newRow("WAR3 one key") << "WAR3" << 1u << 1;
    QTest::newRow("W3XP two keys") << "W3XP" << 1u << 2;
    QTest::newRow("D2XP two keys") << "D2XP" << 1u << 2;
    QTest::newRow("success 0 waits") << "WAR3" << 0u << -1;
}

void tst_clsConnection::bnlsAnswerBuildsKeyProof() {
    QFETCH(QString, product);
    QFETCH(quint32, success);
    QFETCH(int, keyCount);
    settings->cfg.ProductID = product;
    settings->cfg.ExpansionCdkey = "3210987654325";
    Challenge(0);
    // Cleared so that only the lines caused by the BNLS answer are compared.
    chat->Clear();
    // A success flag, two values that must reappear in the 0x51 body, and the text that ends the
    // body before the user name.
    ReceiveBnls(0x09, Le32(success) + Le32(0x01020304) + Le32(0x55667788) + Text("War3.exe x"));
    if (keyCount < 0) {
        QVERIFY(chat->lines.isEmpty());
        QVERIFY(writer->bncs.isEmpty());
        return;
    }
    QCOMPARE(chat->Texts(), QStringList{"Successfully hashed version information."});
    const QList<Out> frames = Frames(writer->bncs);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames[0].id, 0x51);
    const QByteArray body = frames[0].body;
    // The first 20 bytes: the client token from the challenge, the two values from the BNLS
    // answer, the key count and 0.
    QCOMPARE(body.left(20), Le32(conn->ClientToken) + Le32(0x01020304) + Le32(0x55667788) +
                                Le32(keyCount) + Le32(0));
    // Each key block: length, product, public value, 0, a 20-byte hash.
    QCOMPARE(body.mid(20, 16), Le32(13) + Le32(52) + Le32(6353193) + Le32(0));
    // 20 header bytes, 36 per key block, then "War3.exe x" with its NUL (11 bytes) and "Quorvanel"
    // with its NUL (10 bytes). Example: W3XP gives 20 + 72 + 21 = 113. Only the first key block is
    // checked against kGoodKey.
    QCOMPARE(body.size(), 20 + keyCount * 36 + 11 + 10);
    QVERIFY(body.endsWith(Text("War3.exe x") + Text("Quorvanel")));
}

void tst_clsConnection::keyFailures_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expansion");
    QTest::addColumn<QString>("line");
    // A main key differing from kGoodKey only in its last digit fails, as does a good main key
    // paired with an expansion key that cannot be decoded.
    QTest::newRow("bad key") << "WAR3"
                             << "1234567890124"
                             << ""
                             << "Failed to initialize decoder!";
    QTest::newRow("bad expansion key") << "W3XP" << QString(kGoodKey) << "junk"
                                       << "Failed to initialize decoder!";
}

void tst_clsConnection::keyFailures() {
    QFETCH(QString, product);
    QFETCH(QString, key);
    QFETCH(QString, expansion);
    QFETCH(QString, line);
    settings->cfg.ProductID = product;
    settings->cfg.CDKey = key;
    settings->cfg.ExpansionCdkey = expansion;
    Challenge(0);
    // A successful BNLS answer, so the step gets as far as decoding the keys.
    ReceiveBnls(0x09, Le32(1) + Le32(1) + Le32(2) + Text("x"));
    QCOMPARE(chat->Texts().last(), line);
    QCOMPARE(chat->lines.last()[0].color, ColorError);
    QVERIFY(writer->bncs.isEmpty());
    // A key the decoder rejects closes the BNCS connection without sending the 0x51.
    QVERIFY(writer->bncsClosed);
    QVERIFY(packet->Body().isEmpty());
}

void tst_clsConnection::keyProofResults_data() {
    QTest::addColumn<quint32>("result");
    QTest::addColumn<QByteArray>("owner");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ChatColor>("color");
    // Every row built by this helper has no owner name and expects the status line followed by one
    // result line. Only 0x201 and 0x211 are shown in the notice colour; the rest are errors, and
    // 0x300 stands for any value not listed.
    const auto row = [](const char* name, quint32 r, const QString& text, ChatColor c) {
        QTest::newRow(name) << r << QByteArray() << QStringList{"Received Hashing Result", text}
                            << c;
    };
    row("0x100", 0x100, "The hash files you are using are out of date, go download new hashes.",
        ColorError);
    row("0x101", 0x101,
        "The game version is incorrect, please use the correct verbyte for this product.",
        ColorError);
    row("0x200", 0x200,
        "The current cdkey is invalid, as a result you may be banned from the server "
        "temporarily.",
        ColorError);
    row("0x201 no name", 0x201, "The current cdkey is being used by another user.", ColorNotice);
    row("0x202", 0x202, "The current cdkey is banned from the server.", ColorError);
    row("0x203", 0x203, "The current cdkey is for another product.", ColorError);
    row("0x210", 0x210,
        "The current expansion cdkey is invalid, as a result you may be banned from the server "
        "temporarily.",
        ColorError);
    row("0x212", 0x212, "The current expansion cdkey is banned from the server.", ColorError);
    row("0x213", 0x213, "The current expansion cdkey is for another product.", ColorError);
    row("other", 0x300, "Unidentified error code was returned.", ColorError);
    QTest::newRow("0x211 with name")
        << 0x211u << QByteArray("Thief")
        << QStringList{"Received Hashing Result",
                       "The current expansion cdkey is being used by another user.",
                       "The user has identified themselves as Thief."}
        << ColorNotice;
}

void tst_clsConnection::keyProofResults() {
    QFETCH(quint32, result);
    QFETCH(QByteArray, owner);
    QFETCH(QStringList, lines);
    QFETCH(ChatColor, color);
    // The owner field is appended only for the two in-use results. In the 0x201 row it is empty,
    // so no line naming the user is printed.
    Receive(0x51, Le32(result) + (result == 0x201 || result == 0x211 ? Text(owner) : QByteArray()));
    QCOMPARE(chat->Texts(), lines);
    // The first line is in the status colour whatever the result.
    QCOMPARE(chat->lines[0][0].color, ColorStatus);
    QCOMPARE(chat->lines.last()[0].color, color);
    // None of these results sends anything further.
    QVERIFY(writer->bncs.isEmpty());
}

void tst_clsConnection::acceptedKeysChooseNextStep_data() {
    QTest::addColumn<bool>("nls");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("newEmail");
    QTest::addColumn<QList<int>>("ids");
    // After result 0, the next step is chosen in this order. A new email sends 0x5B ahead of the
    // logon messages. A new password sends 0x31 or 0x55 (depending on NLS) even when a reset is
    // also asked for. A reset alone sends 0x5A. Otherwise the old logon sends 0x14 then 0x3A, and
    // NLS sends 0x53.
    QTest::newRow("old logon") << false << "" << false << "" << QList<int>{0x14, 0x3A};
    QTest::newRow("nls logon") << true << "" << false << "" << QList<int>{0x53};
    QTest::newRow("old change beats reset") << false << "new" << true << "" << QList<int>{0x31};
    QTest::newRow("nls change") << true << "new" << false << "" << QList<int>{0x55};
    QTest::newRow("reset only") << true << "" << true << "x@y" << QList<int>{0x5A};
    QTest::newRow("email change first")
        << false << "" << false << "n@y" << QList<int>{0x5B, 0x14, 0x3A};
}

void tst_clsConnection::acceptedKeysChooseNextStep() {
    QFETCH(bool, nls);
    QFETCH(QString, newPassword);
    QFETCH(bool, reset);
    QFETCH(QString, newEmail);
    QFETCH(QList<int>, ids);
    settings->cfg.NewPassword = newPassword;
    settings->cfg.ResetPassword = reset;
    settings->cfg.EMail = "old@y";
    settings->cfg.NewEmail = newEmail;
    // Set directly here, rather than through a challenge, so that each row picks the logon system
    // itself.
    conn->UsesNLS = nls;
    Receive(0x51, Le32(0));
    QCOMPARE(Ids(writer->bncs), ids);
}

void tst_clsConnection::oldLogonResults_data() {
    QTest::addColumn<quint8>("id");
    QTest::addColumn<quint32>("result");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("ids");
    // Each row is a logon or account-creation answer, the lines it prints and the ids it sends.
    // Creation result 0 goes on to log on with 0x14 and 0x3A, logon result 1 tries to create the
    // account with 0x3D, and creation result 5 prints only the heading line.
    QTest::newRow("logon ok enters chat")
        << quint8(0x3A) << 0u << QStringList{"Received Login Result", "Sent Chat Information"}
        << QList<int>{0x0A, 0x0C};
    QTest::newRow("logon no account creates")
        << quint8(0x3A) << 1u
        << QStringList{"Received Login Result", "Account doesn't exist, attempting creation...",
                       "Sent Create Account Information"}
        << QList<int>{0x3D};
    QTest::newRow("logon bad password")
        << quint8(0x3A) << 2u
        << QStringList{"Received Login Result", "Incorrect password specified for current account."}
        << QList<int>{};
    QTest::newRow("logon other") << quint8(0x3A) << 9u
                                 << QStringList{"Received Login Result",
                                                "Unidentified error code received."}
                                 << QList<int>{};
    QTest::newRow("create ok logs on")
        << quint8(0x3D) << 0u
        << QStringList{"Received Create Account Result", "Sent Login Information"}
        << QList<int>{0x14, 0x3A};
    QTest::newRow("create 2") << quint8(0x3D) << 2u
                              << QStringList{"Received Create Account Result",
                                             "Account contained invalid characters."}
                              << QList<int>{};
    QTest::newRow("create 3") << quint8(0x3D) << 3u
                              << QStringList{"Received Create Account Result",
                                             "Account contained a banned word."}
                              << QList<int>{};
    QTest::newRow("create 4") << quint8(0x3D) << 4u
                              << QStringList{"Received Create Account Result",
                                             "Account already exists."}
                              << QList<int>{};
    QTest::newRow("create 5 silent")
        << quint8(0x3D) << 5u << QStringList{"Received Create Account Result"} << QList<int>{};
    QTest::newRow("create 6") << quint8(0x3D) << 6u
                              << QStringList{"Received Create Account Result",
                                             "Account did not contain enough characters (less "
                                             "than 3)."}
                              << QList<int>{};
    QTest::newRow("change failed")
        << quint8(0x31) << 0x100u << QStringList{"Password Change Failed"} << QList<int>{};
}

void tst_clsConnection::oldLogonResults() {
    QFETCH(quint8, id);
    QFETCH(quint32, result);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, ids);
    if (id == 0x31) { // a change answer counts only for a change sent
        settings->cfg.NewPassword = "Fresh";
        // The change answer has to follow a change that was actually sent; the output of that send
        // is then cleared so that only the answer's effects are compared.
        conn->Send0x31();
        chat->Clear();
        writer->bncs.clear();
    }
    Receive(id, Le32(result));
    QCOMPARE(chat->Texts(), lines);
    QCOMPARE(Ids(writer->bncs), ids);
}

void tst_clsConnection::nlsMessagesWithoutStateAreIgnored_data() {
    QTest::addColumn<quint8>("id");
    QTest::addColumn<QStringList>("lines");
    const QStringList unasked{
        "Received a password change answer out of turn from Battle.Net, it was ignored."};
    // 0x53 and 0x54 with no logon in progress leave no trace at all, while 0x55 and 0x56 print a
    // notice.
    QTest::newRow("0x53") << quint8(0x53) << QStringList{};
    QTest::newRow("0x54") << quint8(0x54) << QStringList{};
    // A change answer the bot never asked for may stand in for the answer the logon waits for.
    QTest::newRow("0x55") << quint8(0x55) << unasked;
    QTest::newRow("0x56") << quint8(0x56) << unasked;
}

void tst_clsConnection::nlsMessagesWithoutStateAreIgnored() {
    QFETCH(quint8, id);
    QFETCH(QStringList, lines);
    // The same body is received twice, to show that a repeated out-of-turn answer adds no second
    // line.
    Receive(id, Le32(0) + QByteArray(64, 'x'));
    Receive(id, Le32(0) + QByteArray(64, 'x'));
    QCOMPARE(chat->Texts(), lines); // told once
    QVERIFY(writer->bncs.isEmpty());
}

void tst_clsConnection::shortServerKeyFailsTheStep() {
    conn->UsesNLS = true;
    // With NLS on, 0x53 is the first step of the logon, so it is sent here without a challenge.
    conn->Send0x53();
    QCOMPARE(Ids(writer->bncs), QList<int>{0x53});
    // The body must be 32 bytes followed by the user name as text; its first 32 bytes are taken
    // from the frame itself, so only the layout is checked here.
    QCOMPARE(Frames(writer->bncs)[0].body, [&] {
        QByteArray b = Frames(writer->bncs)[0].body;
        return b.left(32) + Text("Quorvanel");
    }());
    chat->Clear();
    // After the 4-byte result come 32 bytes and then only 31, which the connection reports as an
    // incomplete answer.
    Receive(0x53, Le32(0) + QByteArray(32, 's') + QByteArray(31, 'b'));
    QCOMPARE(chat->Texts(), (QStringList{"Received Login Result (1/2)",
                                         "The server's logon answer is incomplete."}));
    // Still only the earlier 0x53, so the failed step sends nothing.
    QCOMPARE(Ids(writer->bncs), QList<int>{0x53});
}

void tst_clsConnection::emailRequests_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("newEmail");
    QTest::addColumn<QByteArray>("body"); // empty: nothing sent
    QTest::addColumn<QString>("line");
    // The member column names which Send method to call and, read as hex, the id it must send; an
    // empty body means nothing is sent. 0x59 needs an address, 0x5A sends the user name and the
    // address even when the address is empty, and 0x5B needs both the old address and the new one.
    QTest::newRow("0x59") << "59"
                          << "a@b"
                          << "" << Text("a@b")
                          << "E-mail address: a@b has been successfully binded to Quorvanel.";
    QTest::newRow("0x59 empty") << "59"
                                << ""
                                << "" << QByteArray() << "Unable to assign a null E-mail address.";
    QTest::newRow("0x5A empty address")
        << "5A"
        << ""
        << "" << Text("Quorvanel") + Text("")
        << "Reset password request sent, you will receive an E-mail from Battle.Net momentarily.";
    QTest::newRow("0x5B") << "5B"
                          << "a@b"
                          << "c@d" << Text("Quorvanel") + Text("a@b") + Text("c@d")
                          << "Changed Email from a@b to c@d.";
    QTest::newRow("0x5B no old") << "5B"
                                 << ""
                                 << "c@d" << QByteArray()
                                 << "Cannot change email address, first email address was not "
                                    "specified.";
    QTest::newRow("0x5B no new") << "5B"
                                 << "a@b"
                                 << "" << QByteArray()
                                 << "Cannot change email address, new email address was not "
                                    "specified.";
}

void tst_clsConnection::emailRequests() {
    QFETCH(QString, member);
    QFETCH(QString, email);
    QFETCH(QString, newEmail);
    QFETCH(QByteArray, body);
    QFETCH(QString, line);
    settings->cfg.EMail = email;
    settings->cfg.NewEmail = newEmail;
    if (member == "59")
        conn->Send0x59();
    else if (member == "5A")
        conn->Send0x5A();
    else
        conn->Send0x5B();
    QCOMPARE(chat->Texts(), QStringList{line});
    const QList<Out> frames = Frames(writer->bncs);
    QCOMPARE(frames.size(), body.isEmpty() ? 0 : 1);
    if (!body.isEmpty()) {
        // Example: "5B" parsed in base 16 gives 0x5B.
        QCOMPARE(int(frames[0].id), member.toInt(nullptr, 16));
        QCOMPARE(frames[0].body, body);
    }
}

void tst_clsConnection::welcomeSetsBotState_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("accountData");
    QTest::addColumn<QString>("botName");
    QTest::addColumn<int>("lineCount");
    // D2XP takes the name with a leading star, and with AccountData on it prints three account
    // lines, making 6 lines in all. WAR3 keeps the name as sent and prints 3 lines.
    QTest::newRow("D2XP stars") << "D2XP" << true << "*Hero" << 6;
    QTest::newRow("WAR3 as sent, no account lines") << "WAR3" << false << "Hero" << 3;
}

void tst_clsConnection::welcomeSetsBotState() {
    QFETCH(QString, product);
    QFETCH(bool, accountData);
    QFETCH(QString, botName);
    QFETCH(int, lineCount);
    settings->cfg.ProductID = product;
    settings->cfg.AccountData = accountData;
    // Stale values, so the test can show that the welcome clears them.
    BotFlags = 5;
    BotPing = 9;
    CurrentChannel = "Old";
    conn->ChatRequested = true;
    // The user name, the statstring and the account name, in that order, as the expected account
    // lines show.
    Receive(0x0A, Text("Hero") + Text("PX3W 1 2") + Text("hero"));
    QCOMPARE(chat->lines.size(), lineCount);
    if (accountData)
        QCOMPARE(chat->Texts().mid(1, 3),
                 (QStringList{"- Current Account: hero", "- Current Stats: PX3W 1 2",
                              "- Current Username: Hero"}));
    // Compared with the fixture clock's tick; init zeroed the global for this case.
    QCOMPARE(LoggedOnTick, clock->TickCount());
    QCOMPARE(BotUniqueName, botName);
    QCOMPARE(BotStatstring, QString("PX3W 1 2"));
    QCOMPARE(BotFlags, 0);
    QCOMPARE(BotPing, 0);
    QVERIFY(CurrentChannel.isEmpty());
    // The news request, then the bot's own account data.
    QCOMPARE(Ids(writer->bncs), (QList<int>{0x46, 0x26}));
    QCOMPARE(chat->Texts().last(), QString("Send Read Account Data"));
    writer->bncs.clear();
    // SendRejoin sends two frames, and the second carries 2 followed by empty text.
    conn->SendRejoin();
    QCOMPARE(Frames(writer->bncs)[1].body, Le32(2) + Text(""));
}

void tst_clsConnection::news_data() {
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<QByteArray>>("entries");
    QTest::addColumn<QStringList>("lines");
    const QString muted =
        "Cdkey is muted, therefore you cannot communicate with other users on Battle.Net.";
    const QString voided = "Cdkey is restricted to The Void and cannot communicate with other "
                           "usrs on Battle.Net.";
    // Each row gives the News setting, the count byte, the entries and the lines expected. "Muted"
    // with a capital letter raises no warning, while "muted and VOIDed" raises both warnings, so
    // the two checks do not treat case alike. Both warnings appear even with news hidden.
    QTest::newRow("none") << true << 0 << QList<QByteArray>{} << QStringList{};
    QTest::newRow("shown") << true << 2 << QList<QByteArray>{"one", "two"}
                           << QStringList{"one", "two"};
    QTest::newRow("capital Muted no warning")
        << false << 1 << QList<QByteArray>{"Muted"} << QStringList{};
    QTest::newRow("both warnings while hidden")
        << false << 1 << QList<QByteArray>{"muted and VOIDed"} << QStringList{muted, voided};
    // A count of 255 with one entry present prints only that entry.
    QTest::newRow("count beyond the entries")
        << true << 255 << QList<QByteArray>{"only"} << QStringList{"only"};
}

void tst_clsConnection::news() {
    QFETCH(bool, show);
    QFETCH(int, count);
    QFETCH(QList<QByteArray>, entries);
    QFETCH(QStringList, lines);
    settings->cfg.News = show;
    // The count byte, then three 32-bit zeros; each entry is a 32-bit value followed by its text.
    QByteArray body = QByteArray(1, char(count)) + Le32(0) + Le32(0) + Le32(0);
    for (const QByteArray& e : entries)
        body += Le32(123) + Text(e);
    Receive(0x46, body);
    QCOMPARE(chat->Texts(), lines);
}

void tst_clsConnection::chatLineEcho() {
    BotPing = 0;
    BotFlags = 0;
    // A line starting with a slash is sent but not echoed; plain text is sent and also echoed
    // once.
    conn->Send0x0E("/who x");
    conn->Send0x0E("hello");
    QCOMPARE(Frames(writer->bncs)[0].body, Text("/who x"));
    QCOMPARE(Frames(writer->bncs)[1].body, Text("hello"));
    QCOMPARE(chat->lines.size(), 1);
    // The prefix is built from BotPing and BotFlags, both zeroed above, which gives "(0, 0) ".
    QCOMPARE(chat->lines[0], (ChatLine{{ColorUserPrefix, "(0, 0) "},
                                       {ColorHighlight, "You said: "},
                                       {ColorInfo, "hello"}}));
}

void tst_clsConnection::decodesChatEvents_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<ChatEvent>("event");
    // The event id, flags and ping, then three values that do not appear in the decoded event; the
    // name and the text follow.
    const QByteArray head = Le32(5) + Le32(0x12) + Le32(250) + Le32(1) + Le32(2) + Le32(3);
    QTest::newRow("talk") << head + Text("Someone") + Text("hi there")
                          << ChatEvent{5, 0x12, 250, "Someone", "hi there"};
    QTest::newRow("negative ping")
        << Le32(1) + Le32(0) + Le32(0xFFFFFFFF) + QByteArray(12, 0) + Text("u") + Text("stat")
        << ChatEvent{1, 0, -1, "u", "stat"};
    // A name with no terminator is still taken, and the missing text decodes as empty.
    QTest::newRow("cut after the name")
        << head + QByteArray("Some") << ChatEvent{5, 0x12, 250, "Some", ""};
    // A single ping byte, 0x07, decodes as 7, and the missing name and text come out empty.
    QTest::newRow("cut in the ping")
        << Le32(2) + Le32(0) + QByteArray("\x07", 1) << ChatEvent{2, 0, 7, "", ""};
}

void tst_clsConnection::decodesChatEvents() {
    QFETCH(QByteArray, body);
    QFETCH(ChatEvent, event);
    // The length field in this header is zero; the decoder reads from the body after Skip(4) and
    // does not depend on it.
    packet->SetData(QByteArray::fromHex("ff0f0000") + body);
    packet->Skip(4);
    QCOMPARE(DecodeChatEvent(*packet), event);
}

void tst_clsConnection::chatEventDispatch_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("handedOn"); // reaches the chat-event entry
    QTest::addColumn<QStringList>("lines");
    // Event 6 is only printed, event 19 is printed and also handed on, and the others are handed
    // on without a line.
    QTest::newRow("1 show user") << 1 << true << QStringList{};
    QTest::newRow("5 talk") << 5 << true << QStringList{};
    QTest::newRow("6 printed") << 6 << false << QStringList{"t"};
    QTest::newRow("8 handed on") << 8 << true << QStringList{};
    QTest::newRow("18 info") << 18 << true << QStringList{};
    QTest::newRow("19 printed, then handed on") << 19 << true << QStringList{"t"};
    QTest::newRow("24 handed on") << 24 << true << QStringList{};
}

void tst_clsConnection::chatEventDispatch() {
    QFETCH(int, id);
    QFETCH(bool, handedOn);
    QFETCH(QStringList, lines);
    QList<ChatEvent> got;
    // The handler is static, so it is cleared after the message; otherwise later cases would call
    // into this case's local list.
    clsConnection::ChatEventHandler = [&got](const ChatEvent& event) { got.append(event); };
    // Without this the events are dropped, as chatEventsWithoutEntryAreDropped shows.
    conn->InChat = true;
    Receive(0x0F, Le32(id) + Le32(16) + Le32(40) + QByteArray(12, 0) + Text("u") + Text("t"));
    clsConnection::ChatEventHandler = {};
    const QList<ChatEvent> expected{ChatEvent{id, 16, 40, "u", "t"}};
    QCOMPARE(got, handedOn ? expected : QList<ChatEvent>{});
    QCOMPARE(chat->Texts(), lines);
    if (!lines.isEmpty())
        QCOMPARE(chat->lines[0][0].color, ColorStatus);
}

void tst_clsConnection::chatEventsWithoutEntryAreDropped() {
    QList<ChatEvent> got;
    clsConnection::ChatEventHandler = [&got](const ChatEvent& event) { got.append(event); };
    // InChat is left at its default here, so neither event reaches the handler, and the notice is
    // printed once for the two of them.
    Receive(0x0F, Le32(5) + Le32(0) + Le32(40) + QByteArray(12, 0) + Text("u") + Text("t"));
    Receive(0x0F, Le32(19) + Le32(0) + Le32(0) + QByteArray(12, 0) + Text("") + Text("t"));
    clsConnection::ChatEventHandler = {};
    QVERIFY(got.isEmpty());
    // Only the notice that the logon did not complete, once.
    QCOMPARE(chat->Texts(), QStringList{"Received an answer out of turn from Battle.Net, the "
                                        "logon did not complete."});
}

void tst_clsConnection::unknownIdsAreIgnored() {
    // Ids the connection does not handle return false and send nothing; 0x00 returns true and is
    // answered with a 0x00 of its own.
    QVERIFY(!conn->Dispatch(0x7B));
    QVERIFY(!conn->Dispatch(0x82));
    QVERIFY(!conn->DispatchBnls(0x10));
    QVERIFY(conn->Dispatch(0x00));
    QCOMPARE(Ids(writer->bncs), QList<int>{0x00});
}

void tst_clsConnection::nullAnswers_data() {
    // k: the keep-alive; r: a 0x00 from the server; a number: that many ms pass.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("sent"); // 0x00 the bot sends in all
    // The bot answers a server 0x00 unless that 0x00 is the answer to its own keep-alive: one
    // answer per keep-alive, arriving within 10000 ms. Example: k, then 10001 ms, then r counts
    // the r as the server's own, so it is answered and the total is 2.
    QTest::newRow("the server's own is answered") << QStringList{"r"} << 1;
    QTest::newRow("the answer to the keep-alive is not") << QStringList{"k", "r"} << 1;
    QTest::newRow("the echo of an answer is not") << QStringList{"r", "r"} << 1;
    QTest::newRow("each keep-alive takes one answer") << QStringList{"k", "r", "r", "r"} << 2;
    QTest::newRow("an answer comes within 10 s") << QStringList{"k", "10000", "r"} << 1;
    QTest::newRow("later, the server's own") << QStringList{"k", "10001", "r"} << 2;
    QTest::newRow("keep-alives every minute, echoed")
        << QStringList{"k", "r", "60000", "k", "r", "60000", "k", "r"} << 3;
}

// Time moves only through clock->Advance, so a step string such as "10000" sets the exact gap
// between messages.
void tst_clsConnection::nullAnswers() {
    QFETCH(QStringList, script);
    QFETCH(int, sent);
    for (const QString& step : script) {
        if (step == "k")
            conn->Send0x00();
        else if (step == "r")
            Receive(0x00, {});
        else
            clock->Advance(step.toLongLong());
    }
    // QList<int>(sent, 0x00) holds sent zeros, one for each 0x00 the bot must have written.
    QCOMPARE(Ids(writer->bncs), QList<int>(sent, 0x00));
}

QTEST_GUILESS_MAIN(tst_clsConnection)
#include "tst_clsConnection.moc"
