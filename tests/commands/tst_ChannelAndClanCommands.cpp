// The channel and clan commands: what each queues and what each sends at once, the unban by
// pattern over the banned list, the ddp sequence around the clan's Shamans, the channel sweep
// from its "/who" to the listing or the error that answers it, and "rejoin". The speaker "Op"
// holds the Owner rank; the bot is the Chieftain of clan QV on WarCraft III unless a row says
// otherwise.
#include "channel/ClanList.h"
#include "channel/MessageEvents.h"
#include "channel/ModerationState.h"
#include "channel/OutgoingQueue.h"
#include "commands/ChannelCommands.h"
#include "connection/ConnectionGlobals.h"
#include "core/BotState.h"
#include "tests/commands/CommandFixture.h"
#include "tests/connection/RecordingWriter.h"
#include "tests/connection/TestConnectionSettings.h"

#include <QTest>

using namespace testsupport;

namespace {

// The current connection writing to a recorder; each frame read back as its id in hex and
// the fields of the few messages these commands send.
struct RecordedServer {
    // The packet is built on the recording writer first, and the connection then uses it and the
    // test settings, so every outgoing frame lands in writer.bncs.
    RecordedServer() {
        Packet = std::make_unique<clsPacket>(&writer);
        Connection = std::make_unique<clsConnection>(*Packet, settings);
    }
    // Teardown runs in the reverse order of construction: the connection, which was built on
    // *Packet, goes before the packet.
    ~RecordedServer() {
        Connection.reset();
        Packet.reset();
    }

    // Each recorded frame is turned into text. Byte 1 is the message id and the 4-byte header is
    // skipped; text fields are read up to their first NUL. For example, a 0x0E frame holding "/ban
    // Bob" reads "0E /ban Bob", and an id with an empty body such as 0x10 reads just "10".
    QStringList Sent() const {
        QStringList frames;
        for (const QByteArray& frame : writer.bncs) {
            // The quint8 cast keeps ids of 0x80 and above from turning negative.
            const int id = quint8(frame[1]);
            QByteArray body = frame.mid(4);
            // The id is printed as upper-case hex padded to two digits, so 0x0C becomes "0C" and
            // not "c".
            QString text = QString::number(id, 16).toUpper().rightJustified(2, '0');
            if (id == 0x77 || id == 0x78 || id == 0x7A)
                body = body.mid(4); // the cookie
            // For 0x0C, the first body byte is printed as a number and 4 bytes are skipped before
            // the text, which gives "0C 2 Clan QV".
            if (id == 0x0C) {
                text += " " + QString::number(quint8(body[0]));
                body = body.mid(4);
            }
            if (!body.isEmpty())
                text += " " + QString::fromUtf8(body.left(body.indexOf('\0')));
            // The last byte of a 0x7A frame is the new rank; the rows expect 1 for Peon, 2 for
            // Grunt and 3 for Shaman, as in "7A Bob 1".
            if (id == 0x7A)
                text += " " + QString::number(quint8(body.back()));
            frames << text;
        }
        return frames;
    }

    // writer keeps every frame that Connection writes; settings supplies what the connection is
    // built with.
    RecordingWriter writer;
    TestConnectionSettings settings;
};

// "key=value" settings of the bot's state for one row.
void Apply(const QStringList& state) {
    // Each item is split at its first '=', so the value may hold further '=' signs. Any unknown
    // key aborts through qFatal, so a mistyped row cannot pass silently.
    for (const QString& item : state) {
        const QString key = item.section('=', 0, 0);
        const QString value = item.section('=', 1);
        if (key == "product")
            Config->SetProductID(value);
        else if (key == "heir")
            DesignatedHeir = value;
        else if (key == "banned")
            LastBannedUser = value;
        else if (key == "squelched")
            LastSquelchedUser = value;
        else if (key == "tag")
            BotClanTag = value;
        else if (key == "rank")
            BotClanRank = value.toInt();
        else if (key == "queued")
            AddToQueue(value);
        else if (key == "safelisted operator") {
            // The user goes into the database under Friend, which the rank table safelists, and
            // into the channel with flags 0x02, so the qban row can show that the ban is still
            // sent.
            CommandFixture::Add(value, "Friend");
            ChannelUser user;
            user.Name = user.FullName = value;
            user.Flags = 0x02;
            AddChannelUser(user);
        } else
            qFatal("unknown state %s", qPrintable(key));
    }
}

// The queue's settings with duplicate lines dropped.
struct DedupingQueueSettings : WhisperBackQueueSettings {
    // With duplicates removed, a line equal to the last one sent is dropped;
    // sweepWhoseWhoIsDroppedStaysDisarmed depends on this.
    bool QRemDupe() const override { return true; }
};

} // namespace

