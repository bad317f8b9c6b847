// The commands that act on channel users and those that edit the user database, the phrase
// bans and the clan bans. The speaker "Op" holds the Admin rank; its replies are whispered.
#include "channel/ListPersistence.h"
#include "channel/ProfileLists.h"
#include "commands/CommandDispatcher.h"
#include "core/BotState.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FullDisk.h"

#include <QTest>
#include <optional>

using namespace testsupport;

namespace {

// Turns each reply text into the line whispered to Op.
QStringList Replies(const QStringList& texts) {
    QStringList lines;
    for (const QString& text : texts)
        lines << "/w Op " + text;
    return lines;
}

// name=rank pairs into the database.
bool AddEntries(const QStringList& entries) {
    // Each entry is split at its first '='. The first Add that fails ends the loop and returns
    // false, so the entries after it are not added.
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf('=');
        if (!CommandFixture::Add(entry.left(equals), entry.mid(equals + 1)))
            return false;
    }
    return true;
}

} // namespace

class tst_TargetAndListCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void targets_data();
    void targets();
    void protectedUserIsSkippedWhateverTheSafelist();
    void ping_data();
    void ping();
    void findUserFourToAReply();
    void addUser_data();
    void addUser();
    void delUser_data();
    void delUser();
    void phraseBans();
    void clanBans();
    void refusedEntriesAreNeverASuccess();
    void rightsFollowTheSpeakersEntryOfTheMoment();
    void changesThatCannotBeKeptAreNotMade_data();
    void changesThatCannotBeKeptAreNotMade();

private:
    std::unique_ptr<CommandFixture> f_;
};

void tst_TargetAndListCommands::init() {
    f_ = std::make_unique<CommandFixture>();
    QVERIFY(f_->ranksLoaded);
    // Op holds Admin, which is not every right; the rows where Op may not add or remove Plain
    // users depend on this.
    QVERIFY(CommandFixture::Add("Op", "Admin"));
}

void tst_TargetAndListCommands::cleanup() {
    f_.reset();
}

