// The information commands: the uptime text, and the replies about the bot, users and ranks.
// The speaker "Op" holds every permission; its replies are compared without the "/w Op "
// before them.
#include "commands/InformationCommands.h"
#include "core/BotState.h"
#include "core/Version.h"
#include "platform/SystemUptime.h"
#include "tests/commands/CommandFixture.h"

#include <QTest>

namespace {

struct FixedSystemUptime : ISystemUptime {
    FixedSystemUptime() { SetSystemUptime(this); }
    ~FixedSystemUptime() override { SetSystemUptime(nullptr); }
    qint64 Milliseconds() const override { return ms; }
    qint64 ms = 0;
};

// One day in milliseconds (24 × 60 × 60 × 1000), the unit every uptime figure here is built from.
constexpr qint64 Day = 86400000;

} // namespace

class tst_InformationCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formatUptime_data();
    void formatUptime();
    void uptime_data();
    void uptime();
    void replies_data();
    void replies();
    void consoleHasNoEntry();
    void emptyRankTable();

private:
    // Clears the queue, runs the text as a chat command from speaker, and returns what was queued,
    // with the "/w speaker " prefix cut from the lines that carry it; lines that are not whispered
    // are kept whole.
    QStringList RepliesTo(const QString& speaker, const QString& text);

    std::unique_ptr<CommandFixture> f_;
};

void tst_InformationCommands::init() {
    f_ = std::make_unique<CommandFixture>();
    QVERIFY(f_->ranksLoaded);
    // The entries give the reply rows their cases: a "Pat*" pattern whose rank text is the
    // lowercase "owner", a starred "*Hero" account entry, and "Unranked", whose rank is not in the
    // rank table.
    for (const DatabaseUser& entry :
         {DatabaseUser{"Op", "1/2/2026 3:04:05 PM", "Console", "Owner"},
          DatabaseUser{"Pat*", "then", "Op", "owner"}, DatabaseUser{"*Hero", "once", "Op", "Owner"},
          DatabaseUser{"Unranked", "now", "Op", "NoSuchRank"}})
        QVERIFY(AddDatabaseUser(entry));
}

void tst_InformationCommands::cleanup() {
    // These are globals that outlive the fixture, so each one is cleared here; otherwise the next
    // row would start with the ticks and ping that the last row set.
    StartTick = 0;
    LoggedOnTick = 0;
    BotPing = 0;
    f_.reset();
}

QStringList tst_InformationCommands::RepliesTo(const QString& speaker, const QString& text) {
    ClearQueue();
    ProcessChatCommand(speaker, text);
    QStringList texts;
    const QString whisper = "/w " + speaker + " ";
    for (const QString& line : CommandFixture::Queued())
        texts << (line.startsWith(whisper) ? line.mid(whisper.size()) : line);
    return texts;
}

void tst_InformationCommands::formatUptime_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "00|00:00:00";
    // 90061000 = 86400000 + 3600000 + 60000 + 1000, one of each unit, so every field reads 01.
    QTest::newRow("a day, an hour, a minute, a second") << qint64(90061000) << "01|01:01:01";
    QTest::newRow("parts of a second round down") << qint64(59999) << "00|00:00:59";
    QTest::newRow("just under a day") << Day - 1 << "00|23:59:59";
    // 2147483648 ms is 2^31. 24 days take 2073600000, which leaves 73883648: 20 h (72000000)
    // leaves 1883648, 31 min (1860000) leaves 23648, which is 23 s with the 648 ms dropped.
    QTest::newRow("past a 32-bit count") << qint64(2147483648) << "24|20:31:23";
    // The day field is not capped at two digits.
    QTest::newRow("100 days") << 100 * Day << "100|00:00:00";
    // A negative count is shown as zero in every field.
    QTest::newRow("negative reads as none") << qint64(-5000) << "00|00:00:00";
}

void tst_InformationCommands::formatUptime() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(FormatUptime(ms), text);
}

// The clock of the fixture is at tick 1,000,000 when a row starts.
void tst_InformationCommands::uptime_data() {
    QTest::addColumn<qint64>("system");
    QTest::addColumn<qint64>("sinceStart");
    QTest::addColumn<qint64>("sinceLogon"); // -1: not logged on
    QTest::addColumn<QString>("reply");
    // Bot uptime is the 90061000 ms since StartTick (01|01:01:01), and online time is the 61000 ms
    // since LoggedOnTick (1 min 1 s).
    QTest::newRow("logged on") << 3 * Day << qint64(90061000) << qint64(61000)
                               << "System: 03|00:00:00, Bot: 01|01:01:01, Online: 00|00:01:01.";
    // sinceLogon -1 leaves LoggedOnTick at 0, and the reply then shows zero online time, not a
    // time counted from tick 0.
    QTest::newRow("offline: online is none, not the system's figure")
        << 3 * Day << qint64(5000) << qint64(-1)
        << "System: 03|00:00:00, Bot: 00|00:00:05, Online: 00|00:00:00.";
    // 24.8 days is about 2^31 ms (2147483648 / 86400000 ≈ 24.86), so all three figures in this row
    // lie past a signed 32-bit count.
    QTest::newRow("after 24.8 days") << 40 * Day << 30 * Day << 25 * Day
                                     << "System: 40|00:00:00, Bot: 30|00:00:00, Online: "
                                        "25|00:00:00.";
}

