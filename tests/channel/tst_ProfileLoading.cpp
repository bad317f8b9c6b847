// Loading a profile: the announced steps in order, the list readers and writers with their
// lines, damaged entries, the Reconnect argument and the window's part.
#include "channel/BanList.h"
#include "channel/BanLists.h"
#include "channel/ChannelPane.h"
#include "channel/ChannelUsers.h"
#include "channel/ClanList.h"
#include "channel/ListPersistence.h"
#include "channel/OutgoingQueue.h"
#include "channel/ProfileLoading.h"
#include "channel/SettingSweeps.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/SettingsActions.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "tests/channel/ChannelFixture.h"
#include "tests/support/FailingReads.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

using namespace testsupport;

namespace {

struct FakeWindow : IProfileWindow, IChannelPane {
    // Registering in the constructor and clearing in the destructor ties the channel pane to this
    // object's scope, so each test counts only its own window's calls.
    FakeWindow() { SetChannelPane(this); }
    ~FakeWindow() override { SetChannelPane(nullptr); }
    void SetCaption(const QString& text) override { caption = text; }
    void ShowProfileMenuItems() override { ++menuShows; }
    void ShowNoProfile() override {}
    void LayoutMainWindow() override { ++layouts; }
    void ReColorChannelList() override { ++recolors; }
    QString caption;
    // Counts of each window call, so a test can check that one load shows the menu, lays out and
    // recolours once.
    int menuShows = 0, layouts = 0, recolors = 0;
};

// The suffix that every no-profile refusal ends with.
const QString NeedsProfile = " A profile needs to be loaded in order for this bot to function "
                             "press Ctrl+O to create/load a profile.";

QString EntryKey(const QString& list, const QString& name) {
    return ProfileSubkey("Test", list) + "\\" + name;
}
void Put(const QString& list, const QString& name, const QString& value, const QString& text) {
    RegistryAccess->WriteString(EntryKey(list, name), value, text);
}
QString Get(const QString& list, const QString& name, const QString& value) {
    // Gives "<missing>" when the value is absent, so tests can tell a missing value from an empty
    // one.
    return RegistryAccess->ReadString(EntryKey(list, name), value, "<missing>");
}

// Flattens the three lists to one line per entry, users then phrases then clans, each in list
// order, so two loads compare with one QCOMPARE.
QStringList ListContents() {
    QStringList lines;
    for (const DatabaseUser& u : DatabaseUsers())
        lines << "user " + u.Username + "|" + u.Rank + "|" + u.AddedBy + "|" + u.AddedTime;
    for (const PhraseBanEntry& p : PhraseList())
        lines << "phrase " + p.Phrase + "|" + p.AddedBy + "|" + p.AddedTime;
    for (const ClanBanEntry& c : ClanBanList())
        lines << "clan " + c.Tag + "|" + c.AddedBy + "|" + c.AddedTime;
    return lines;
}

// The store file's bytes, once no connection holds it; empty when it cannot be read.
QByteArray StoreFileBytes() {
    QFile store(clsRegistryAccess::StoreFile());
    return store.open(QIODevice::ReadOnly) ? store.readAll() : QByteArray();
}

// Puts a store file of those bytes in the settings folder.
bool PutStoreFile(const QByteArray& bytes) {
    QFile copy(clsRegistryAccess::StoreFile());
    return copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size();
}

// value(0) gives an empty segment for an empty line, so the check never indexes out of range.
bool AnyLineStartsWith(const QList<ChatLine>& lines, const QString& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const ChatLine& line) { return line.value(0).text.startsWith(start); });
}

} // namespace