void tst_TargetAndListCommands::targets_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("queued");
    // Three of these names hold "bot" in some case; Alice does not.
    const QStringList bots{"Robot1", "Botany", "Guardbot", "Alice"};
    // An exact name that is present is handed on in the form it was typed ("bob"), with the reason
    // after it.
    QTest::newRow("exact, present") << QStringList{"Bob"} << QStringList{} << "ban bob spamming"
                                    << QStringList{"/ban bob spamming"};
    QTest::newRow("exact, protected")
        << QStringList{"Bob"} << QStringList{"Bob=Friend"} << "ban Bob spamming" << QStringList{};
    // When nobody of that name is present, the command is still handed on, with an empty reason
    // after the blank.
    QTest::newRow("exact, nobody of that name")
        << QStringList{"Alice"} << QStringList{} << "ban Bob" << QStringList{"/ban Bob "};
    // The pattern fits regardless of case; Guardbot has a Friend entry and is skipped, and each
    // other fit is banned by its full listed name.
    QTest::newRow("wildcard bans each unprotected fit by full name")
        << bots << QStringList{"Guardbot=Friend"} << "ban *BOT* go"
        << QStringList{"/ban Robot1 go", "/ban Botany go"};
    // A pattern that fits nobody is handed on as typed.
    QTest::newRow("wildcard without a fit hands the pattern on")
        << bots << QStringList{} << "kick *zz*" << QStringList{"/kick *zz* "};
    // A pattern that fits only protected users queues nothing, not even the pattern.
    QTest::newRow("wildcard fitting only the protected does nothing")
        << bots << QStringList{"Guardbot=Friend"} << "ban *guard*" << QStringList{};
    QTest::newRow("kick with reason") << QStringList{"Bob"} << QStringList{} << "k Bob out now"
                                      << QStringList{"/kick Bob out now"};
    // ipban queues a ban and then an ignore of the same name.
    QTest::newRow("ipban bans, then ignores")
        << QStringList{"Bob"} << QStringList{} << "ipban Bob flood"
        << QStringList{"/ban Bob flood", "/ignore Bob "};
    // Unlike ban, ignore uses the listed name "Bob", not the typed "bob".
    QTest::newRow("ignore by full name")
        << QStringList{"Bob"} << QStringList{} << "ignore bob" << QStringList{"/ignore Bob "};
    // Words after the name make ignore refuse, with a whispered reply.
    QTest::newRow("ignore needs no message")
        << QStringList{"Bob"} << QStringList{} << "ignore Bob reason"
        << Replies({"The ignore command does not need a message."});
    // The total counts only the three users who were ignored, not the protected xd, and it is said
    // in the channel rather than whispered.
    QTest::newRow("wildcard ignore tells its total in the channel")
        << QStringList{"xa", "xb", "xc", "xd"} << QStringList{"xd=Friend"} << "i x*"
        << QStringList{"/ignore xa ", "/ignore xb ", "/ignore xc ", "Ignored a total of 3 users."};
    QTest::newRow("wildcard ignore without a fit tells no total")
        << QStringList{"Alice"} << QStringList{} << "ignore x*" << QStringList{"/ignore x* "};
    // Two blanks leave an empty target, so nothing is queued even though Bob is present.
    QTest::newRow("two blanks leave no target: nobody is acted on")
        << QStringList{"Bob"} << QStringList{"Bob=Friend"} << "ban  Bob" << QStringList{};
    QTest::newRow("empty ignore target")
        << QStringList{"Bob"} << QStringList{} << "ignore " << QStringList{};
    // "Hero*Bob" is protected by the starred "*Bob" entry.
    QTest::newRow("Diablo II user protected by the starred account entry")
        << QStringList{"Hero*Bob"} << QStringList{"*Bob=Friend"} << "ban Hero*Bob" << QStringList{};
    // The bot is listed in its channel as "QvBot"; "*" fits it like anyone.
    const QStringList withBot{"QvBot", "Alice"};
    // "*" fits QvBot too, yet no action is queued against the bot; only Alice is banned.
    QTest::newRow("wildcard ban passes over the bot")
        << withBot << QStringList{} << "ban * everyone" << QStringList{"/ban Alice everyone"};
    QTest::newRow("wildcard kick passes over the bot")
        << withBot << QStringList{} << "kick *" << QStringList{"/kick Alice "};
    QTest::newRow("wildcard ipban passes over the bot")
        << withBot << QStringList{} << "ipban *" << QStringList{"/ban Alice ", "/ignore Alice "};
    QTest::newRow("wildcard ignore counts no bot")
        << withBot << QStringList{} << "ignore *"
        << QStringList{"/ignore Alice ", "Ignored a total of 1 users."};
    // "qvbot" fits the listed bot regardless of case, so the name is not handed on, and the bot
    // itself is skipped, which leaves nothing queued.
    QTest::newRow("the bot by name is fitted, so no fallback")
        << withBot << QStringList{} << "ban qvbot" << QStringList{};
    // Even when the bot is not listed, its own name is not handed on.
    QTest::newRow("the bot by name while not listed")
        << QStringList{"Alice"} << QStringList{} << "kick QvBot" << QStringList{};
}

void tst_TargetAndListCommands::targets() {
    QFETCH(QStringList, present);
    QFETCH(QStringList, entries);
    QFETCH(QString, command);
    QFETCH(QStringList, queued);
    for (const QString& name : present)
        CommandFixture::Present(name);
    QVERIFY(AddEntries(entries));
    // This is the name the withBot rows list in the channel.
    BotUniqueName = "QvBot";
    // The commands skip protected users themselves, not only through the safelist.
    Settings->SetByPassSafelist(true);
    QVERIFY(ProcessChatCommand("Op", command));
    QCOMPARE(CommandFixture::Queued(), queued);
}

void tst_TargetAndListCommands::protectedUserIsSkippedWhateverTheSafelist() {
    CommandFixture::Present("Bob");
    QVERIFY(CommandFixture::Add("Bob", "Friend"));
    Settings->SetByPassSafelist(false);
    QVERIFY(ProcessChatCommand("Op", "ban Bob"));
    QVERIFY(CommandFixture::Queued().isEmpty());
    // Skipped before the safelist gate could say it removed the action.
    QCOMPARE(f_->chat.lines.size(), 0);
}

