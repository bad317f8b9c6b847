// The clan messages one at a time: the bot's requests with their rank checks and bodies, the
// server's replies and notices with their lines, the clan state they change and the hooks they
// hand over to.
#include "connection/ClanEvents.h"
#include "connection/clsConnection.h"
#include "core/BotState.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WireBytes.h"

#include <QMap>
#include <QTest>

using testsupport::ChatRecorder;
using testsupport::ScopedClock;

namespace {

using testsupport::Text;

// The cookie of every request: the tick of the test's clock.
const QByteArray kCookie = QByteArray::fromHex("40420f00"); // 1000000

// One byte holding the low eight bits of value, used for result codes, counts and ranks; Byte(2)
// gives "\x02".
QByteArray Byte(int value) {
    return QByteArray(1, char(value));
}

// Each frame written as its id byte followed by its body.
QList<QByteArray> Frames(const QList<QByteArray>& writes) {
    // Keeps byte 1 and everything from byte 4 on, dropping bytes 0, 2 and 3. With the header
    // Receive builds (0xFF, id, length low, length high) that leaves the id byte plus the body.
    // For a disband write of FF 73 08 00 and the cookie, this gives 73 and the cookie.
    QList<QByteArray> frames;
    for (const QByteArray& w : writes)
        frames.append(w.mid(1, 1) + w.mid(4));
    return frames;
}

// Any colour outside these five comes out as "?", so an unexpected colour shows up in a failed
// comparison instead of matching by chance.
QString ColourLetter(ChatColor color) {
    static const QMap<ChatColor, QString> letters{{ColorError, "E"},
                                                  {ColorNotice, "N"},
                                                  {ColorStatus, "S"},
                                                  {ColorHighlight, "H"},
                                                  {ColorInfo, "I"}};
    return letters.value(color, "?");
}

// Each line as its colour's letter, a space and its text.
QStringList Lines(const ChatRecorder& chat) {
    // A line's colour is taken from its first segment only. On an empty line value(0) returns a
    // default segment, so it never indexes out of range.
    QStringList lines;
    for (const ChatLine& line : chat.lines) {
        QString text;
        for (const ChatSegment& segment : line)
            text += segment.text;
        lines << ColourLetter(line.value(0).color) + " " + text;
    }
    return lines;
}

// One list or counter per clan hook, filled by the lambdas installed in init. Empty is true only
// while no hook has fired, which the silence checks rely on.
struct HookRecord {
    QList<QList<ClanMember>> memberLists;
    QStringList removed;
    QList<ClanMember> statuses;
    int removedFromClan = 0;
    QList<ClanCreatorReply> availability, invitationsAnswered;
    QList<ClanInvitation> invitations;
    bool Empty() const {
        return memberLists.isEmpty() && removed.isEmpty() && statuses.isEmpty() &&
               removedFromClan == 0 && availability.isEmpty() && invitationsAnswered.isEmpty() &&
               invitations.isEmpty();
    }
};

} // namespace

// Registers these optional types so addColumn and QFETCH can carry them through the data tables.
// Without it the tables that use them would not compile.
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::optional<ClanCreatorReply>)

class tst_ClanMessages : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before, and cleanup after, each test function, and does so for every row
    // of a data-driven test. Each row therefore starts from fresh objects and the same clan state.
    void init();
    void cleanup();
    // Each *_data slot fills the table that the test of the same name reads with QFETCH, one
    // newRow per case.
    void encodesTags_data();
    void encodesTags();
    void decodesTags_data();
    void decodesTags();
    void requestBodies_data();
    void requestBodies();
    void rankChecks_data();
    void rankChecks();
    void requestsThatAreNotSentPrintNothing();
    void messageOfTheDayTooLongForItsFrameIsRefused();
    void replyResults_data();
    void replyResults();
    void creatorReplies_data();
    void creatorReplies();
    void invitations_data();
    void invitations();
    void clanInformationSetsTagAndRankAndAsks_data();
    void clanInformationSetsTagAndRankAndAsks();
    void messageOfTheDay();
    void memberList_data();
    void memberList();
    void memberNotices();
    void rankChangeNotice();
    void removalNotice_data();
    void removalNotice();
    void shortBodiesAreIgnored_data();
    void shortBodiesAreIgnored();