// This registration lets QList<ClanMember> be a column of ddp_data.
Q_DECLARE_METATYPE(ClanMember)

class tst_ChannelAndClanCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void outputs_data();
    void outputs();
    void unbanByPattern_data();
    void unbanByPattern();
    void ddp_data();
    void ddp();
    void immediateMessagesWithoutAConnectionGoNowhere();
    void sweepArmsAndTheListingIsBanned_data();
    void sweepArmsAndTheListingIsBanned();
    void sweepAnsweredByAnErrorIsDisarmed();
    void sweepWhoseWhoIsDroppedStaysDisarmed();
    void sweepEmptiedFromTheQueueIsDisarmed_data();
    void sweepEmptiedFromTheQueueIsDisarmed();
    void rejoinRunsTheInstalledAction();

private:
    std::unique_ptr<CommandFixture> f_;
    std::unique_ptr<RecordedServer> server_;
};

// Every test gets a fresh fixture with "Op" as an Owner and a recorded connection. The bot starts
// on WAR3 as clan QV rank 4, in the clan channel, and the clan list is emptied so that members
// from an earlier test do not leak in.
void tst_ChannelAndClanCommands::init() {
    f_ = std::make_unique<CommandFixture>();
    QVERIFY(f_->ranksLoaded);
    QVERIFY(CommandFixture::Add("Op", "Owner"));
    server_ = std::make_unique<RecordedServer>();
    Config->SetProductID("WAR3");
    BotClanTag = "QV";
    BotClanRank = 4;
    CurrentChannel = "Clan QV";
    ClearClanList();
}

// The globals outlive the fixture, so they are reset by hand. The rejoin action is removed because
// the one installed in rejoinRunsTheInstalledAction captures a local of that test.
void tst_ChannelAndClanCommands::cleanup() {
    server_.reset();
    f_.reset();
    BotClanTag.clear();
    BotClanRank = 0;
    CurrentChannel.clear();
    ClearClanList();
    SetRejoinChannel(nullptr);
}