void tst_TargetAndListCommands::ping_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("replies");
    // The typed name matches regardless of case, and the reply uses the listed name "Bob".
    QTest::newRow("exact, case aside")
        << "ping BOB" << QStringList{"Bob's ping at login was 31ms."};
    // "b*b" fits Bob and Barb in the order they joined, but not "*Bob", which starts with a star.
    QTest::newRow("pattern") << "ping b*b"
                             << QStringList{"Bob's ping at login was 31ms.",
                                            "Barb's ping at login was -1ms."};
    // A leading star is taken as part of the name, so "*bob" finds only "*Bob".
    QTest::newRow("leading star is an exact name")
        << "ping *bob" << QStringList{"*Bob's ping at login was 0ms."};
    // No fit gives no reply.
    QTest::newRow("no match") << "ping Nobody" << QStringList{};
}

void tst_TargetAndListCommands::ping() {
    QFETCH(QString, command);
    QFETCH(QStringList, replies);
    CommandFixture::Present("Bob", 31);
    CommandFixture::Present("Barb", -1);
    CommandFixture::Present("*Bob", 0);
    QVERIFY(ProcessChatCommand("Op", command));
    QCOMPARE(CommandFixture::Queued(), Replies(replies));
}

void tst_TargetAndListCommands::findUserFourToAReply() {
    // "u*" fits all five names regardless of case; a reply holds at most four, so U5 goes into a
    // second reply. Each name ends with ", ". "search" with no name asks who to search for.
    QVERIFY(AddEntries({"u1=Mod", "u2=Plain", "u3=Mod", "u4=Op", "U5=Plain"}));
    QVERIFY(ProcessChatCommand("Op", "find u*, finduser U3, search nobody, search"));
    QCOMPARE(CommandFixture::Queued(),
             Replies({"User(s) found: u1 (Mod), u2 (Plain), u3 (Mod), u4 (Op), ",
                      "User(s) found: U5 (Plain), ", "User(s) found: u3 (Mod), ",
                      "No users found matching request.", "Who do you want to search for?"}));
}

void tst_TargetAndListCommands::addUser_data() {
    QTest::addColumn<QString>("speaker"); // empty: the console
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("storedRank"); // of "Bob"; empty when none
    QTest::newRow("no rank") << "Op"
                             << "adduser Bob"
                             << "Invalid format specified, do .adduser "
                                "[username] [rank]"
                             << "";
    // A one-character name is refused before the rank is looked at.
    QTest::newRow("one-character name") << "Op"
                                        << "adduser x Mod"
                                        << "Username length is invalid."
                                        << "";
    // Two blanks leave an empty rank word, which is reported as an invalid rank.
    QTest::newRow("two blanks: empty rank text")
        << "Op"
        << "adduser Bob  Mod"
        << "Invalid rank stated, please type .availableranks for a list of ranks."
        << "";
    QTest::newRow("unknown rank")
        << "Op"
        << "adduser Bob Nope"
        << "Invalid rank stated, please type .availableranks for a list of ranks."
        << "";
    // The alias "A" stores the rank's own name, Admin, and the words after it are ignored.
    QTest::newRow("alias typed, rank's own name stored")
        << "Op"
        << "add Bob A more words"
        << "Added Bob to the database with a rank of Admin."
        << "Admin";
    // Op's Admin rank does not give the right to add Plain users.
    QTest::newRow("rank outside the speaker's rights")
        << "Op"
        << "adduser Bob Plain"
        << "You do not have the ability to add users with the rank of Plain."
        << "";
    // Mo holds Helper, whose commands include adduser, yet it is refused Plain all the same.
    QTest::newRow("speaker without rights text, rank without alias")
        << "Mo"
        << "adduser Bob Plain"
        << "You do not have the ability to add users with the rank of Plain."
        << "";
    // The console is not checked for rights, and the entry is stored with BotConsoleName as its
    // adder.
    QTest::newRow("console skips the rights") << ""
                                              << "adduser Bob Plain"
                                              << "Added Bob to the database with a rank of Plain."
                                              << "Plain";
    // Villain is added in every row, so adding it again is refused.
    QTest::newRow("existing name") << "Op"
                                   << "adduser Villain Mod"
                                   << "Villain already exists in the database."
                                   << "";
}