private:
    // Feeds one framed server message to the connection, as the socket would.
    void Receive(quint8 id, const QByteArray& body);
    // Calls one send method, chosen by a short phrase so that data rows can name requests as
    // strings.
    void Request(const QString& request);
    // Writes the shared clan globals that the code under test reads for its rank checks.
    void SetClan(const QString& tag, int rank);

    // Raw pointers created in init and deleted in cleanup. A failed test still reaches cleanup, so
    // nothing leaks between rows.
    ChatRecorder* chat = nullptr;
    ScopedClock* clock = nullptr;
    RecordingWriter* writer = nullptr;
    clsPacket* packet = nullptr;
    TestConnectionSettings* settings = nullptr;
    clsConnection* conn = nullptr;
    HookRecord hooks;
};

// The order matters. The writer is made before the packet that takes its pointer, and the packet
// and settings before the connection that holds references to both.
void tst_ClanMessages::init() {
    chat = new ChatRecorder;
    clock = new ScopedClock;
    writer = new RecordingWriter;
    packet = new clsPacket(writer);
    settings = new TestConnectionSettings;
    // UserName is what a leave request sends as its body, as the "0x78 leave" row expects.
    settings->cfg.ProductID = "WAR3";
    settings->cfg.UserName = "Quorvanel";
    conn = new clsConnection(*packet, *settings);
    // Tag "AB" with rank 4 passes every rank check, so requestBodies reaches the send. The clan
    // name and MOTD set below are the values the tests compare against to see what a message
    // changed.
    SetClan("AB", 4);
    ClanMotd = "Old news";
    BotClanName = "Alphabet";
    // The test object lives across all functions and rows, so the record must be cleared here or
    // earlier hooks would leak into later checks.
    hooks = {};
    // The handlers are a shared global table. Each lambda captures this and appends to hooks,
    // which is how a test sees what the code handed over.
    ClanEventHandlers& h = ClanEventHooks();
    h.MemberList = [this](const QList<ClanMember>& m) { hooks.memberLists.append(m); };
    h.MemberRemoved = [this](const QString& name) { hooks.removed.append(name); };
    h.MemberStatus = [this](const ClanMember& m) { hooks.statuses.append(m); };
    h.RemovedFromClan = [this] { ++hooks.removedFromClan; };
    h.AvailabilityChecked = [this](const ClanCreatorReply& r) { hooks.availability.append(r); };
    h.InvitationsAnswered = [this](const ClanCreatorReply& r) {
        hooks.invitationsAnswered.append(r);
    };
    h.Invited = [this](const ClanInvitation& i) { hooks.invitations.append(i); };
}

// The global hooks are reset first so that no handler still captures this object. The deletes then
// run in reverse of creation: the connection goes before the settings and packet it refers to, and
// the packet before its writer.
void tst_ClanMessages::cleanup() {
    ClanEventHooks() = {};
    SetClan({}, 0);
    ClanMotd.clear();
    BotClanName.clear();
    delete conn;
    delete settings;
    delete packet;
    delete writer;
    delete clock;
    delete chat;
}

// Writes the globals directly; no message is involved.
void tst_ClanMessages::SetClan(const QString& tag, int rank) {
    BotClanTag = tag;
    BotClanRank = rank;
}

// The length counts the four header bytes. A body of the cookie plus one result byte is 5 bytes,
// so the length is 9 and is written as 09 00, low byte first.
void tst_ClanMessages::Receive(quint8 id, const QByteArray& body) {
    const int length = int(body.size()) + 4;
    packet->SetData(QByteArray(1, char(0xFF)) + char(id) + char(length & 0xFF) + char(length >> 8) +
                    body);
    // Moves past the header so the handler starts reading at the body. The QVERIFY then requires
    // Dispatch to claim each id as handled.
    packet->Skip(4);
    QVERIFY(conn->Dispatch(id));
}

