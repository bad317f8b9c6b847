// User data: account times and durations as text, the request and write bodies, the replies
// read by the request they answer, and the whole exchange with the fake chat server.
#include "connection/ConnectionDriver.h"
#include "connection/ConnectionGlobals.h"
#include "connection/clsConnection.h"
#include "connection/modFileTime.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"
#include "tests/fakes/FakeBnlsServer.h"
#include "tests/fakes/FakeChatServer.h"
#include "tests/fakes/FakeLogon.h"
#include "tests/fakes/TestAddress.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireBytes.h"

#include <QTest>

using namespace testsupport;

namespace {

// Ends every text with a NUL, so an empty text adds only the terminator and an empty list gives an
// empty array; for example {"a", ""} becomes "a\0\0".
QByteArray Texts(const QList<QByteArray>& texts) {
    QByteArray out;
    for (const QByteArray& text : texts)
        out += text + '\0';
    return out;
}

// These nine keys are sent in this order, and the values in a reply to an own-account request are
// read back in the same order: username first, then the four system fields, then the four profile
// fields.
const QList<QByteArray> OwnKeys{
    "system\\username",    "system\\account created", "system\\last logon",
    "system\\last logoff", "system\\time logged",     "profile\\sex",
    "profile\\age",        "profile\\location",       "profile\\description"};
// Dropping the first five leaves the four profile keys, which is why a profile request carries a
// key count of 4 and its replies hold four values.
const QList<QByteArray> ProfileKeys = OwnKeys.mid(5);

// 2009-01-03 18:15:05, 12:00:00 and 2009-01-04 00:00:59 UTC as the server writes them.
const QByteArray Evening = "29978063 867572352";
const QByteArray Noon = "29978010 3450839040";
const QByteArray Midnight = "29978111 2249142144";

} // namespace

// Drives a connection against a recording writer and a scoped clock, parsing and printing
// user-data replies, building request bodies, and running one full exchange with the fake chat
// server.
class tst_UserData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void accountTimes_data();
    void accountTimes();
    void fileTimeHalves_data();
    void fileTimeHalves();
    void durations_data();
    void durations();
    void requestBodies();
    void replies_data();
    void replies();
    void repliesFollowTheirRequestNumbers();
    void againstTheFakeServer();

private:
    // The body of the one frame written since the last call, checked to have this id.
    QByteArray TakeFrame(quint8 id);
    // Feeds the connection one 0x26 reply whose request number is `number`, with one value per
    // key, as if the server had sent it.
    void Reply(quint32 number, const QList<QByteArray>& values);

    std::unique_ptr<ChatRecorder> chat;
    std::unique_ptr<ScopedClock> clock;
    std::unique_ptr<RecordingWriter> writer;
    // The packet keeps a pointer to the writer, so the writer is created first and destroyed after
    // it.
    std::unique_ptr<clsPacket> packet;
    std::unique_ptr<TestConnectionSettings> settings;
    // Created last in init() and destroyed first in cleanup(), since it refers to the packet and
    // the settings.
    std::unique_ptr<clsConnection> conn;
};

void tst_UserData::initTestCase() {
    // Day names, month names and AM/PM in the expected texts are English, so the default locale is
    // fixed before any row runs.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_UserData::init() {
    chat = std::make_unique<ChatRecorder>();
    clock = std::make_unique<ScopedClock>();
    writer = std::make_unique<RecordingWriter>();
    packet = std::make_unique<clsPacket>(writer.get());
    settings = std::make_unique<TestConnectionSettings>();
    settings->cfg.UserName = "Quorvanel";
    settings->cfg.AccountData = true;
    conn = std::make_unique<clsConnection>(*packet, *settings);
}

void tst_UserData::cleanup() {
    // The editor hook is static and the one set in replies() captures a local list, so it is
    // cleared before the next test can call it.
    clsConnection::FillBotProfileEditor = nullptr;
    conn.reset();
    settings.reset();
    packet.reset();
    writer.reset();
    clock.reset();
    chat.reset();
}