void tst_TargetAndListCommands::addUser() {
    QFETCH(QString, speaker);
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QFETCH(QString, storedRank);
    QVERIFY(AddEntries({"Villain=Plain"}));
    QVERIFY(AddEntries({"Mo=Helper"}));
    if (speaker.isEmpty())
        QVERIFY(ProcessConsoleLine(command));
    else
        QVERIFY(ProcessChatCommand(speaker, command));
    if (speaker.isEmpty())
        QCOMPARE(f_->Shown(), QStringList{reply});
    else
        QCOMPARE(CommandFixture::Queued(), QStringList{"/w " + speaker + " " + reply});
    QCOMPARE(GetUserRank("Bob"), storedRank);
    if (!storedRank.isEmpty()) {
        // FindDatabaseUser gives the index into DatabaseUsers; the delete test takes 0 from it to
        // mean the name is absent.
        const DatabaseUser& entry = DatabaseUsers()[FindDatabaseUser("Bob")];
        QCOMPARE(entry.AddedBy, speaker.isEmpty() ? QString(BotConsoleName) : speaker);
        // Stored at once: a reload keeps it.
        ReadDatabaseValues(false);
        QCOMPARE(GetUserRank("Bob"), storedRank);
    }
}

void tst_TargetAndListCommands::delUser_data() {
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("gone"); // the entry the command removed; empty when none
    QTest::newRow("one-character name") << "Op"
                                        << "deluser x"
                                        << "Username length is invalid."
                                        << "";
    QTest::newRow("nobody") << "Op"
                            << "deluser Nobody"
                            << "User is not in the database."
                            << "";
    // Ghosty's rank Ghost is not in the rank table, and the entry is reported as not in the
    // database.
    QTest::newRow("entry of an undefined rank") << "Op"
                                                << "deluser Ghosty"
                                                << "User is not in the database."
                                                << "";
    QTest::newRow("rank outside the speaker's rights")
        << "Op"
        << "deluser Villain"
        << "You do not have the ability to remove users with a rank of Plain."
        << "";
    // Helper has no right to remove Mod users.
    QTest::newRow("speaker without rights text")
        << "Mo"
        << "deluser ModUser"
        << "You do not have the ability to remove users with a rank of Mod."
        << "";
    // The name is found regardless of case; the reply echoes the typed "moduser", and the stored
    // "ModUser" is the entry that goes.
    QTest::newRow("removed") << "Op"
                             << "del moduser"
                             << "Removed moduser from the database."
                             << "ModUser";
    // Bobby fits only the pattern entry "Bob*", and the removal fails.
    QTest::newRow("only a pattern fits") << "Op"
                                         << "deluser Bobby"
                                         << "Failed to remove Bobby!"
                                         << "";
}

void tst_TargetAndListCommands::delUser() {
    QFETCH(QString, speaker);
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QFETCH(QString, gone);
    QVERIFY(AddEntries({"Villain=Plain", "ModUser=Mod", "Bob*=Mod", "Ghosty=Ghost", "Mo=Helper"}));
    const int before = DatabaseUsers().Count();
    QVERIFY(ProcessChatCommand(speaker, command));
    QCOMPARE(CommandFixture::Queued(), QStringList{"/w " + speaker + " " + reply});
    // The count drops by one only in the row where an entry was removed.
    QCOMPARE(DatabaseUsers().Count(), before - (gone.isEmpty() ? 0 : 1));
    if (!gone.isEmpty()) {
        ReadDatabaseValues(false);
        // After the reload, the removed name is not found (0).
        QCOMPARE(FindDatabaseUser(gone), 0);
    }
}