class tst_ProfileLoading : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyProfileAnnouncesEveryStep();
    void loadsListsAndWritesThemBack();
    void damagedEntriesAreSkipped();
    void writeBackLeavesTheStoreAsWritingEveryEntry();
    void listsReadAheadLoadAsListsReadThen_data();
    void listsReadAheadLoadAsListsReadThen();
    void aFailedReadIsNeverAnEmptyList_data();
    void aFailedReadIsNeverAnEmptyList();
    void recoloursOnceForTheWholeLoad();
    void reconnectDecidesTheChannelLists();
    void reloadSweepsOnlyOnceTheListsAreLoaded();
    void noProfileLoadsNothingButStillSetsTheWindow();
    void readersWithoutProfile();

private:
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
};

void tst_ProfileLoading::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    CreateGlobalInstances();
    Config->SetProfile("Test");
    // Every list is a global; emptying each one keeps a test's entries out of the next.
    ClearChannelUsers();
    ClearBannedList();
    ClearDatabase();
    ClearPhraseBans();
    ClearClanBans();
    ClearClanList();
}

void tst_ProfileLoading::cleanup() {
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

void tst_ProfileLoading::emptyProfileAnnouncesEveryStep() {
    FakeWindow window;
    ChatRecorder chat;
    // Reconnect true; the exact expected sequence proves the order: settings read, written and
    // imported, the queue profile, then clan bans, database and phrase bans, each read, reported
    // empty and written.
    LoadConfigurationProfile(true, window);
    const QList<ChatLine> expected = {
        {{ColorStatus, "Reading configuration values..."}},
        {{ColorStatus, "Writing configuration values..."}},
        {{ColorStatus, "Importing moderation and display values..."}},
        {{ColorInfo, "Using Queue Profile: Default"}},
        {{ColorStatus, "Reading Clanbans..."}},
        {{ColorError, "There are no clanbans or an error occurred."}},
        {{ColorStatus, "Writing Clanbans..."}},
        {{ColorStatus, "Reading Database..."}},
        {{ColorError, "There are no users in the database or an error occurred."}},
        {{ColorStatus, "Writing Database..."}},
        {{ColorStatus, "Reading Phrasebans..."}},
        {{ColorError, "There are no phrasebans or an error occurred."}},
        {{ColorStatus, "Writing Phrasebans..."}},
    };
    QCOMPARE(chat.lines, expected);
    // The settings steps wrote their defaults back, creating the profile's keys.
    QCOMPARE(RegistryAccess->ReadString(ProfileSubkey("Test", ConfigurationKey), "Trigger", "-"),
             QString("."));
    QVERIFY(RegistryAccess->KeyExists(ProfileSubkey("Test", DisplayKey)));
    QCOMPARE(RegistryAccess->ReadString(SettingsRootKey, "Profile", "<missing>"), QString("Test"));
    // The caption names the loaded profile, and each window hook runs once per load.
    QCOMPARE(window.caption, QString("Quorvanel  -- Profile: Test"));
    QCOMPARE(window.menuShows, 1);
    QCOMPARE(window.layouts, 1);
    QCOMPARE(window.recolors, 1);
}

void tst_ProfileLoading::loadsListsAndWritesThemBack() {
    Put(ClanBansKey, "Vy", "AddedBy", "Op");
    Put(ClanBansKey, "Vy", "AddedTime", "then");
    Put(ClanBansKey, "Abc", "AddedTime", "then"); // no adder
    Put(DatabaseKey, "Amy", "Rank", "Owner");
    Put(DatabaseKey, "Bob*", "Rank", "Friend");
    Put(PhrasebansKey, "old name", "Phrase", "*spam*");
    FakeWindow window;
    ChatRecorder chat;
    LoadConfigurationProfile(true, window);

    QVERIFY(chat.Contains(ColorSuccess, "Loaded 2 clans into the clanban list."));
    QVERIFY(chat.Contains(ColorSuccess, "Loaded 2 users into the database."));
    QVERIFY(chat.Contains(ColorSuccess, "Loaded 1 phrases into the phraseban list."));
    // Lookups ignore case; the clan stored without an adder gets "<Bot Console>", while the stored
    // adder "Op" is kept.
    QCOMPARE(ClanBanList()[FindClanBan("abc")].AddedBy, QString("<Bot Console>"));
    QCOMPARE(ClanBanList()[FindClanBan("vy")].AddedBy, QString("Op"));
    // The stored name "Bob*" is found for "Bobcat", so FindDatabaseUser treats stored names as
    // patterns.
    QCOMPARE(DatabaseUsers()[FindDatabaseUser("Bobcat")].Rank, QString("Friend"));
    QCOMPARE(PhraseList()[1].Phrase, QString("*spam*"));

    // Every value the readers filled in is written back.
    QCOMPARE(Get(ClanBansKey, "Abc", "AddedBy"), QString("<Bot Console>"));
    QCOMPARE(Get(DatabaseKey, "Amy", "AddedBy"), QString("<Bot Console>"));
    QVERIFY(Get(DatabaseKey, "Amy", "AddedTime").contains(", "));
    // A phrase is written under a key named after its "Phrase"; the old key stays.
    QCOMPARE(Get(PhrasebansKey, "*spam*", "Phrase"), QString("*spam*"));
    QCOMPARE(Get(PhrasebansKey, "old name", "Phrase"), QString("*spam*"));
}

// The load's write-back leaves out entries the store holds as they are; what it leaves must be
// what writing every entry leaves, row for row, however the values were stored.
void tst_ProfileLoading::writeBackLeavesTheStoreAsWritingEveryEntry() {
    // Eight users with rank Op; Bob gets no adder or time, so the write-back has to fill his in.
    for (const char* name : {"Amy", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal"})
        Put(DatabaseKey, name, "Rank", "Op");
    for (const char* name : {"Amy", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal"}) {
        Put(DatabaseKey, name, "AddedBy", "Op");
        Put(DatabaseKey, name, "AddedTime", "then");
    }
    Put(DatabaseKey, "Cy", "AddedBy", "  Op");                           // read without the blanks
    Put(DatabaseKey, "Dee", "AddedBy", QString("Op\0tail"));             // read up to the NUL
    RegistryAccess->WriteDWORD(EntryKey(DatabaseKey, "Eve"), "Rank", 3); // no text rank
    Put(PhrasebansKey, "a", "Phrase", "X*");
    Put(PhrasebansKey, "a", "AddedBy", "p");
    Put(PhrasebansKey, "X*", "Phrase", "X*"); // written after "a" has written this key
    Put(PhrasebansKey, "X*", "AddedBy", "q");
    for (const char* phrase : {"a", "X*"})
        Put(PhrasebansKey, phrase, "AddedTime", "then");
    Put(ClanBansKey, "C1", "AddedBy", "Op");
    Put(ClanBansKey, "C1", "AddedTime", "then");
    Put(ClanBansKey, "C2", "AddedBy", "Op");
    // Rewrites one stored value's data by SQL, picking the value by its folded name and the key by
    // its name; the data is raw SQL, so a BLOB, an over-long text or non-UTF-8 bytes can be stored
    // where a string write cannot.
    const auto set = [](const char* name, const char* value, const QString& data) {
        QVERIFY(RunStoreSql(QString("UPDATE vals SET data = %1 WHERE fold = '%2' AND key = "
                                    "(SELECT id FROM keys WHERE name = '%3')")
                                .arg(data, value, name)));
    };
    set("Fay", "ADDEDBY", "CAST('Op' AS BLOB)");            // the right text, not stored as text
    set("Gus", "ADDEDTIME", "'" + QString(300, 't') + "'"); // too long to read
    set("Hal", "RANK", "x'4f70ff'");                        // not UTF-8
    // Amy's Rank value is renamed to lower case while its folded name stays, so only the stored
    // spelling differs.
    QVERIFY(RunStoreSql("UPDATE vals SET name = 'rank' WHERE fold = 'RANK' AND key = "
                        "(SELECT id FROM keys WHERE name = 'Amy')"));
    ResetGlobalInstances(); // the last close leaves everything in the file itself
    QFile store(clsRegistryAccess::StoreFile());
    QVERIFY(store.open(QIODevice::ReadOnly));
    // Saved so that the second run starts from the very same file.
    const QByteArray before = store.readAll();
    store.close();

    // Runs the three readers and writers as the load does; with leaveOutHeld it collects the
    // entries the store already holds as read and batches the writes, so writers may leave those
    // out, and without it passes null so every entry is written.
    const auto loadLists = [](bool leaveOutHeld) {
        CreateGlobalInstances();
        Config->SetProfile("Test");
        StoredListEntries clans, users, phrases;
        StoredListEntries* const found[] = {leaveOutHeld ? &clans : nullptr,
                                            leaveOutHeld ? &users : nullptr,
                                            leaveOutHeld ? &phrases : nullptr};
        // optional lets the batch exist only on the leave-out run; it ends when the lambda
        // returns.
        std::optional<clsRegistryAccess::Batch> batch;
        if (leaveOutHeld)
            batch.emplace(*RegistryAccess);
        ReadClanValues(false, found[0]);
        WriteClanValues(found[0]);
        ReadDatabaseValues(false, found[1]);
        WriteDatabaseValues(found[1]);
        ReadPhraseValues(false, found[2]);
        WritePhraseValues(found[2]);
    };
    loadLists(true);
    // The lists and rows after the leave-out run become the expected result for the run that
    // writes every entry.
    const QStringList loaded = ListContents(), leftOut = StoreRows();
    ResetGlobalInstances();

    // A second fresh home gives an empty settings folder, into whose store file the saved bytes
    // are copied.
    FreshHome plainHome;
    QFile copy(clsRegistryAccess::StoreFile());
    QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(before) == before.size());
    copy.close();
    loadLists(false);
    QCOMPARE(ListContents(), loaded);
    QCOMPARE(StoreRows(), leftOut);
    // Key "X*" is written by entry "a" and then by its own entry, so its own adder "q" is what the
    // key ends up holding.
    QCOMPARE(Get(PhrasebansKey, "X*", "AddedBy"), QString("q"));
    ResetGlobalInstances();
}

void tst_ProfileLoading::listsReadAheadLoadAsListsReadThen_data() {
    QTest::addColumn<bool>("changedMeanwhile"); // another copy changes an entry after the read
    QTest::newRow("unchanged") << false;
    QTest::newRow("changed after it was read ahead") << true;
}

// Lists read ahead of the load are loaded as the load would read them then: the same lists, the
// same lines in the same order, the same write-back.
void tst_ProfileLoading::listsReadAheadLoadAsListsReadThen() {
    QFETCH(bool, changedMeanwhile);
    Put(DatabaseKey, "Amy", "Rank", "Owner"); // adder and time filled in
    for (const QString& name : {QString("Bob*"), QString("kay"),
                                QString::fromUtf8("\xE2\x84\xAA"
                                                  "ay")}) {
        Put(DatabaseKey, name, "Rank", "Friend"); // the last, case aside, names "kay" again
        Put(DatabaseKey, name, "AddedBy", "Op");
        Put(DatabaseKey, name, "AddedTime", "then");
    }
    Put(DatabaseKey, "NoRank", "AddedBy", "Op");
    Put(PhrasebansKey, "nested", "Phrase", "a\\b"); // cannot name a key
    Put(PhrasebansKey, "good", "Phrase", "good");
    Put(ClanBansKey, "Vy", "AddedBy", "Op");
    Put(ClanBansKey, "Vy", "AddedTime", "then");
    QVERIFY(RunStoreSql("INSERT INTO keys (parent, name, fold) SELECT parent, '', '' FROM keys"
                        " WHERE name = 'Vy'")); // a clan ban without a tag
    RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, "Test");
    // Each list is read ahead and made ready to load.
    ReadProfileListsAhead();
    for (const QString& list : {ClanBansKey, DatabaseKey, PhrasebansKey})
        QVERIFY(RegistryAccess->TakePreparedSubkeys(ProfileSubkey("Test", list)));
    // The read-ahead and the instances are dropped so the file holds everything before its bytes
    // are saved.
    clsRegistryAccess::DropReadAhead();
    ResetGlobalInstances();
    const QByteArray before = StoreFileBytes();
    QVERIFY(!before.isEmpty());

    struct Load {
        QList<ChatLine> lines;
        QStringList lists, rows;
    };
    const auto load = [&](bool readAhead) {
        FreshHome loadHome;
        // QVERIFY returns from the function it is in; wrapping it in a void lambda lets it fail
        // here inside a lambda that returns a Load.
        [&] { QVERIFY(PutStoreFile(before)); }();
        CreateGlobalInstances();
        Config->SetProfile("Test");
        if (readAhead)
            ReadProfileListsAhead();
        // The change lands after the read-ahead but before the load; the check that Amy's rank
        // reads Master shows that the read-ahead run still loads the changed value.
        if (changedMeanwhile) {
            RegistryAccess->WriteString("HKCU\\Software\\Elsewhere", "Value", "x"); // read by now
            ExecStoreSql("UPDATE vals SET data = 'Master' WHERE data = 'Owner'");
        }
        FakeWindow window;
        ChatRecorder chat;
        LoadConfigurationProfile(true, window);
        // The results are taken before the lists are cleared and the instances reset, so the
        // second run starts empty.
        const Load done{chat.lines, ListContents(), StoreRows()};
        ClearDatabase();
        ClearPhraseBans();
        ClearClanBans();
        ResetGlobalInstances();
        return done;
    };
    // The read-ahead run goes first; both runs start from the same saved bytes in their own fresh
    // home.
    const Load ahead = load(true), now = load(false);
    QCOMPARE(ahead.lines, now.lines);
    QCOMPARE(ahead.lists, now.lists);
    QCOMPARE(ahead.rows, now.rows);
    QCOMPARE(!ahead.lists.filter("user Amy|Master|").isEmpty(), changedMeanwhile);
    QCOMPARE(ahead.lists.filter("user ").size(), 3); // the second "kay" is left out
    // The phrase that cannot name a key is refused with a chat line in the read-ahead run too.
    QVERIFY(AnyLineStartsWith(ahead.lines, "Cannot add the phrase ban \"a\\b\""));
}

void tst_ProfileLoading::damagedEntriesAreSkipped() {
    Put(DatabaseKey, "Amy", "Rank", "Owner");
    // A user without Rank, a phrase key without Phrase and a phrase with a backslash are skipped;
    // only Amy and good load.
    Put(DatabaseKey, "NoRank", "AddedBy", "Op");
    Put(PhrasebansKey, "no phrase", "AddedBy", "Op");
    Put(PhrasebansKey, "nested", "Phrase", "a\\b");
    Put(PhrasebansKey, "good", "Phrase", "good");
    FakeWindow window;
    ChatRecorder chat;
    LoadConfigurationProfile(true, window);
    QCOMPARE(DatabaseUsers().Count(), 1);
    QVERIFY(chat.Contains(ColorSuccess, "Loaded 1 users into the database."));
    QCOMPARE(Get(DatabaseKey, "NoRank", "AddedBy"), QString("Op")); // its key stays
    QCOMPARE(Get(DatabaseKey, "NoRank", "Rank"), QString("<missing>"));
    QCOMPARE(PhraseList().Count(), 1);
    QVERIFY(chat.Contains(ColorSuccess, "Loaded 1 phrases into the phraseban list."));
    // The refused phrase "a\\b" leaves no key "a", so it was not written as a nested path.
    QVERIFY(!RegistryAccess->KeyExists(EntryKey(PhrasebansKey, "a")));
}

void tst_ProfileLoading::aFailedReadIsNeverAnEmptyList_data() {
    QTest::addColumn<FailingReads::Of>("of");
    QTest::addColumn<int>("failing"); // reads in a row
    using Of = FailingReads::Of;
    // Rows fail reads of the read-ahead's threads or of the loading thread: one read, two in a
    // row, or every read from the first failing one on; unary plus passes FromThenOn as a plain
    // int for the int column.
    QTest::newRow("a read of the read-ahead") << Of::OtherThreads << 1;
    QTest::newRow("two reads of the read-ahead") << Of::OtherThreads << 2;
    QTest::newRow("the read-ahead's reads from one on")
        << Of::OtherThreads << +FailingReads::FromThenOn;
    QTest::newRow("a read of the load") << Of::ThisThread << 1;
    QTest::newRow("the load's reads from one on") << Of::ThisThread << +FailingReads::FromThenOn;
}

// Whichever reads of a start-up's profile load fail, each list is loaded whole or the chat says
// it could not be read; a user database that could not be read moderates no one. (A page whose
// read failed is read again by the next step that needs it, so a run of failures reaches
// further steps than one does.)
void tst_ProfileLoading::aFailedReadIsNeverAnEmptyList() {
    QFETCH(FailingReads::Of, of);
    QFETCH(int, failing);
    // Start-up's profile, named first: the profile's values come after it in the store.
    Config->SetProfile(DefaultProfileName);
    RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, DefaultProfileName);
    const auto put = [](const QString& list, const QString& name, const QString& value,
                        const QString& text) {
        RegistryAccess->WriteString(ProfileSubkey(DefaultProfileName, list) + "\\" + name, value,
                                    text);
    };
    // Three users, one clan ban and one phrase ban give each list a known full count to check
    // against.
    for (const auto& [name, rank] :
         {std::pair("Boss", "Master"), std::pair("Op", "Operator"), std::pair("Pal", "Friend")}) {
        put(DatabaseKey, name, "Rank", rank);
        put(DatabaseKey, name, "AddedBy", "Op");
        put(DatabaseKey, name, "AddedTime", "then");
    }
    put(ClanBansKey, "Vy", "AddedBy", "Op");
    put(PhrasebansKey, "spam", "Phrase", "spam");
    {
        // A profile loaded before holds its settings too.
        FakeWindow window;
        ChatRecorder chat;
        LoadConfigurationProfile(true, window);
    }
    ResetGlobalInstances();
    const QByteArray before = StoreFileBytes();
    QVERIFY(!before.isEmpty());

    // Loads a copy of the store as start-up does, failing reads from that one; the reads counted.
    struct Load {
        QStringList chat;
        int users = 0, clans = 0, phrases = 0;
        bool unread = false, moderates = false;
    };
    // Fails reads from the given one on, failing times or indefinitely, and reports in reads how
    // many reads the run made.
    const auto load = [&](int first, int& reads) {
        FreshHome loadHome;
        // qFatal, not QVERIFY, because QVERIFY's bare return cannot give a Load; it stops the
        // whole run.
        if (!PutStoreFile(before))
            qFatal("the store could not be copied");
        Load result;
        {
            FailingReads faults(of, first, failing);
            faults.FailWith(SQLITE_IOERR_CORRUPTFS); // what a read that failed with EIO gives
            CreateGlobalInstances();
            Config->SetProfile(DefaultProfileName);
            FakeWindow window;
            ChatRecorder chat;
            ReadProfileListsAhead();
            LoadConfigurationProfile(true, window);
            clsRegistryAccess::DropReadAhead();
            // Operator flags are set only to ask ModeratesUsers, then cleared again before the
            // instances are reset.
            BotFlags = FlagOperator;
            result = {chat.Texts(),         DatabaseUsers().Count(), ClanBanList().Count(),
                      PhraseList().Count(), DatabaseUnread(),        ModeratesUsers()};
            BotFlags = 0;
            ResetGlobalInstances();
            reads = faults.Reads();
        }
        ClearDatabase();
        ClearClanBans();
        ClearPhraseBans();
        // Clears the unread mark a failed run may have set, so the next run starts unmarked.
        SetDatabaseUnread(false);
        return result;
    };
    int reads = 0;
    // Never fails no read, so this run gives the full counts and how many reads one load takes.
    const Load whole = load(FailingReads::Never, reads);
    QCOMPARE(whole.users, 3);
    QVERIFY(!whole.unread && whole.moderates);
    QVERIFY(reads > 0);
    const auto said = [](const Load& l, const QString& start) {
        return std::any_of(l.chat.begin(), l.chat.end(),
                           [&](const QString& line) { return line.startsWith(start); });
    };
    // A few reads past the count: the threads' reads interleave differently from load to load.
    for (int first = 1; first <= reads + 4; ++first) {
        int unused = 0;
        const Load l = load(first, unused);
        const QString at = QString("reads failing from %1: ").arg(first) + l.chat.join(" / ");
        if (said(l, "The configuration profile Default was not loaded"))
            continue; // the store could not be opened: nothing is loaded
        // Either all three users load, or the chat says the database could not be read, it is
        // marked unread and no one is moderated.
        QVERIFY2(l.users == 3 || (said(l, "The user database could not be read from ") &&
                                  l.unread && !l.moderates),
                 qPrintable(at));
        // A partly read database is never loaded.
        QVERIFY2(l.users == 3 || l.users == 0, qPrintable(at));
        QVERIFY2(l.clans == 1 || said(l, "The clanbans could not be read from "), qPrintable(at));
        QVERIFY2(l.phrases == 1 || said(l, "The phrasebans could not be read from "),
                 qPrintable(at));
        // A list that fails is reported as unreadable, never announced as loaded with 0 entries.
        QVERIFY2(!said(l, "Loaded 0 "), qPrintable(at));
        // The file itself is whole, which SQLite can tell once a read succeeds again.
        if (failing != FailingReads::FromThenOn)
            QVERIFY2(!at.contains("damaged"), qPrintable(at));
    }
}

void tst_ProfileLoading::recoloursOnceForTheWholeLoad() {
    // Fifty users loaded in one go must still give exactly one recolour.
    for (int i = 0; i < 50; ++i)
        Put(DatabaseKey, "User" + QString::number(i), "Rank", "Op");
    FakeWindow window;
    LoadConfigurationProfile(false, window);
    QCOMPARE(DatabaseUsers().Count(), 50);
    QCOMPARE(window.recolors, 1);
}

void tst_ProfileLoading::reconnectDecidesTheChannelLists() {
    FakeWindow window;
    // One entry in each channel list and one queued line; Reconnect false keeps them all, true
    // empties each.
    AddChannelUser(ChannelUser{"Amy", 0, 0, 0, 0, "", "Amy"});
    AddBannedUser(BannedUser{"Bob", "Op", "then", ""});
    ResetQueueState();
    Queue().OutgoingQueue << "hello";
    AddClanMember({"Cid", 2, 1});
    LoadConfigurationProfile(false, window);
    QCOMPARE(ChannelUsers().Count(), 1);
    QCOMPARE(BanList().Count(), 1);
    QCOMPARE(Queue().OutgoingQueue.size(), 1);
    QCOMPARE(ClanList().Count(), 1);
    LoadConfigurationProfile(true, window);
    QCOMPARE(ChannelUsers().Count(), 0);
    QCOMPARE(BanList().Count(), 0);
    QVERIFY(Queue().OutgoingQueue.isEmpty());
    QCOMPARE(ClanList().Count(), 0);
}

// The lockdown, client and idle sweeps that the settings start see the safelist of the profile
// being loaded, not the emptied database.
void tst_ProfileLoading::reloadSweepsOnlyOnceTheListsAreLoaded() {
    // The Friend rank sets Friend=Y, which puts Pal, stored with that rank, on the safelist the
    // sweeps check.
    QVERIFY(LoadRankFile(home_->Path(), "{\nRank=Friend\nFriend=Y\n}\n"));
    OpenQueueSettings queue;
    SetQueueSettings(&queue);
    InstallSettingSweeps();
    Put(DatabaseKey, "Pal", "Rank", "Friend");
    // Turns on lockdown, client banning with STAR, and idle kicking for the profile.
    for (const auto& [key, value] : {std::pair{"Moderation\\LockDown", "Enabled"},
                                     {"Moderation\\ClientBanning", "Enabled"},
                                     {"Moderation\\ClientBanning", "STAR"},
                                     {"Moderation\\IdleKicking", "Enabled"}})
        RegistryAccess->WriteDWORD(ProfileSubkey("Test", key), value, 1);
    FakeWindow window;
    LoadConfigurationProfile(true, window);
    // After the first load the bot gets operator flags, two users join, an hour passes on the fake
    // clock, and the queue is emptied so the reload's sweeps alone fill it.
    BotFlags = 0x02;
    AddChannelUser(ChannelUser{"Pal", 0, 0, 0, 0, "RATS 0 0 0", "Pal"});
    AddChannelUser(ChannelUser{"Stranger", 0, 0, 0, 0, "RATS 0 0 0", "Stranger"});
    clock_->Advance(3600000);
    ResetQueueState();

    // The reload runs the sweeps; the queue is copied and the installed state undone before any
    // check, because a failing QVERIFY returns at once and would skip this cleanup.
    LoadConfigurationProfile(false, window);
    const QStringList queued = Queue().OutgoingQueue;
    InstalledSettingsActions() = {};
    SetQueueSettings(nullptr);
    BotFlags = 0;
    // The stranger is banned by lockdown, while Pal, from the database being loaded, appears in no
    // queued line.
    QVERIFY(queued.contains("/ban Stranger LockDown"));
    for (const QString& line : queued)
        QVERIFY2(!line.contains("Pal"), qPrintable(line));
}

void tst_ProfileLoading::noProfileLoadsNothingButStillSetsTheWindow() {
    Config->SetProfile("");
    // A stale stored profile name, which the load must overwrite with an empty one.
    RegistryAccess->WriteString(SettingsRootKey, "Profile", "Old");
    FakeWindow window;
    ChatRecorder chat;
    LoadConfigurationProfile(true, window);
    for (const QString& refusal : {QString("Cannot load null configuration profile."),
                                   QString("Unable to write clanban values to a null profile."),
                                   QString("Unable to read database values from a null profile."),
                                   QString("Unable to write database values to a null profile."),
                                   QString("Unable to write phraseban values to a null profile.")})
        QVERIFY2(chat.Contains(ColorError, refusal + NeedsProfile), qPrintable(refusal));
    QCOMPARE(RegistryAccess->ReadString(SettingsRootKey, "Profile", "<missing>"), QString());
    QVERIFY(window.caption.endsWith(" -- Profile: "));
    QCOMPARE(window.menuShows, 1);
    QCOMPARE(window.layouts, 1);
}

void tst_ProfileLoading::readersWithoutProfile() {
    // With no profile the phrase reader leaves its list as it was while the clan reader empties
    // its own; each reports one line.
    QVERIFY(AddPhraseBan({"kept", "", ""}));
    QVERIFY(AddClanBan({"Gone", "", ""}));
    Config->SetProfile("");
    ChatRecorder chat;
    ReadPhraseValues(false);
    ReadClanValues(false);
    QCOMPARE(PhraseList().Count(), 1);
    QCOMPARE(ClanBanList().Count(), 0);
    QCOMPARE(chat.lines.size(), 2);
}

QTEST_MAIN(tst_ProfileLoading)
#include "tst_ProfileLoading.moc"