// The table is built once and shared by every row. An unknown phrase fails with that phrase as the
// message instead of calling nothing.
void tst_ClanMessages::Request(const QString& request) {
    static const QMap<QString, std::function<void(clsConnection&)>> requests{
        {"disband", [](clsConnection& c) { c.Send0x73(); }},
        {"chieftain Bob", [](clsConnection& c) { c.Send0x74("Bob"); }},
        {"invite Carol", [](clsConnection& c) { c.Send0x77("Carol"); }},
        {"remove Dave", [](clsConnection& c) { c.Send0x78("Dave"); }},
        {"leave", [](clsConnection& c) { c.Send0x78_Leave(); }},
        {"grunt Eve", [](clsConnection& c) { c.Send0x7A("Eve", 2); }},
        {"shaman Eve", [](clsConnection& c) { c.Send0x7A("Eve", 3); }},
        {"motd empty", [](clsConnection& c) { c.Send0x7B(""); }},
        {"motd", [](clsConnection& c) { c.Send0x7C(); }},
        {"members", [](clsConnection& c) { c.Send0x7D(); }},
        {"check AB", [](clsConnection& c) { c.Send0x70("AB"); }},
        {"check ABCDE", [](clsConnection& c) { c.Send0x70("ABCDE"); }},
        {"create",
         [](clsConnection& c) {
             // Two names, so the expected body carries a count byte of 2 followed by each name.
             c.Send0x71("Alphabet", "ABC", {"x", "y"});
         }},
        {"create ABCDE", [](clsConnection& c) { c.Send0x71("Alphabet", "ABCDE", {"x"}); }},
        {"accept creation", [](clsConnection& c) { c.Send0x72("AB", "Inv", true); }},
        {"decline creation", [](clsConnection& c) { c.Send0x72("AB", "Inv", false); }},
        {"accept clan", [](clsConnection& c) { c.Send0x79("ABCD", "Inv", true); }},
        {"decline clan", [](clsConnection& c) { c.Send0x79("ABCD", "Inv", false); }},
    };
    QVERIFY2(requests.contains(request), qPrintable(request));
    requests[request](*conn);
}

// A field is always four bytes: the tag reversed, then padded at the end with NULs, so "AB"
// becomes "BA\0\0". A five-character tag gives no field at all.
void tst_ClanMessages::encodesTags_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<std::optional<QByteArray>>("field");
    QTest::newRow("two") << "AB" << std::optional<QByteArray>(QByteArray("BA\0\0", 4));
    QTest::newRow("three") << "ABC" << std::optional<QByteArray>(QByteArray("CBA\0", 4));
    QTest::newRow("four") << "ABCD" << std::optional<QByteArray>("DCBA");
    QTest::newRow("five refused") << "ABCDE" << std::optional<QByteArray>();
}

// Every field that is produced must also decode back to the original tag.
void tst_ClanMessages::encodesTags() {
    QFETCH(QString, tag);
    QFETCH(std::optional<QByteArray>, field);
    QCOMPARE(EncodeClanTag(tag), field);
    if (field)
        QCOMPARE(DecodeClanTag(*field), tag);
}

// NULs are dropped wherever they sit, and \r and \n each read as a blank. For the last row,
// "\rB\nA" reversed is "A\nB\r", which reads as "A B ".
void tst_ClanMessages::decodesTags_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("tag");
    QTest::newRow("padded at the end") << QByteArray("BA\0\0", 4) << "AB";
    QTest::newRow("NULs anywhere") << QByteArray("\0B\0A", 4) << "AB";
    QTest::newRow("full") << QByteArray("4321") << "1234";
    QTest::newRow("all NUL") << QByteArray(4, '\0') << "";
    QTest::newRow("line breaks read as blanks") << QByteArray("\rB\nA") << "A B ";
}

void tst_ClanMessages::decodesTags() {
    QFETCH(QByteArray, field);
    QFETCH(QString, tag);
    QCOMPARE(DecodeClanTag(field), tag);
}