// A command starting with "/" is typed in the send box: the console, whose replies are shown.
void tst_ChannelAndClanCommands::outputs_data() {
    // state is applied before the command. queued lists the outgoing chat lines, sent lists the
    // decoded frames, and shown lists the chat window's lines.
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("shown");
    const QStringList none;
    // Rank changes answer with this whisper to the speaker because the fixture turns whisper-back
    // on.
    const QString rank = "/w Op Sent request to change clan members rank.";

    QTest::newRow("say") << none << "say hello" << QStringList{"hello"} << none << none;
    // Only a comma followed by a blank separates commands (see row 404), so "a,b" stays one text.
    QTest::newRow("say: a comma without a blank stays")
        << none << "COPY a,b" << QStringList{"a,b"} << none << none;
    // Text that would start a server command is refused, and the refusal is queued instead of the
    // text.
    QTest::newRow("say: never a server command")
        << none << "repeat /ban Bob" << QStringList{"Cannot send text starting with /."} << none
        << none;
    QTest::newRow("say alone") << none << "send"
                               << QStringList{"/w Op What do you want the bot to repeat?"} << none
                               << none;
    QTest::newRow("join") << none << "j Clan QV" << QStringList{"/join Clan QV"} << none << none;
    QTest::newRow("designate") << none << "des Bob" << QStringList{"/designate Bob"} << none
                               << none;
    QTest::newRow("designate alone")
        << none << "designate" << QStringList{"/w Op Who do you want to designate as your heir?"}
        << none << none;
    // giveops queues a designate followed by a resign.
    QTest::newRow("giveops") << none << "op Bob" << QStringList{"/designate Bob", "/resign"} << none
                             << none;
    QTest::newRow("giveops alone")
        << none << "giveops" << QStringList{"/w Op Who do you want to give ops to?"} << none
        << none;
    QTest::newRow("designated, nobody")
        << none << "designated" << QStringList{"/w Op No user is currently designated."} << none
        << none;
    QTest::newRow("designated, in the channel")
        << QStringList{"heir=Bob"} << "designated" << QStringList{"Bob is currently designated."}
        << none << none;
    // A heir name that starts with '/' gets a leading blank, so the queued line is chat and not a
    // server command.
    QTest::newRow("designated: a heir's name never leads as a command")
        << QStringList{"heir=/quit"} << "designated"
        << QStringList{" /quit is currently designated."} << none << none;
    QTest::newRow("rejoin with a channel")
        << none << "rj Home"
        << QStringList{"/w Op The rejoin command does not require a channel name, use join "
                       "instead."}
        << none << none;
    QTest::newRow("unignore") << none << "ui Bob" << QStringList{"/unignore Bob"} << none << none;
    QTest::newRow("unbanlast, nobody")
        << none << "ubl" << QStringList{"This bot has not seen any users banned yet."} << none
        << none;
    QTest::newRow("unbanlast") << QStringList{"banned=Bob"} << "unbanlast"
                               << QStringList{"/unban Bob"} << none << none;
    QTest::newRow("unipbanlast, nobody")
        << QStringList{"banned=Bob"} << "uipl"
        << QStringList{"This bot has not ipbanned any users yet."} << none << none;
    QTest::newRow("unipbanlast: the last squelched user")
        << QStringList{"banned=Bob", "squelched=Eve"} << "unipbanlast"
        << QStringList{"/unignore Eve", "/unban Eve", "Unipbanned Eve."} << none << none;
    // The leading '/' sends the command through the console, yet the reply is queued in the
    // channel and not shown.
    QTest::newRow("unignorelast, nobody, from the console: said in the channel")
        << none << "/uil" << QStringList{"This bot has not ignored any users yet."} << none << none;
    QTest::newRow("unignorelast") << QStringList{"squelched=Eve"} << "unignorelast"
                                  << QStringList{"/unignore Eve", "Unignored Eve."} << none << none;
    // qban goes out at once as a 0x0E frame and skips the queue, with no check against the
    // safelist or operator status.
    QTest::newRow("qban past safelist and operator status")
        << QStringList{"safelisted operator=Bob"} << "qb Bob spamming" << none
        << QStringList{"0E /ban Bob spamming"} << none;
    // "/ban Bob " is 9 characters, so the reason is cut to MaxChatLineLength - 9 and the whole
    // line is MaxChatLineLength long.
    QTest::newRow("qban of a long reason: cut to the longest line the server takes")
        << none << "qb Bob " + QString(300, 'r') << none
        << QStringList{"0E /ban Bob " + QString(MaxChatLineLength - 9, 'r')} << none;
    // Only the first line leaves at once. The next line is queued with a leading blank, so "/clan
    // disband" stays chat.
    QTest::newRow("qban of two lines: the first sent, the next queued as chat")
        << none << "qb Bob spam\r\n/clan disband" << QStringList{" /clan disband"}
        << QStringList{"0E /ban Bob spam"} << none;
    QTest::newRow("qban of three lines: only the first leaves at once")
        << none << "qb X a\nb\nc" << QStringList{"b", "c"} << QStringList{"0E /ban X a"} << none;
    // The line already waiting ("hello") stays ahead of the five queued "again" lines.
    QTest::newRow("qkick of many lines: the rest waits its turn behind the queue")
        << QStringList{"queued=hello"} << "qk X a\n" + QStringList(5, "again").join('\n')
        << QStringList{"hello", "again", "again", "again", "again", "again"}
        << QStringList{"0E /kick X a"} << none;
    QTest::newRow("say of two lines: queued as two, the next never a command")
        << none << "say hi\n/ban Bob" << QStringList{"hi", " /ban Bob"} << none << none;
    QTest::newRow("qkick") << none << "qkick Bob go" << none << QStringList{"0E /kick Bob go"}
                           << none;
    QTest::newRow("qign") << none << "qi Bob" << none << QStringList{"0E /ignore Bob"} << none;
    QTest::newRow("qunign") << none << "qunign Bob" << none << QStringList{"0E /unignore Bob"}
                            << none;
    QTest::newRow("qunban") << none << "qu Bob" << none << QStringList{"0E /unban Bob"} << none;
    // scq empties the queue and queues nothing of its own.
    QTest::newRow("cq empties the queue")
        << QStringList{"queued=/ban Someone", "queued=hello"} << "scq" << none << none << none;
    // cq runs first, so only the "say" that follows it is left in the queue.
    QTest::newRow("cq empties it before the next command's lines")
        << QStringList{"queued=hello"} << "cq, say again" << QStringList{"again"} << none << none;

    // invite queues a whisper, sends a 0x77 frame with the name, and shows an information line.
    QTest::newRow("invite names the clan by its tag")
        << none << "invite Carol" << QStringList{"/w Op Sent invite to Carol to join clan QV."}
        << QStringList{"77 Carol"} << QStringList{"[BNET] Attempting to invite Carol to the clan."};
    // Under Diablo II, invite queues, sends and shows nothing.
    QTest::newRow("invite under Diablo II does nothing")
        << QStringList{"product=D2DV"} << "invite Carol" << none << none << none;
    QTest::newRow("removemember") << QStringList{"product=W3XP"} << "removemember Bob"
                                  << QStringList{"/w Op Sent request to remove member: Bob."}
                                  << QStringList{"78 Bob"}
                                  << QStringList{"[BNET] Attempting to remove Bob from the clan."};
    QTest::newRow("setpeon") << none << "setpeon Bob" << QStringList{rank}
                             << QStringList{"7A Bob 1"}
                             << QStringList{"[BNET] Sent request to change Bob's rank to Peon."};
    QTest::newRow("setgrunt") << none << "setgrunt Bob" << QStringList{rank}
                              << QStringList{"7A Bob 2"}
                              << QStringList{"[BNET] Sent request to change Bob's rank to Grunt."};
    QTest::newRow("setshaman") << none << "setshaman Bob" << QStringList{rank}
                               << QStringList{"7A Bob 3"}
                               << QStringList{
                                      "[BNET] Sent request to change Bob's rank to Shaman."};
    // A Shaman bot still queues the whisper, but it sends no 0x7A frame and shows a refusal.
    QTest::newRow("setshaman by a Shaman bot: replied, refused, not sent")
        << QStringList{"rank=3"} << "setshaman Bob" << QStringList{rank} << none
        << QStringList{"[BNET] Only Chieftain's can change a Shaman's rank."};
    QTest::newRow("setgrunt under StarCraft does nothing")
        << QStringList{"product=STAR"} << "setgrunt Bob" << none << none << none;
    QTest::newRow("cpub") << none << "cpub"
                          << QStringList{"/clan public", "Set clan channel to public."} << none
                          << none;
    QTest::newRow("cpub off WarCraft III")
        << QStringList{"product=SEXP"} << "cpub"
        << QStringList{"You must be on WarCraft III to change the clan channel to public."} << none
        << none;
    QTest::newRow("cpriv") << QStringList{"product=W3XP"} << "cpriv"
                           << QStringList{"/clan private", "Set clan channel to private."} << none
                           << none;
    QTest::newRow("cpriv off WarCraft III")
        << QStringList{"product=D2XP"} << "cpriv"
        << QStringList{"You must be on WarCraft III to change the clan channel to private."} << none
        << none;
}