void tst_TargetAndListCommands::phraseBans() {
    // In turn: "hello" has no star; "*spam*" is added; "*SPAM*" matches it regardless of case;
    // "addphrase" alone is a syntax error; "findphrase *Spam*" echoes the typed form; "*eggs*" is
    // not found.
    QVERIFY(ProcessChatCommand("Op", "addphrase hello, addphrase *spam*, addphrase *SPAM*, "
                                     "addphrase, findphrase *Spam*, findphrase *eggs*"));
    QCOMPARE(CommandFixture::Queued(),
             Replies({"Phrase must contain the asterisk wildcard (*).",
                      "Successfully added phrase to the database.",
                      "Phrase already exists in the database.",
                      "Invalid structure for adding a phrase, syntax is .addphrase <ban.msg>; "
                      "<phrase>",
                      "Phrase *Spam* found.", "Phrase not found."}));
    // The list is indexed from 1, so [1] is the first phrase.
    QCOMPARE(PhraseList()[1].AddedBy, QString("Op"));

    // Written at once: a profile load keeps the phrase.
    ReadPhraseValues(false);
    QCOMPARE(PhraseList().Count(), 1);
    QCOMPARE(PhraseList()[1].Phrase, QString("*spam*"));

    ClearQueue();
    // "*SPAM*" removes "*spam*" regardless of case, so the second delphrase finds nothing.
    QVERIFY(ProcessChatCommand("Op", "delphrase *SPAM*, delphrase *spam*"));
    QCOMPARE(CommandFixture::Queued(), Replies({"Successfully removed phrase.",
                                                "Failed to remove phrase, it doesn't exist."}));
    ReadPhraseValues(false);
    QCOMPARE(PhraseList().Count(), 0);
}

void tst_TargetAndListCommands::clanBans() {
    // In turn: "A" and "ABCDE" have a bad length; "A-B" is not alphanumeric; "Ab1" is added; "AB1"
    // matches it regardless of case; findclan refuses "A B" for its blank and "ABCDE" for its
    // length; "ab1" is found and echoed as typed; "XY" is not found.
    QVERIFY(ProcessChatCommand("Op", "addclan A, addclan ABCDE, addclan A-B, addclan Ab1, "
                                     "addclan AB1, findclan A B, findclan ABCDE, findclan ab1, "
                                     "findclan XY"));
    QCOMPARE(CommandFixture::Queued(),
             Replies({"Clan ban length is invalid, must be between 2, 3 or 4 characters in length.",
                      "Clan ban length is invalid, must be between 2, 3 or 4 characters in length.",
                      "Clan ban is not alphanumeric, must contain a-z, A-Z or 0-9.",
                      "Successfully added clan ban.", "Clan ban already exists in the database.",
                      "Invalid format specified, cannot contain spaces.",
                      "Invalid length specified, must be between 2 and 4 characters.",
                      "Clanban ab1 found.", "Clanban not found."}));
    ReadClanValues(false);
    QCOMPARE(ClanBanList().Count(), 1);
    QCOMPARE(ClanBanList()[1].Tag, QString("Ab1"));
    QCOMPARE(ClanBanList()[1].AddedBy, QString("Op"));

    // A tag listed twice (as a list written elsewhere may hold it) leaves no entry behind.
    QVERIFY(AddClanBan({"AB1", "editor", ""}));
    ClearQueue();
    // The single "delclan ab1" removes both "Ab1" and "AB1", so the second one finds nothing.
    QVERIFY(ProcessChatCommand("Op", "delclan A B, delclan ab1, delclan ab1"));
    QCOMPARE(CommandFixture::Queued(), Replies({"Invalid format specified, cannot contain spaces.",
                                                "Successfully removed clanban.",
                                                "Failed to remove clanban, it doesn't exist."}));
    // 0 means that no entry for the tag is left in memory.
    QCOMPARE(FindClanBan("AB1"), 0);
    ReadClanValues(false);
    QCOMPARE(ClanBanList().Count(), 0);
}

// Names that cannot name a key of the store are refused with a reply naming the reason, as
// every other refusal; the command claims neither success nor an existing entry.
void tst_TargetAndListCommands::refusedEntriesAreNeverASuccess() {
    // The phrase is 261 characters, more than the 254 allowed; the other two names hold a
    // backslash.
    const QString longPhrase = "*" + QString(260, 'x');
    QVERIFY(ProcessChatCommand("Op",
                               "adduser a\\b Mod, addphrase " + longPhrase + ", addphrase *\\o/*"));
    const QString reason = " must not be empty, be longer than 254 characters or contain a "
                           "backslash.";
    QCOMPARE(CommandFixture::Queued(),
             Replies({"Username" + reason, "Phrase" + reason, "Phrase" + reason}));
    // Only Op's entry is in the database, so the refused user was not added.
    QCOMPARE(DatabaseUsers().Count(), 1);
    QCOMPARE(PhraseList().Count(), 0);
}