// Each expected frame is the id byte, the four-byte cookie, then the body. frame returns a
// one-item list so a row that sends two frames can join two lists.
void tst_ClanMessages::requestBodies_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QStringList>("lines");
    const auto frame = [](int id, const QByteArray& rest) {
        return QList<QByteArray>{Byte(id) + kCookie + rest};
    };
    QTest::newRow("0x73") << "disband" << frame(0x73, {})
                          << QStringList{"E Clan has been disbanded, this cannot be undone!!"};
    QTest::newRow("0x74") << "chieftain Bob" << frame(0x74, Text("Bob"))
                          << QStringList{"N [BNET] Attempting to change the Cheiftain of the clan "
                                         "to Bob.."};
    QTest::newRow("0x77") << "invite Carol" << frame(0x77, Text("Carol"))
                          << QStringList{"N [BNET] Attempting to invite Carol to the clan."};
    QTest::newRow("0x78") << "remove Dave" << frame(0x78, Text("Dave"))
                          << QStringList{"N [BNET] Attempting to remove Dave from the clan."};
    QTest::newRow("0x78 leave") << "leave" << frame(0x78, Text("Quorvanel"))
                                << QStringList{"N Attempting to leave the Clan..."};
    QTest::newRow("0x7A") << "grunt Eve" << frame(0x7A, Text("Eve") + Byte(2))
                          << QStringList{"N [BNET] Sent request to change Eve's rank to Grunt."};
    // Setting the MOTD, even to empty text, is followed by a 0x7C request for it, so two frames
    // and two lines are expected.
    QTest::newRow("0x7B empty, then 0x7C")
        << "motd empty" << frame(0x7B, Text("")) + frame(0x7C, {})
        << QStringList{"S Sent Request to Change Clan MOTD", "S Sent Request for Clan MOTD"};
    QTest::newRow("0x7C") << "motd" << frame(0x7C, {})
                          << QStringList{"S Sent Request for Clan MOTD"};
    QTest::newRow("0x7D") << "members" << frame(0x7D, {})
                          << QStringList{"S Sent Request for Clan Member List"};
    // The availability check, creation and invitation answers print nothing. A tag of five
    // characters sends nothing and prints one error line.
    QTest::newRow("0x70") << "check AB" << frame(0x70, QByteArray("BA\0\0", 4)) << QStringList{};
    QTest::newRow("0x70 tag too long")
        << "check ABCDE" << QList<QByteArray>{}
        << QStringList{"E [BNET] A clan tag has at most 4 characters."};
    QTest::newRow("0x71") << "create"
                          << frame(0x71, Text("Alphabet") + QByteArray("CBA\0", 4) + Byte(2) +
                                             Text("x") + Text("y"))
                          << QStringList{};
    QTest::newRow("0x71 tag too long")
        << "create ABCDE" << QList<QByteArray>{}
        << QStringList{"E [BNET] A clan tag has at most 4 characters."};
    // The answer byte differs by message: 0x72 sends 6 to accept and 5 to decline, while 0x79
    // sends 6 to accept and 4 to decline.
    QTest::newRow("0x72 accept") << "accept creation"
                                 << frame(0x72, QByteArray("BA\0\0", 4) + Text("Inv") + Byte(6))
                                 << QStringList{};
    QTest::newRow("0x72 decline") << "decline creation"
                                  << frame(0x72, QByteArray("BA\0\0", 4) + Text("Inv") + Byte(5))
                                  << QStringList{};
    QTest::newRow("0x79 accept") << "accept clan" << frame(0x79, "DCBA" + Text("Inv") + Byte(6))
                                 << QStringList{};
    QTest::newRow("0x79 decline") << "decline clan" << frame(0x79, "DCBA" + Text("Inv") + Byte(4))
                                  << QStringList{};
}

// Along with the frames and lines, the shared packet must hold no leftover body after a send, so
// the next message built on it starts empty.
void tst_ClanMessages::requestBodies() {
    QFETCH(QString, request);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QStringList, lines);
    Request(request);
    QCOMPARE(Frames(writer->bncs), frames);
    QCOMPARE(Lines(*chat), lines);
    QVERIFY(packet->Body().isEmpty());
}

// An empty refusal means the request must go out. The first row shows that a missing tag refuses
// the request even at rank 4. Rank changes need rank 3 or more, and changing a Shaman's rank needs
// rank 4.
void tst_ClanMessages::rankChecks_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("refusal"); // empty: sent
    const QString notMember = "[BNET] You are not a member of a clan.";
    const QString notChief = "[BNET] You must be a Chieftain to change the Chieftain of the clan.";
    const QString noInvite = "[BNET] Only Chieftain's and Shaman's can invite users to the clan.";
    const QString noRemove = "[BNET] Only Chieftain's and Shaman's can remove another member.";
    const QString noRank = "[BNET] Only Chieftain's and Shaman's can change another members' rank.";
    const QString noShaman = "[BNET] Only Chieftain's can change a Shaman's rank.";
    QTest::newRow("chieftain, no tag, rank 4") << "chieftain Bob"
                                               << "" << 4 << notMember;
    QTest::newRow("chieftain as Shaman") << "chieftain Bob"
                                         << "AB" << 3 << notChief;
    QTest::newRow("chieftain as Chieftain") << "chieftain Bob"
                                            << "AB" << 4 << "";
    QTest::newRow("invite as Grunt") << "invite Carol"
                                     << "AB" << 2 << noInvite;
    QTest::newRow("invite as Shaman") << "invite Carol"
                                      << "AB" << 3 << "";
    QTest::newRow("remove as Grunt") << "remove Dave"
                                     << "AB" << 2 << noRemove;
    QTest::newRow("remove as Shaman") << "remove Dave"
                                      << "AB" << 3 << "";
    QTest::newRow("Grunt rank as New Peon") << "grunt Eve"
                                            << "AB" << 0 << noRank;
    QTest::newRow("Grunt rank as Grunt") << "grunt Eve"
                                         << "AB" << 2 << noRank;
    QTest::newRow("Grunt rank as Shaman") << "grunt Eve"
                                          << "AB" << 3 << "";
    QTest::newRow("Grunt rank as Chieftain") << "grunt Eve"
                                             << "AB" << 4 << "";
    QTest::newRow("Shaman rank as Shaman") << "shaman Eve"
                                           << "AB" << 3 << noShaman;
    QTest::newRow("Shaman rank as Chieftain") << "shaman Eve"
                                              << "AB" << 4 << "";
}