// The chat is cleared after Apply, so setup lines are not compared. A leading '/' selects the
// console, and mid(1) strips it.
void tst_ChannelAndClanCommands::outputs() {
    QFETCH(QStringList, state);
    QFETCH(QString, command);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, shown);
    Apply(state);
    f_->chat.Clear();
    if (command.startsWith('/'))
        QVERIFY(ProcessConsoleLine(command.mid(1)));
    else
        QVERIFY(ProcessChatCommand("Op", command));
    QCOMPARE(CommandFixture::Queued(), queued);
    QCOMPARE(server_->Sent(), sent);
    QCOMPARE(f_->chat.Texts(), shown);
}

void tst_ChannelAndClanCommands::unbanByPattern_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<QStringList>("banned");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("queued");
    const QStringList list{"Robot1", "Alice", "Botany"};
    // The rows show that only a '*' makes a pattern, so "Robot?" is unbanned as typed. Matching
    // ignores case: "*BOT*" fits "Robot1" and "Botany" but not "Alice".
    QTest::newRow("a plain name as typed")
        << "WAR3" << list << "unban Bob" << QStringList{"/unban Bob"};
    QTest::newRow("a name holding no \"*\" is no pattern")
        << "WAR3" << list << "u Robot?" << QStringList{"/unban Robot?"};
    QTest::newRow("each fit in list order")
        << "WAR3" << list << "u *BOT*" << QStringList{"/unban Robot1", "/unban Botany"};
    // When no banned name fits, the pattern itself is queued in one unban.
    QTest::newRow("no fit: the pattern as typed")
        << "WAR3" << list << "unban *zz*" << QStringList{"/unban *zz*"};
    QTest::newRow("unipban, a plain name")
        << "WAR3" << list << "uipb Bob" << QStringList{"/unban Bob", "/unignore Bob"};
    // For unipban, each fitting name is unbanned and then unignored before the next name.
    QTest::newRow("unipban, each fit unbanned then unignored")
        << "WAR3" << list << "unipban *bot*"
        << QStringList{"/unban Robot1", "/unignore Robot1", "/unban Botany", "/unignore Botany"};
    // On Diablo II the part before '*' is dropped, so "hero*Bob" is unbanned as "*Bob", and
    // "Alice" gets a leading '*'.
    QTest::newRow("names as a Diablo II bot writes them")
        << "D2DV" << QStringList{"hero*Bob", "Alice"} << "u *"
        << QStringList{"/unban *Bob", "/unban *Alice"};
    // On StarCraft, "@USEast" is stripped from "Bob@USEast", while "Eve@Azeroth" is kept whole.
    QTest::newRow("names as a StarCraft bot writes them")
        << "STAR" << QStringList{"Bob@USEast", "Eve@Azeroth"} << "u *@*"
        << QStringList{"/unban Bob", "/unban Eve@Azeroth"};
    // Each command in the text matches on its own: "*ice" fits Alice, and "*zz" fits nobody, so it
    // is sent as typed.
    QTest::newRow("two patterns in one text decide each for itself")
        << "WAR3" << list << "u *ice, u *zz" << QStringList{"/unban Alice", "/unban *zz"};
}