// A line of several commands: the rights step asks for the speaker's entry as it is by then.
void tst_TargetAndListCommands::rightsFollowTheSpeakersEntryOfTheMoment() {
    QVERIFY(CommandFixture::Add("Boss", "Owner"));
    // Boss removes its own entry first. The two later commands in the line then find no entry for
    // Boss, so they give no reply and change nothing: Carl is not added and Op keeps Admin.
    QVERIFY(ProcessChatCommand("Boss", "deluser Boss, adduser Carl Mod, deluser Op"));
    QCOMPARE(CommandFixture::Queued(), QStringList{"/w Boss Removed Boss from the database."});
    QCOMPARE(GetUserRank("Carl"), QString());
    QCOMPARE(GetUserRank("Op"), QString("Admin"));
}

void tst_TargetAndListCommands::changesThatCannotBeKeptAreNotMade_data() {
    QTest::addColumn<bool>("profileLoaded"); // else the store refuses every write
    QTest::addColumn<bool>("fromConsole");
    QTest::addColumn<QString>("why");
    QTest::newRow("store refuses") << true << false << ", the change could not be saved.";
    QTest::newRow("no profile loaded") << false << false << ": no configuration profile is loaded.";
    QTest::newRow("no profile loaded, console")
        << false << true
        << ": no configuration profile is loaded. A profile needs to be loaded in order for this "
           "bot to function press Ctrl+O to create/load a profile.";
}

// With the store refusing every write, or no profile loaded to keep the lists under (its
// profile deleted), each change says why it was not made, and the lists in memory stay as
// they were.
void tst_TargetAndListCommands::changesThatCannotBeKeptAreNotMade() {
    QFETCH(bool, profileLoaded);
    QFETCH(bool, fromConsole);
    QFETCH(QString, why);
    QVERIFY(CommandFixture::Add("Villain", "Mod"));
    QVERIFY(StorePhraseBan({"*old*", "Op", "then"}));
    QVERIFY(StoreClanBan({"OC", "Op", "then"}));
    const auto lists = [] {
        QStringList lines;
        for (const DatabaseUser& user : DatabaseUsers())
            lines << user.Username + "|" + user.Rank;
        for (const PhraseBanEntry& phrase : PhraseList())
            lines << phrase.Phrase;
        for (const ClanBanEntry& clan : ClanBanList())
            lines << clan.Tag;
        return lines;
    };
    const QStringList before = lists();
    const QString commands = "adduser Carl Mod, deluser Villain, addphrase *new*, "
                             "delphrase *old*, addclan AB, delclan OC";
    {
        // The FullDisk is made only in the rows that keep the profile; in the others, the profile
        // is cleared instead. Both end with this block.
        std::optional<FullDisk> disk;
        if (profileLoaded)
            disk.emplace();
        else
            Config->SetProfile(QString());
        QVERIFY(fromConsole ? ProcessConsoleLine(commands) : ProcessChatCommand("Op", commands));
    }
    const QStringList replies{"Failed to add Carl to the database" + why,
                              "Failed to remove Villain from the database" + why,
                              "Failed to add phrase" + why,
                              "Failed to remove phrase" + why,
                              "Failed to add clan ban" + why,
                              "Failed to remove clanban" + why};
    // From the console, a refused write is shown, and a missing profile is reported through
    // Refused.
    if (fromConsole)
        QCOMPARE(profileLoaded ? f_->Shown() : f_->Refused(), replies);
    else
        QCOMPARE(CommandFixture::Queued(), Replies(replies));
    QCOMPARE(lists(), before);
    // With no profile loaded, there is no store to read the lists back from.
    if (!profileLoaded)
        return;
    // Reloading all three lists from the store shows that nothing was written either.
    ReadDatabaseValues(false);
    ReadPhraseValues(false);
    ReadClanValues(false);
    QCOMPARE(lists(), before);
}

QTEST_MAIN(tst_TargetAndListCommands)
#include "tst_TargetAndListCommands.moc"