// A permitted request must write exactly one frame. A refused one writes none and prints only its
// refusal, in the error colour.
void tst_ClanMessages::rankChecks() {
    QFETCH(QString, request);
    QFETCH(QString, tag);
    QFETCH(int, rank);
    QFETCH(QString, refusal);
    SetClan(tag, rank);
    Request(request);
    QCOMPARE(writer->bncs.size(), refusal.isEmpty() ? 1 : 0);
    if (!refusal.isEmpty())
        QCOMPARE(Lines(*chat), QStringList{"E " + refusal});
}

// With the chat socket shown as disconnected, none of these nine requests writes or prints, even
// though rank 4 passes their checks.
void tst_ClanMessages::requestsThatAreNotSentPrintNothing() {
    writer->bncsConnected = false;
    for (const QString& request : {"disband", "chieftain Bob", "invite Carol", "remove Dave",
                                   "leave", "grunt Eve", "motd empty", "motd", "members"})
        Request(request);
    QVERIFY(writer->bncs.isEmpty());
    QCOMPARE(Lines(*chat), QStringList{});
}

// The header has two length bytes, so a 70000-character body cannot be framed. Nothing is written,
// one error line is printed, and the packet body is left empty.
void tst_ClanMessages::messageOfTheDayTooLongForItsFrameIsRefused() {
    conn->Send0x7B(QString(70000, 'm'));
    QVERIFY(writer->bncs.isEmpty());
    QCOMPARE(chat->lines.size(), 1);
    QCOMPARE(chat->lines[0][0].color, ColorError);
    QVERIFY(packet->Body().isEmpty());
}

// An empty line means that result code is silent. Only a successful disband (0x73 with result 0)
// is expected to clear the tag and rank. The body is the cookie followed by the result byte.
void tst_ClanMessages::replyResults_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("leavesClan");
    const auto row = [](const char* name, int id, int result, const QString& line,
                        bool leaves = false) {
        QTest::newRow(name) << id << result << (line.isEmpty() ? QStringList{} : QStringList{line})
                            << leaves;
    };
    row("0x73 0", 0x73, 0, "H [BNET] Successfully disbanded the clan!", true);
    row("0x73 2", 0x73, 2, "E [BNET] Cannot disband the clan, it is not a week old yet!");
    row("0x73 7", 0x73, 7, "E [BNET] You are not authorized to disband the clan!");
    row("0x73 1", 0x73, 1, "");
    // Results 1 and 200 print the same failure line.
    row("0x74 0", 0x74, 0, "H [BNET] Successfully changed the clan's chieftain!");
    row("0x74 1", 0x74, 1, "E [BNET] Failed to change the clan's chieftain.");
    row("0x74 200", 0x74, 200, "E [BNET] Failed to change the clan's chieftain.");
    row("0x77 0", 0x77, 0, "H [BNET] Invitation accepted!");
    row("0x77 4", 0x77, 4, "E [BNET] Invitation declined!");
    row("0x77 5", 0x77, 5, "E [BNET] Failed to invite user!");
    row("0x77 9", 0x77, 9, "E [BNET] Clan is full, cannot invite any more users!");
    row("0x77 7", 0x77, 7, "");
    row("0x78 0", 0x78, 0, "E Successfully removed member from the Clan!");
    row("0x78 7", 0x78, 7, "");
    row("0x7A 0", 0x7A, 0, "H [BNET] Successfully changed members rank.");
    row("0x7A 1", 0x7A, 1, "E [BNET] Failed to change members rank.");
    row("0x7A 2", 0x7A, 2, "E [BNET] Cannot change members rank.");
    row("0x7A 7", 0x7A, 7, "E [BNET] Only Cheiftain's and Shaman's can change a members rank.");
    row("0x7A 8", 0x7A, 8,
        "E [BNET] Not allowed to change members rank, they are either a Cheiftain or have been "
        "in the clan for less than a week. This may also occur when there are too many shamans.");
    row("0x7A 4", 0x7A, 4, "");
}