void tst_ChannelAndClanCommands::unbanByPattern() {
    QFETCH(QString, product);
    QFETCH(QStringList, banned);
    QFETCH(QString, command);
    QFETCH(QStringList, queued);
    Config->SetProductID(product);
    for (const QString& name : banned)
        AddBannedUser({name, "Op", "", ""});
    QVERIFY(ProcessChatCommand("Op", command));
    QCOMPARE(CommandFixture::Queued(), queued);
    // The unbans are only queued, so the banned list keeps its size.
    QCOMPARE(BanList().Count(), banned.size()); // only the server's answers change the list
}

void tst_ChannelAndClanCommands::ddp_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("botRank");
    QTest::addColumn<QList<ClanMember>>("members");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("errors");
    // The list holds two Shamans (rank 3) among other ranks, and the bot's own entry "Quorvanel"
    // is a rank 4.
    const QList<ClanMember> shamans{
        {"Quorvanel", 4, 1}, {"Sham1", 3, 1}, {"Grunt", 2, 1}, {"Sham2", 3, 0}, {"Chief", 4, 0}};
    // These are the frames of the rejoin itself: the designate, then 10, then 0C 2 Clan QV.
    const QStringList rejoin{"0E /designate Dave", "10", "0C 2 Clan QV"};
    // Even on StarCraft, with no Shaman to handle, ddp still sends the rejoin frames.
    QTest::newRow("no Shaman, and no product check")
        << "STAR" << 4 << QList<ClanMember>{{"Quorvanel", 4, 1}, {"Grunt", 2, 1}} << rejoin
        << QStringList{};
    // The Shamans are lowered to rank 2 in list order before the rejoin and raised back to 3 after
    // it.
    QTest::newRow("two Shamans stand aside around the rejoin")
        << "WAR3" << 4 << shamans
        << QStringList{"7A Sham1 2",   "7A Sham2 2", "0E /designate Dave", "10",
                       "0C 2 Clan QV", "7A Sham1 3", "7A Sham2 3"}
        << QStringList{};
    // A Shaman bot cannot lower them again, so it sends only the rejoin and shows the refusal.
    QTest::newRow("a Shaman bot could not make them Shamans again: left as they are")
        << "WAR3" << 3 << shamans << rejoin
        << QStringList{"[BNET] Only Chieftain's can change a Shaman's rank."};
    QTest::newRow("a Grunt bot changes no rank")
        << "WAR3" << 2 << shamans << rejoin
        << QStringList{"[BNET] Only Chieftain's and Shaman's can change another members' rank."};
}