QByteArray tst_UserData::TakeFrame(quint8 id) {
    // QCOMPARE returns from the function it is written in, so it is wrapped in a lambda to be
    // usable in a function that returns a value.
    [&] { QCOMPARE(writer->bncs.size(), 1); }();
    const QByteArray frame = writer->bncs.value(0);
    writer->bncs.clear();
    // Byte 1 of the frame is the message id; a frame shorter than two bytes compares as id 0, so
    // it fails instead of reading out of range.
    [&] { QCOMPARE(quint8(frame.size() > 1 ? frame[1] : 0), id); }();
    return frame.mid(4);
}

void tst_UserData::Reply(quint32 number, const QList<QByteArray>& values) {
    // Body layout: a count of 1, the number of values, the request number, then each value
    // NUL-terminated; three values give a count field of 3.
    const QByteArray body = Le32(1) + Le32(quint32(values.size())) + Le32(number) + Texts(values);
    // The two length bytes are left at zero, and Skip(4) moves past the four-byte header so
    // Dispatch reads from the body.
    packet->SetData(QByteArray("\xFF\x26", 2) + Le32(0).left(2) + body);
    packet->Skip(4);
    QVERIFY(conn->Dispatch(0x26));
}

void tst_UserData::accountTimes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // empty: absent
    QTest::newRow("evening") << QString(Evening) << "Sat, Jan 3, 2009  6:15 PM";
    QTest::newRow("noon is PM") << QString(Noon) << "Sat, Jan 3, 2009  12:00 PM";
    QTest::newRow("midnight is 12 AM") << QString(Midnight) << "Sun, Jan 4, 2009  12:00 AM";
    QTest::newRow("1 PM, minutes in two digits") << "29978019 3796133376"
                                                 << "Sat, Jan 3, 2009  1:05 PM";
    QTest::newRow("leap day, 11 AM") << "31091462 2925173248"
                                     << "Thu, Feb 29, 2024  11:59 AM";
    // Zero in both halves is the earliest time that can be shown.
    QTest::newRow("the start of the file-time count") << "0 0"
                                                      << "Mon, Jan 1, 1601  12:00 AM";
    QTest::newRow("beyond what converts") << "2147483648 0"
                                          << "";
    QTest::newRow("not a number") << "soon"
                                  << "";
    QTest::newRow("low half not a number") << "29978063 x"
                                           << "";
    // A half that does not fit in 32 bits rejects the whole text rather than being cut down.
    QTest::newRow("half beyond 32 bits") << "4294967296 1"
                                         << "";
}

void tst_UserData::accountTimes() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // An absent result becomes an empty string, which the "shown" column uses for absent.
    QCOMPARE(FormatAccountTime(text).value_or(QString()), shown);
}

void tst_UserData::fileTimeHalves_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    // A high half of 1 with an all-ones low half gives 0x1FFFFFFFF, showing the low half is read
    // unsigned and not sign-extended.
    QTest::newRow("low half's top bit kept") << "1 4294967295" << Q_UINT64_C(0x1FFFFFFFF);
    // A single number is taken as the high half, with the low half set to zero.
    QTest::newRow("one number is the high half") << "7" << (Q_UINT64_C(7) << 32);
    QTest::newRow("both halves at the top") << "4294967295 4294967295" << ~Q_UINT64_C(0);
}

void tst_UserData::fileTimeHalves() {
    QFETCH(QString, text);
    QFETCH(quint64, value);
    QCOMPARE(ParseFileTimeText(text), std::optional<quint64>(value));
}

void tst_UserData::durations_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "Unavailable";
    QTest::newRow("under a minute") << 59 << "0 days, 0 hours, 0 minutes.";
    // 50000 s is 13 h (46800 s), and the remaining 3200 s is 53 min, with 20 s dropped.
    QTest::newRow("hours and minutes") << 50000 << "0 days, 13 hours, 53 minutes.";
    QTest::newRow("one day, no singular") << 86400 << "1 days, 0 hours, 0 minutes.";
    // 2147483647 s divides into 24855 days with 11647 s left, which is 3 h and 14 min with 7 s
    // dropped.
    QTest::newRow("largest") << 2147483647 << "24855 days, 3 hours, 14 minutes.";
}