// Besides the printed lines, a reply must leave the MOTD alone and fire no hook. Only the disband
// row clears the tag and rank.
void tst_ClanMessages::replyResults() {
    QFETCH(int, id);
    QFETCH(int, result);
    QFETCH(QStringList, lines);
    QFETCH(bool, leavesClan);
    Receive(quint8(id), kCookie + Byte(result));
    QCOMPARE(Lines(*chat), lines);
    QCOMPARE(BotClanTag, leavesClan ? "" : "AB");
    QCOMPARE(BotClanRank, leavesClan ? 0 : 4);
    QCOMPARE(ClanMotd, "Old news"); // a disband leaves the rest of the clan state
    QVERIFY(hooks.Empty());
}

// A 0x70 success carries a count and that many names. When the list is cut short, only the names
// fully read are kept, so "Be" is dropped. A 0x71 failure keeps only the first name. Codes missing
// from the tables (0x70 2, 0x71 1) must not call the hook.
void tst_ClanMessages::creatorReplies_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<std::optional<ClanCreatorReply>>("reply");
    using Reply = std::optional<ClanCreatorReply>;
    const QString step2 = "Continue on to Step2!";
    QTest::newRow("0x70 0") << 0x70 << kCookie + Byte(0) + Byte(2) + Text("Ann") + Text("Ben")
                            << Reply({true, step2, {"Ann", "Ben"}});
    QTest::newRow("0x70 0, list cut short")
        << 0x70 << kCookie + Byte(0) + Byte(3) + Text("Ann") + "Be"
        << Reply({true, step2, {"Ann"}});
    QTest::newRow("0x70 1") << 0x70 << kCookie + Byte(1)
                            << Reply({false, "Clan channel is already taken!", {}});
    QTest::newRow("0x70 8") << 0x70 << kCookie + Byte(8)
                            << Reply({false, "This cdkey is clanned!", {}});
    QTest::newRow("0x70 10") << 0x70 << kCookie + Byte(10)
                             << Reply({false, "Invalid clan tag specified!", {}});
    QTest::newRow("0x70 2") << 0x70 << kCookie + Byte(2) << Reply();
    QTest::newRow("0x71 0") << 0x71 << kCookie + Byte(0)
                            << Reply({true, "Success, everyone accepted invitation!", {}});
    QTest::newRow("0x71 4, first name only")
        << 0x71 << kCookie + Byte(4) + Text("Ann") + Text("Ben")
        << Reply({false, "Failed, not everyone accepted the invitation!", {"Ann"}});
    QTest::newRow("0x71 5") << 0x71 << kCookie + Byte(5) + Text("Ben")
                            << Reply({false,
                                      "Not available, not in channel or already in a clan!",
                                      {"Ben"}});
    QTest::newRow("0x71 1") << 0x71 << kCookie + Byte(1) << Reply();
}

// 0x70 answers go to the availability hook and 0x71 answers to the invitations-answered hook.
// Neither one prints.
void tst_ClanMessages::creatorReplies() {
    QFETCH(int, id);
    QFETCH(QByteArray, body);
    QFETCH(std::optional<ClanCreatorReply>, reply);
    Receive(quint8(id), body);
    const QList<ClanCreatorReply> expected = reply ? QList{*reply} : QList<ClanCreatorReply>{};
    QCOMPARE(id == 0x70 ? hooks.availability : hooks.invitationsAnswered, expected);
    QCOMPARE(Lines(*chat), QStringList{});
}

// 0x72 gives invite type 1 and 0x79 gives type 2. The tag is decoded like DecodeClanTag, so
// "V\nQ\r" reads as " Q V".
void tst_ClanMessages::invitations_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("inviteType");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("tag");
    QTest::newRow("0x72 creation") << 0x72 << 1 << QByteArray("VQ\0\0", 4) << "QV";
    QTest::newRow("0x79 existing clan") << 0x79 << 2 << QByteArray("VQ\0\0", 4) << "QV";
    QTest::newRow("0x79, line breaks in the tag") << 0x79 << 2 << QByteArray("V\nQ\r") << " Q V";
}