void tst_InformationCommands::uptime() {
    QFETCH(qint64, system);
    QFETCH(qint64, sinceStart);
    QFETCH(qint64, sinceLogon);
    QFETCH(QString, reply);
    // The object stays installed until the end of this function, so the command reads machine.ms
    // for the system figure.
    FixedSystemUptime machine;
    machine.ms = system;
    // StartTick is taken before the clock is advanced, so the bot's uptime comes out as exactly
    // sinceStart.
    StartTick = f_->clock.TickCount();
    f_->clock.Advance(sinceStart);
    const qint64 now = f_->clock.TickCount();
    // 0 stands for not logged on; otherwise the logon lies sinceLogon milliseconds before now.
    LoggedOnTick = sinceLogon < 0 ? 0 : now - sinceLogon;
    QCOMPARE(RepliesTo("Op", "uptime"), QStringList{reply});
}

void tst_InformationCommands::replies_data() {
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("replies");
    const QString noRank =
        "That rank does not exist, please type .availableranks for a list of ranks.";
    const QString ranks = "Available Ranks: Owner, Admin, Mod, Op, Helper, Friend, Plain.";
    const auto row = [](const char* name, const QString& speaker, const QString& text,
                        const QStringList& replies) {
        QTest::newRow(name) << speaker << text << replies;
    };
    // All four words give the same line, which is built from GetVersionString(true).
    for (const char* word : {"ver", "version", "about", "bot"})
        row(word, "Op", word, {"Quorvanel v" + GetVersionString(true) + " by Ostrevan."});
    // The 87 is the BotPing that replies() sets before each row.
    row("ping", "Op", "ping", {"This bots ping at login was 87ms."});

    row("whoami", "Op", "whoami",
        {"User [ Op ] was added on 1/2/2026 3:04:05 PM by Console with a rank of Owner."});
    // "me" answers as whoami does. Patrick has no entry of his own and fits "Pat*", so the reply
    // names the pattern and keeps the rank text as stored.
    row("whoami through a pattern shows the pattern", "Patrick", "me",
        {"User [ Pat* ] was added on then by Op with a rank of owner."});
    // "Char*Hero" is found through the starred entry "*Hero", and the reply names that entry.
    row("whoami of a Diablo II character", "Char*Hero", "whoami",
        {"User [ *Hero ] was added on once by Op with a rank of Owner."});

    // "op" finds "Op": the name lookup ignores case, and the reply shows the stored name.
    row("whois", "Op", "whois op",
        {"User [ Op ] was added on 1/2/2026 3:04:05 PM by Console with a rank of Owner."});
    row("whois through a pattern", "Op", "whois PATRICIA",
        {"User [ Pat* ] was added on then by Op with a rank of owner."});
    // A rank missing from the rank table is still shown as it is stored.
    row("whois with an undefined rank", "Op", "whois Unranked",
        {"User [ Unranked ] was added on now by Op with a rank of NoSuchRank."});
    row("whois of nobody", "Op", "whois Nobody", {"That user was not found."});

    // Owner has an empty alias and an empty description, so both places in the reply are empty; in
    // the next row, the alias "a" is matched when typed as "A".
    row("rankinfo", "Op", "rankinfo Owner",
        {"Rank: Owner or , Description: . Friend: Y, Banned: N, Ignored: N."});
    row("rankinfo by alias", "Op", "rankinfo A",
        {"Rank: Admin or a, Description: . Friend: Y, Banned: N, Ignored: N."});
    row("rankinfo of no rank", "Op", "rankinfo Nobody", {noRank});
    row("rankinfo alone", "Op", "rankinfo", {"You must specify a rank to get info for."});
    // "helper" finds Helper regardless of case, and its commands are listed in the order shown.
    row("rankcommands", "Op", "rankcommands helper", {"Rank: Helper, Commands: adduser, deluser."});
    row("rankcommands of a rank without commands", "Op", "rankcommands Plain",
        {"Rank: Plain, Commands: ."});
    row("rankcommands of no rank", "Op", "rankcommands Nobody", {noRank});
    row("rankcommands alone", "Op", "rankcommands",
        {"You must specify a rank to get commands for."});
    row("availableranks", "Op", "availableranks", {ranks});
    // Two commands joined by ", " in one text each give their own reply.
    row("availableranks twice in one text", "Op", "availableranks, availableranks", {ranks, ranks});
    row("help with any text", "Op", "help me", {"Help command has been temporarily disabled."});
    // "help" with no words after it gives no reply at all, while "help me" does.
    row("help alone is no command", "Op", "help", {});
}

void tst_InformationCommands::replies() {
    QFETCH(QString, speaker);
    QFETCH(QString, text);
    QFETCH(QStringList, replies);
    BotPing = 87;
    QCOMPARE(RepliesTo(speaker, text), replies);
}

void tst_InformationCommands::consoleHasNoEntry() {
    // The line is handled (true), but the console has no database entry, so whoami neither queues
    // nor shows anything.
    QVERIFY(ProcessConsoleLine("whoami"));
    QVERIFY(CommandFixture::Queued().isEmpty());
    QVERIFY(f_->Shown().isEmpty());
}

void tst_InformationCommands::emptyRankTable() {
    // A rank file holding only a comment line loads, which leaves the rank table empty.
    QVERIFY(LoadRankFile(f_->home.Path(), "; no ranks\n"));
    QVERIFY(ProcessConsoleLine("availableranks"));
    QCOMPARE(f_->Shown(), QStringList{"There are no available ranks!"});
}

QTEST_MAIN(tst_InformationCommands)
#include "tst_InformationCommands.moc"