void tst_UserData::durations() {
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(FormatDurationSeconds(seconds), text);
}

void tst_UserData::requestBodies() {
    // Sets the tick count to exactly 0x12345678, because the request number written into the body
    // is taken from it.
    clock->Advance(-clock->TickCount() + 0x12345678);
    // For an own request the name argument is not used: the body carries the configured user name
    // and all nine keys, hence the key count of 9.
    conn->Send0x26(true, "ignored");
    QCOMPARE(TakeFrame(0x26), Le32(1) + Le32(9) + Le32(0x12345678) +
                                  Texts(QList<QByteArray>{"Quorvanel"} + OwnKeys));
    QCOMPARE(chat->Texts(), QStringList{"Send Read Account Data"});

    // The name goes out as one byte per character, so "ë" is the single byte 0xEB; the second
    // request in the same tick gets the previous number plus one.
    conn->Send0x26(false, QString::fromUtf8("Zoë"));
    QCOMPARE(TakeFrame(0x26), Le32(1) + Le32(4) + Le32(0x12345679) + // a number of its own
                                  Texts(QList<QByteArray>{"Zo\xEB"} + ProfileKeys));
    QCOMPARE(chat->lines.size(), 1); // a profile request prints nothing

    // A write body carries no request number: an account count of 1, a key count of 3, the name,
    // the keys and then the values, where an empty description still adds its NUL.
    conn->Send0x27("male", "Here", "");
    QCOMPARE(TakeFrame(0x27), Le32(1) + Le32(3) +
                                  Texts({"Quorvanel", "profile\\sex", "profile\\location",
                                         "profile\\description", "male", "Here", ""}));
    QCOMPARE(chat->lines.size(), 1);
}

void tst_UserData::replies_data() {
    QTest::addColumn<bool>("yours");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("accountData");
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<QList<QByteArray>>("values");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("editor");

    const QStringList profileLines{"Sex: \r\nmale", "Age: \r\n30", "Location: \r\nHere",
                                   "Description: \r\nA bot"};
    const QList<QByteArray> profile{"male", "30", "Here", "A bot"};
    // 90061 s is 1 day, 1 h, 1 min and 1 s; the printed order puts time logged before last logon
    // and logoff, and the returned username is not printed.
    QTest::newRow("own data shown")
        << true << "" << true << false
        << QList<QByteArray>{"quorvanel", Evening, Noon, Midnight, "90061"} + profile
        << QStringList{"Received Read Account Data", "Account Created: Sat, Jan 3, 2009  6:15 PM",
                       "Time Logged: 1 days, 1 hours, 1 minutes.",
                       "Last Logon: Sat, Jan 3, 2009  12:00 PM",
                       "Last Logoff: Sun, Jan 4, 2009  12:00 AM"} +
               profileLines
        << QStringList{};
    QTest::newRow("own data not shown")
        << true << "" << false << false
        << QList<QByteArray>{"quorvanel", Evening, Noon, Midnight, "90061"} + profile
        << QStringList{"Received Read Account Data"} << QStringList{};
    // An unconvertible creation time shows N/A, empty and "0" logon times show "Never logged on",
    // and empty profile fields print just the label.
    QTest::newRow("own data absent or not convertible")
        << true << "" << true << false
        << QList<QByteArray>{"quorvanel", "2147483648 0", "", "0", "60", "", "", "", ""}
        << QStringList{"Received Read Account Data",
                       "Account Created: N/A",
                       "Time Logged: N/A",
                       "Last Logon: Never logged on",
                       "Last Logoff: Never logged on",
                       "Sex: ",
                       "Age: ",
                       "Location: ",
                       "Description: "}
        << QStringList{};
    // 3599.6 is rounded to 3600 s before it is formatted, which is exactly one hour.
    QTest::newRow("time logged rounded, then not a count")
        << true << "" << true << false << QList<QByteArray>{"q", "", "", "", "3599.6"}
        << QStringList{"Received Read Account Data",
                       "Account Created: N/A",
                       "Time Logged: 0 days, 1 hours, 0 minutes.",
                       "Last Logon: Never logged on",
                       "Last Logoff: Never logged on",
                       "Sex: ",
                       "Age: ",
                       "Location: ",
                       "Description: "}
        << QStringList{};
    // A reply with only two values leaves the missing fields absent, and "-5 days" as a creation
    // time shows N/A.
    QTest::newRow("short reply reads as absent")
        << true << "" << true << false << QList<QByteArray>{"q", "-5 days"}
        << QStringList{"Received Read Account Data",
                       "Account Created: N/A",
                       "Time Logged: N/A",
                       "Last Logon: Never logged on",
                       "Last Logoff: Never logged on",
                       "Sex: ",
                       "Age: ",
                       "Location: ",
                       "Description: "}
        << QStringList{};
    // Another user's name gets a "Profile for:" heading and no account lines, and the open editor
    // is not filled.
    QTest::newRow("another user's profile")
        << false << "Other" << false << true << QList<QByteArray>{"f", "", "There", ""}
        << QStringList{"Profile for: Other", "Sex: \r\nf", "Age: ", "Location: \r\nThere",
                       "Description: "}
        << QStringList{};
    // When the name matches the configured one exactly and the editor hook is set, sex, location
    // and description go to the editor (age is left out) and nothing is printed.
    QTest::newRow("own profile while the editor is open")
        << false << "Quorvanel" << true << true << profile << QStringList{}
        << QStringList{"male", "Here", "A bot"};
    // The name must match case for case, so a different case is printed like any other user.
    QTest::newRow("own name in another case is printed")
        << false << "quorvanel" << true << true << profile
        << QStringList{"Profile for: quorvanel"} + profileLines << QStringList{};
    QTest::newRow("own profile before the editor opened")
        << false << "Quorvanel" << true << false << profile
        << QStringList{"Profile for: Quorvanel"} + profileLines << QStringList{};
}