// Only error lines are collected from the chat. Nothing may be queued, and the clan list keeps its
// size, because only the server changes it.
void tst_ChannelAndClanCommands::ddp() {
    QFETCH(QString, product);
    QFETCH(int, botRank);
    QFETCH(QList<ClanMember>, members);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, errors);
    Config->SetProductID(product);
    BotClanRank = botRank;
    ReplaceClanMembers(members);
    f_->chat.Clear();
    QVERIFY(ProcessChatCommand("Op", "ddp Dave"));
    QCOMPARE(server_->Sent(), sent);
    QVERIFY(CommandFixture::Queued().isEmpty());
    QStringList shownErrors;
    for (const ChatLine& line : f_->chat.lines)
        if (line.first().color == ColorError)
            shownErrors << line.first().text;
    QCOMPARE(shownErrors, errors);
    QCOMPARE(ClanList().Count(), members.size());
}

// With no connection, frames for qban, ddp, setgrunt and invite go nowhere, but the setgrunt and
// invite whispers are still queued.
void tst_ChannelAndClanCommands::immediateMessagesWithoutAConnectionGoNowhere() {
    server_.reset();
    ReplaceClanMembers({{"Sham1", 3, 1}});
    QVERIFY(ProcessChatCommand("Op", "qban Bob, ddp Dave, setgrunt Bob, invite Carol"));
    QCOMPARE(CommandFixture::Queued(),
             (QStringList{"/w Op Sent request to change clan members rank.",
                          "/w Op Sent invite to Carol to join clan QV."}));
    // The lines after a line break go nowhere either: none waits in the queue.
    QVERIFY(ProcessChatCommand("Op", "qkick Bob go\nagain\nand again"));
    // The queue is unchanged: "again" and "and again" were not queued behind the missing kick.
    QCOMPARE(CommandFixture::Queued(),
             (QStringList{"/w Op Sent request to change clan members rank.",
                          "/w Op Sent invite to Carol to join clan QV."}));
}

// The listing as the server sends it: a heading, lines of two names, a last line of one.
void tst_ChannelAndClanCommands::sweepArmsAndTheListingIsBanned_data() {
    // ignoreToo says whether the sweep also ignores. ipsweep queues an ignore before each ban.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("ignoreToo");
    QTest::addColumn<QStringList>("queued");
    QTest::newRow("sweep") << "sweep Foo" << false
                           << QStringList{"/who Foo", "/ban alice Channel Sweep",
                                          "/ban bob Channel Sweep", "/ban carol Channel Sweep"};
    QTest::newRow("ipsweep") << "ipsweep Foo" << true
                             << QStringList{"/who Foo",
                                            "/ignore alice ",
                                            "/ban alice Channel Sweep",
                                            "/ignore bob ",
                                            "/ban bob Channel Sweep",
                                            "/ignore carol ",
                                            "/ban carol Channel Sweep"};
}

void tst_ChannelAndClanCommands::sweepArmsAndTheListingIsBanned() {
    QFETCH(QString, command);
    QFETCH(bool, ignoreToo);
    QFETCH(QStringList, queued);
    QVERIFY(ProcessChatCommand("Op", command));
    // The sweep is armed once "/who" is queued, before any listing arrives.
    QVERIFY(SweepBan);
    QCOMPARE(SweepIgnore, ignoreToo);
    // The heading, a line of two names and a last line of one feed the sweep, which queues one ban
    // (and for ipsweep one ignore) per name.
    EventInfo("Users in channel Foo:");
    EventInfo("alice, bob");
    EventInfo("carol");
    QCOMPARE(CommandFixture::Queued(), queued);
    // After the last line, which holds one name, every flag is clear, so later listings are only
    // shown.
    QVERIFY(!SweepBan && !SweepIgnore && !SweepInProgress);
}

// Left armed, the flags would ban whatever listing came next, of any channel.
void tst_ChannelAndClanCommands::sweepAnsweredByAnErrorIsDisarmed() {
    // The error that answers the "/who" disarms the sweep. The listing of Home that follows bans
    // nothing, so only "/who Nowhere" stays queued.
    QVERIFY(ProcessChatCommand("Op", "ipsweep Nowhere"));
    EventError("That channel does not exist.");
    QVERIFY(!SweepBan && !SweepIgnore);
    EventInfo("Users in channel Home:");
    EventInfo("alice");
    QCOMPARE(CommandFixture::Queued(), QStringList{"/who Nowhere"});
}