// After the tag come the clan name and the inviter, and the trailing bytes must be ignored. The
// same body is received twice to show that each copy fires the hook, with no merging of repeats.
void tst_ClanMessages::invitations() {
    QFETCH(int, id);
    QFETCH(int, inviteType);
    QFETCH(QByteArray, field);
    QFETCH(QString, tag);
    const QByteArray body =
        kCookie + field + Text("Quorvanel Fans") + Text("Bob") + "rest not read";
    Receive(quint8(id), body);
    Receive(quint8(id), body);
    const ClanInvitation invitation{inviteType, tag, "Quorvanel Fans", "Bob"};
    QCOMPARE(hooks.invitations, (QList{invitation, invitation}));
}

// The body is one leading byte, the tag field, then the rank byte. Ranks 0, 3 and 4 print as New
// Peon, Shaman and Chieftain.
void tst_ClanMessages::clanInformationSetsTagAndRankAndAsks_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("line");
    QTest::newRow("two characters, Shaman")
        << QByteArray("BA\0\0", 4) << 3 << "I You are the Shaman of Clan AB";
    QTest::newRow("three characters, New Peon")
        << QByteArray("ZYX\0", 4) << 0 << "I You are the New Peon of Clan XYZ";
    QTest::newRow("four characters, Chieftain")
        << QByteArray("4321") << 4 << "I You are the Chieftain of Clan 1234";
    QTest::newRow("line breaks in the tag, Chieftain")
        << QByteArray("B\nA\0", 4) << 4 << "I You are the Chieftain of Clan A B";
}

// Starts outside a clan. Besides setting the rank and printing the lines, the message must send a
// MOTD request and then a member-list request, each made of just the cookie.
void tst_ClanMessages::clanInformationSetsTagAndRankAndAsks() {
    QFETCH(QByteArray, field);
    QFETCH(int, rank);
    QFETCH(QString, line);
    SetClan({}, 0);
    Receive(0x75, Byte(0) + field + Byte(rank));
    QCOMPARE(BotClanRank, rank);
    QCOMPARE(Lines(*chat),
             (QStringList{"S Received Clan Information", line, "S Sent Request for Clan MOTD",
                          "S Sent Request for Clan Member List"}));
    QCOMPARE(Frames(writer->bncs), (QList<QByteArray>{Byte(0x7C) + kCookie, Byte(0x7D) + kCookie}));
}

// Four bytes after the cookie are skipped before the text. The text is stored in ClanMotd and
// printed on its own line after a tab.
void tst_ClanMessages::messageOfTheDay() {
    Receive(0x7C, kCookie + QByteArray(4, '\0') + Text("Be nice"));
    QCOMPARE(ClanMotd, "Be nice");
    QCOMPARE(Lines(*chat), (QStringList{"S Received Clan MOTD Result",
                                        "H Clan Message of the Day: ", "I \tBe nice"}));
}

// Each member is a name, two bytes and a location. The location is read past but not kept. A count
// above the members actually present stops at the end of the data, and a member missing its second
// byte is dropped.
void tst_ClanMessages::memberList_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<ClanMember>>("members");
    const QByteArray alice = Text("Alice") + Byte(4) + Byte(1) + Text("Clan QV");
    const QByteArray bob = Text("Bob") + Byte(0) + Byte(0) + Text("");
    const QByteArray carol = Text("Carol") + Byte(2) + Byte(1) + Text("The Void");
    QTest::newRow("locations read through")
        << kCookie + Byte(3) + alice + bob + carol
        << QList<ClanMember>{{"Alice", 4, 1}, {"Bob", 0, 0}, {"Carol", 2, 1}};
    QTest::newRow("count beyond the members sent")
        << kCookie + Byte(3) + alice << QList<ClanMember>{{"Alice", 4, 1}};
    QTest::newRow("last member cut short")
        << kCookie + Byte(2) + alice + Text("Bob") + Byte(1) << QList<ClanMember>{{"Alice", 4, 1}};
    QTest::newRow("empty list") << kCookie + Byte(0) << QList<ClanMember>{};
}

// The hook is called once, even with an empty list, and exactly one status line is printed.
void tst_ClanMessages::memberList() {
    QFETCH(QByteArray, body);
    QFETCH(QList<ClanMember>, members);
    Receive(0x7D, body);
    QCOMPARE(hooks.memberLists, QList<QList<ClanMember>>{members});
    QCOMPARE(Lines(*chat), QStringList{"S Received Clan Member List Result"});
}