void tst_UserData::replies() {
    QFETCH(bool, yours);
    QFETCH(QString, user);
    QFETCH(bool, accountData);
    QFETCH(bool, editorOpen);
    QFETCH(QList<QByteArray>, values);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, editor);
    // Controls whether the own-account reply prints the account and profile lines or only its
    // first line.
    settings->cfg.AccountData = accountData;
    QStringList filled;
    if (editorOpen)
        clsConnection::FillBotProfileEditor = [&](const QString& sex, const QString& location,
                                                  const QString& description) {
            filled = {sex, location, description};
        };
    conn->Send0x26(yours, user);
    // The clock is not advanced after sending, so the current tick count is the number the request
    // was given.
    const quint32 number = quint32(clock->TickCount());
    // Drops the line printed on sending, so only the lines from the reply are compared.
    chat->Clear();
    Reply(number, values);
    QCOMPARE(chat->Texts(), lines);
    QCOMPARE(filled, editor);
    // Each printed line is expected to be a single coloured segment.
    for (const ChatLine& line : chat->lines)
        QCOMPARE(line.size(), 1);
    if (!lines.isEmpty()) {
        const bool profileHeading = lines[0].startsWith("Profile for: ");
        // A profile reply starts in the highlight colour and an account reply in the status
        // colour; a one-line reply ends in status, while longer ones end in the info colour.
        QCOMPARE(chat->lines[0][0].color, profileHeading ? ColorHighlight : ColorStatus);
        QCOMPARE(chat->lines.last()[0].color, lines.size() == 1 ? ColorStatus : ColorInfo);
    }
}