// The last sent line already equals "/who Foo", so the sweep's "/who" is dropped and the sweep
// must not arm. "sweep Bar" differs and arms as usual.
void tst_ChannelAndClanCommands::sweepWhoseWhoIsDroppedStaysDisarmed() {
    const DedupingQueueSettings deduping;
    SetQueueSettings(&deduping);
    Queue().LastSentLine = "/who Foo";
    QVERIFY(ProcessChatCommand("Op", "sweep Foo"));
    QVERIFY(CommandFixture::Queued().isEmpty());
    QVERIFY(!SweepBan && !SweepIgnore);
    QVERIFY(ProcessChatCommand("Op", "sweep Bar"));
    QCOMPARE(CommandFixture::Queued(), QStringList{"/who Bar"});
    QVERIFY(SweepBan);
    // The normal queue settings are restored because deduping is a local that dies at return.
    SetQueueSettings(&f_->whisperBackQueue);
}

// Emptied from the queue before it is sent, a sweep's "/who" brings no listing: the next listing
// of any channel, the operator's own included, is only shown.
void tst_ChannelAndClanCommands::sweepEmptiedFromTheQueueIsDisarmed_data() {
    // linesSent is how many lines are pumped out first. emptying is a command, or "queue" for
    // ClearQueue, or empty when the command text already empties the queue.
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("linesSent");
    QTest::addColumn<QString>("emptying");
    QTest::addColumn<QStringList>("queued");
    const QStringList none;
    QTest::newRow("sweep, cq") << none << "sweep Foo, cq" << 0 << "" << none;
    QTest::newRow("ipsweep, then scq") << none << "ipsweep Foo" << 0 << "scq" << none;
    QTest::newRow("a profile load or a connect") << none << "ipsweep Foo" << 0 << "queue" << none;
    // Here "hello" is sent and "/who Foo" is still queued when cq empties it, so the sweep is
    // disarmed.
    QTest::newRow("an earlier line sent, its /who still queued")
        << QStringList{"queued=hello"} << "sweep Foo" << 1 << "cq" << none;
    // Here "/who Foo" has been sent, so cq leaves the sweep armed and the listing, even of Bar, is
    // banned.
    QTest::newRow("its /who sent: the listing that answers it is swept")
        << none << "sweep Foo" << 1 << "cq"
        << QStringList{"/ban alice Channel Sweep", "/ban bob Channel Sweep",
                       "/ban carol Channel Sweep"};
}

void tst_ChannelAndClanCommands::sweepEmptiedFromTheQueueIsDisarmed() {
    QFETCH(QStringList, state);
    QFETCH(QString, command);
    QFETCH(int, linesSent);
    QFETCH(QString, emptying);
    QFETCH(QStringList, queued);
    Apply(state);
    QVERIFY(ProcessChatCommand("Op", command));
    for (int i = 0; i < linesSent; ++i)
        PumpQueue();
    if (emptying == "queue")
        ClearQueue();
    else if (!emptying.isEmpty())
        QVERIFY(ProcessChatCommand("Op", emptying));
    // In every row the queue is empty before the listing, so any queued line after it comes from
    // the sweep.
    QVERIFY(CommandFixture::Queued().isEmpty());
    EventInfo("Users in channel Bar:");
    EventInfo("alice, bob");
    EventInfo("carol");
    QCOMPARE(CommandFixture::Queued(), queued);
}

void tst_ChannelAndClanCommands::rejoinRunsTheInstalledAction() {
    // With no action installed, rejoin is accepted and does nothing.
    QVERIFY(ProcessChatCommand("Op", "rejoin")); // nothing installed: nothing happens
    int rejoins = 0;
    SetRejoinChannel([&rejoins] { ++rejoins; });
    // Both "resign" and "rj" run the installed action, so it counts two, and neither queues a line
    // nor sends a frame.
    QVERIFY(ProcessChatCommand("Op", "resign, rj"));
    QCOMPARE(rejoins, 2);
    QVERIFY(CommandFixture::Queued().isEmpty());
    QVERIFY(server_->Sent().isEmpty());
}

QTEST_MAIN(tst_ChannelAndClanCommands)
#include "tst_ChannelAndClanCommands.moc"