// 0x7E carries only a name, which goes to the removal hook. 0x7F carries a name, two bytes and a
// location, and goes to the status hook with the name's case unchanged. Neither prints.
void tst_ClanMessages::memberNotices() {
    Receive(0x7E, Text("Bob"));
    Receive(0x7F, Text("carol") + Byte(3) + Byte(0) + Text("somewhere"));
    QCOMPARE(hooks.removed, QStringList{"Bob"});
    QCOMPARE(hooks.statuses, (QList<ClanMember>{{"carol", 3, 0}}));
    QCOMPARE(Lines(*chat), QStringList{});
}

// The body is the old rank, the new rank, then the name of whoever changed it. The bot's rank
// becomes the new value, 2, and the line names both ranks.
void tst_ClanMessages::rankChangeNotice() {
    Receive(0x81, Byte(4) + Byte(2) + Text("Alice"));
    QCOMPARE(BotClanRank, 2);
    QCOMPARE(Lines(*chat),
             QStringList{"H [BNET] Your clan rank was changed by Alice from Chieftain to Grunt."});
}

// Only status 1 means the bot was removed. Statuses 0 and 2 must change nothing.
void tst_ClanMessages::removalNotice_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("removed");
    QTest::newRow("status 1") << 1 << true;
    QTest::newRow("status 0") << 0 << false;
    QTest::newRow("status 2") << 2 << false;
}

// A removal clears the tag, rank, MOTD and clan name, fires the hook once and prints one error
// line. Any other status leaves all of them as init set them.
void tst_ClanMessages::removalNotice() {
    QFETCH(int, status);
    QFETCH(bool, removed);
    Receive(0x76, Byte(status));
    QCOMPARE(hooks.removedFromClan, removed ? 1 : 0);
    QCOMPARE(Lines(*chat),
             removed ? QStringList{"E You have been removed from the Clan!"} : QStringList{});
    QCOMPARE(BotClanTag, removed ? "" : "AB");
    QCOMPARE(BotClanRank, removed ? 0 : 4);
    QCOMPARE(ClanMotd, removed ? "" : "Old news");
    QCOMPARE(BotClanName, removed ? "" : "Alphabet");
}

// Each body stops partway through a field the handler reads. For example, 0x78 gets only half the
// cookie, and 0x7C gets text without the ending that Text adds.
void tst_ClanMessages::shortBodiesAreIgnored_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("0x70 no result") << 0x70 << kCookie;
    QTest::newRow("0x71 name cut short") << 0x71 << kCookie + Byte(4) + "An";
    QTest::newRow("0x72 no inviter") << 0x72 << kCookie + QByteArray("BA\0\0", 4) + Text("Name");
    QTest::newRow("0x73 no result") << 0x73 << kCookie;
    QTest::newRow("0x74 empty") << 0x74 << QByteArray();
    QTest::newRow("0x75 no rank") << 0x75 << Byte(0) + QByteArray("BA\0\0", 4);
    QTest::newRow("0x76 empty") << 0x76 << QByteArray();
    QTest::newRow("0x77 no result") << 0x77 << kCookie;
    QTest::newRow("0x78 no result") << 0x78 << kCookie.left(2);
    QTest::newRow("0x79 tag cut short") << 0x79 << kCookie + "B";
    QTest::newRow("0x7A no result") << 0x7A << kCookie;
    QTest::newRow("0x7C text cut short") << 0x7C << kCookie + QByteArray(4, '\0') + "Be ni";
    QTest::newRow("0x7D no count") << 0x7D << kCookie;
    QTest::newRow("0x7E empty") << 0x7E << QByteArray();
    QTest::newRow("0x7F no status") << 0x7F << Text("Bob") + Byte(2);
    QTest::newRow("0x81 name cut short") << 0x81 << Byte(4) + Byte(0) + "Ali";
}

// A short body is still dispatched as handled (Receive checks that), but it must not print, fire a
// hook, send anything or change the clan globals.
void tst_ClanMessages::shortBodiesAreIgnored() {
    QFETCH(int, id);
    QFETCH(QByteArray, body);
    Receive(quint8(id), body);
    QCOMPARE(Lines(*chat), QStringList{});
    QVERIFY(hooks.Empty());
    QVERIFY(writer->bncs.isEmpty());
    QCOMPARE(BotClanTag, "AB");
    QCOMPARE(BotClanRank, 4);
    QCOMPARE(ClanMotd, "Old news");
}

// QTEST_MAIN supplies main and runs every private slot. The moc include is needed because this
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_ClanMessages)
#include "tst_ClanMessages.moc"