void tst_UserData::repliesFollowTheirRequestNumbers() {
    // Both asked in the same tick, answered in the other order.
    conn->Send0x26(true, QString());
    // Sent in the same tick as the own request, this one gets the own number plus one.
    conn->Send0x26(false, "Other");
    const quint32 own = quint32(clock->TickCount());
    chat->Clear();
    Reply(own + 1, {"f", "", "", ""});
    Reply(own, {"quorvanel", "", "", "", "", "", "", "", ""});
    // The profile answered first prints its five lines (heading and four fields) first, and the
    // own-account lines start at index 5.
    QCOMPARE(chat->Texts().mid(0, 2), (QStringList{"Profile for: Other", "Sex: \r\nf"}));
    QCOMPARE(chat->Texts().value(5), QString("Received Read Account Data"));
    QCOMPARE(chat->lines.size(), 5 + 9);

    // A reply to no request, or a second reply to an answered one, prints nothing.
    chat->Clear();
    // The own request has already been answered and 0xDEADBEEF was never issued, so neither reply
    // prints anything.
    Reply(own, {"quorvanel", "", "", "", "", "", "", "", ""});
    Reply(0xDEADBEEF, {"f", "", "", ""});
    QVERIFY(chat->lines.isEmpty());
}

void tst_UserData::againstTheFakeServer() {
    using namespace fakes;
    FakeChatServer server;
    FakeBnlsServer bnls;
    const QString address = TestAddress(1);
    // Both fake servers must be listening at the address before the driver connects.
    QVERIFY(ListenForLogon(server, bnls, address));
    AcceptTestAccount(server);
    // Only these fields hold data on the server; every other key is answered empty.
    server.SetUserData("Quorvanel", "system\\account created", Evening);
    server.SetUserData("Quorvanel", "system\\time logged", "3600");
    server.SetUserData("Quorvanel", "profile\\location", "Home");
    server.SetUserData("Other", "profile\\sex", "f");
    TestConnectionSettings logon;
    LogonSettings& cfg = logon.cfg;
    SetTestLogon(cfg, address);
    cfg.Verbyte = 0x1C;
    cfg.Channel = "Home";
    cfg.AccountData = true;
    ConnectionDriver driver(logon);
    driver.Connect();
    // "Description: " is the last own-account line when the description is empty, so its arrival
    // means the whole reply has printed.
    QTRY_VERIFY_WITH_TIMEOUT(chat->Texts().contains("Description: "), 5000);
    const QStringList texts = chat->Texts();
    const qsizetype from = texts.indexOf("Received Read Account Data");
    // Logon output comes before the reply, so its first line cannot be at index 0.
    QVERIFY(from > 0);
    QCOMPARE(texts.mid(from + 1, 6),
             (QStringList{"Account Created: Sat, Jan 3, 2009  6:15 PM",
                          "Time Logged: 0 days, 1 hours, 0 minutes.", "Last Logon: Never logged on",
                          "Last Logoff: Never logged on", "Sex: ", "Age: "}));
    // A non-empty value follows its label after a CRLF, unlike the empty fields above it.
    QCOMPARE(texts.value(from + 7), QString("Location: \r\nHome"));

    // Two profiles asked before either answer arrives each print their own lines.
    chat->Clear();
    // Both profile requests are sent before either answer, so each reply is matched to its request
    // by number and not by arrival order.
    Connection->Send0x26(false, "Other");
    Connection->Send0x26(false, "Nobody");
    Connection->Send0x27("m", "Away", "Bot");
    QTRY_VERIFY_WITH_TIMEOUT(chat->Texts().contains("Profile for: Nobody"), 5000);
    // "Nobody" has no stored data, so every one of its fields prints only its label.
    QCOMPARE(chat->Texts().mid(0, 2), (QStringList{"Profile for: Other", "Sex: \r\nf"}));
    QCOMPARE(chat->Texts().mid(5, 2), (QStringList{"Profile for: Nobody", "Sex: "}));
    // The write goes out asynchronously, so the test waits until the server has received a 0x27
    // before checking its body.
    QTRY_VERIFY(server.ReceivedIds().contains(0x27));
    QCOMPARE(server.LastReceived(0x27).body,
             Le32(1) + Le32(3) +
                 Texts({"Quorvanel", "profile\\sex", "profile\\location", "profile\\description",
                        "m", "Away", "Bot"}));
    driver.Disconnect();
}

QTEST_MAIN(tst_UserData)
#include "tst_UserData.moc"
