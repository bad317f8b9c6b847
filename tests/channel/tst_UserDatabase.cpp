// The user database: which entry applies to a user (the pattern rules and the rule that a
// looked-up name is never a pattern), and how additions and removals reach the store.
#include "channel/ChannelPane.h"
#include "channel/UserDatabase.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// The counter registers itself as the channel pane for its lifetime and counts each recolour
// request. The destructor clears the registration, so a later test cannot reach a destroyed pane.
struct RecolorCounter : IChannelPane {
    RecolorCounter() { SetChannelPane(this); }
    ~RecolorCounter() override { SetChannelPane(nullptr); }
    void ReColorChannelList() override { ++count; }
    int count = 0;
};

// The added time and the adder are fixed, so in the tests only the name and the rank vary; the
// rank defaults to "Op".
DatabaseUser Entry(const QString& name, const QString& rank = "Op") {
    return DatabaseUser{name, "1/1/26, 12:00:00", "Tester", rank};
}

// An entry is stored as a subkey named after the user under the profile's database key, joined
// with a backslash; this is why a backslash in a name would address a nested key.
QString EntryKey(const QString& name) {
    return ProfileSubkey("Test", DatabaseKey) + "\\" + name;
}

// The subkeys are read straight from the store, so this shows what was written or deleted
// regardless of the list held in memory.
QStringList StoredNames() {
    QStringList names;
    RegistryAccess->EnumKeys(ProfileSubkey("Test", DatabaseKey), names);
    return names;
}

} // namespace

class tst_UserDatabase : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void findDatabaseUser_data();
    void findDatabaseUser();
    void nameKeyFoldsCase_data();
    void nameKeyFoldsCase();
    void getUserRankUsesNoWildcards();
    void addWritesEntryAndRecolours();
    void addRefusesExistingNameInAnotherCase();
    void addRefusesUnstorableNames_data();
    void addRefusesUnstorableNames();
    void removeDeletesKeyAndKeepsLookupsRight();
    void removeOfUnstorableNameTouchesNoKey();
    void lookupsFollowEveryChange();
    void rememberedNamesAnswerAsAFreshDatabase();
    void recolorBatchHoldsRecolouring();
    void bulkRemovalRecoloursOnceAndKeepsLookupsRight();
    void replaceLeavesOutDuplicatesAndUnstorableNames();
    void exactLookupsHoldInALongList();

private:
    // Each test gets its own FreshHome and ScopedClock, created in init and destroyed in cleanup
    // in reverse order.
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
};

// The globals are created after the home exists, and the database is cleared only once profile
// "Test" is selected, the profile that EntryKey and StoredNames read.
void tst_UserDatabase::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    CreateGlobalInstances();
    Config->SetProfile("Test");
    ClearDatabase();
}

void tst_UserDatabase::cleanup() {
    // The database is cleared while the globals still exist; then the clock and home are released
    // in reverse of their creation.
    ClearDatabase();
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

// A looked-up name is matched exactly first and against patterns only after that, without regard
// to case. In these rows an entry acts as a pattern only when it holds a '*' and does not begin
// with one, so "*Ghost", "*Acc*x" and "Z?d" match only their own spelling. Inside a pattern '?'
// fits one character. Patterns are tried in the order they were added, so "Ann1" gets "An*" rather
// than "An?1*".
void tst_UserDatabase::findDatabaseUser_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact entry wins over an earlier pattern") << "bobby"
                                                              << "Bobby";
    QTest::newRow("pattern entry fits") << "Bobcat"
                                        << "Bob*";
    QTest::newRow("exact plain entry") << "BOB"
                                       << "Bob";
    QTest::newRow("starred entry is a plain name") << "*ghost"
                                                   << "*Ghost";
    QTest::newRow("starred entry is no pattern") << "Ghost"
                                                 << "";
    QTest::newRow("starred entry with more stars is plain") << "*acc*X"
                                                            << "*Acc*x";
    QTest::newRow("starred entry's stars are no wildcards") << "*accYx"
                                                            << "";
    QTest::newRow("question-mark entry is plain") << "Zed"
                                                  << "";
    QTest::newRow("question-mark entry by its own name") << "z?d"
                                                         << "Z?d";
    QTest::newRow("pattern with question mark") << "xA7z"
                                                << "X?7*";
    QTest::newRow("first fitting pattern wins") << "Ann1"
                                                << "An*";
    QTest::newRow("unknown name") << "Nobody"
                                  << "";
    QTest::newRow("empty name") << ""
                                << "";
    // A looked-up name is never a pattern: a user whose name holds wildcards must not take
    // the rank of the account it fits.
    QTest::newRow("name with question mark does not borrow") << "B?b"
                                                             << "";
    QTest::newRow("name of a star does not borrow") << "*"
                                                    << "";
    QTest::newRow("starred name does not borrow") << "*"
                                                     "ob"
                                                  << "";
    QTest::newRow("diablo name does not borrow its account") << "Char*Bob"
                                                             << "";
    QTest::newRow("name with star fits no plain entry") << "Bo*"
                                                        << "";
}

void tst_UserDatabase::findDatabaseUser() {
    // The order of these additions sets their indices and decides which pattern wins; every
    // addition must succeed.
    for (const char* name :
         {"Bob*", "Bobby", "Bob", "*Ghost", "*Acc*x", "Z?d", "An*", "An?1*", "X?7*"})
        QVERIFY(AddDatabaseUser(Entry(name)));
    QFETCH(QString, name);
    QFETCH(QString, found);
    // FindDatabaseUser returns a 1-based index, and 0 picks the empty entry, so "not found" shows
    // as an empty Username.
    QCOMPARE(DatabaseUsers()[FindDatabaseUser(name)].Username, found);
}

// The key lower-cases letters, non-ASCII ones included, and leaves the other characters as they
// are.
void tst_UserDatabase::nameKeyFoldsCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("already folded") << "bob[x]_1"
                                    << "bob[x]_1";
    QTest::newRow("capital first") << "User42"
                                   << "user42";
    QTest::newRow("capital after a folded run") << "clan7*AB"
                                                << "clan7*ab";
    QTest::newRow("all capitals") << "ZED"
                                  << "zed";
    QTest::newRow("brackets beside the capitals") << "@[Z]^"
                                                  << "@[z]^";
    QTest::newRow("non-ASCII after capitals")
        << QStringView(u"ABc\u00C9").toString() << QStringView(u"abc\u00E9").toString();
    QTest::newRow("non-ASCII first")
        << QStringView(u"\u00C9A").toString() << QStringView(u"\u00E9a").toString();
    QTest::newRow("empty") << ""
                           << "";
}

// Entries are told apart by this key, so two spellings of one name must meet in it.
void tst_UserDatabase::nameKeyFoldsCase() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(DatabaseNameKey(name), key);
    // Upper-casing the name must give the same key, so any two spellings of one name collide.
    QCOMPARE(DatabaseNameKey(name.toUpper()), DatabaseNameKey(key));
}

// GetUserRank looks up names exactly: the entry "Bob*" answers only to its own spelling, in any
// case, and never fits "Bobcat".
void tst_UserDatabase::getUserRankUsesNoWildcards() {
    QVERIFY(AddDatabaseUser(Entry("Bob*", "Friend")));
    QVERIFY(AddDatabaseUser(Entry("Amy", "Owner")));
    QCOMPARE(GetUserRank("AMY"), QString("Owner"));
    QCOMPARE(GetUserRank("Bob*"), QString("Friend"));
    QCOMPARE(GetUserRank("Bobcat"), QString());
    QCOMPARE(GetUserRank(""), QString());
}

void tst_UserDatabase::addWritesEntryAndRecolours() {
    RecolorCounter pane;
    // AddedBy and AddedTime are left blank so the test can check how the add fills them in.
    QVERIFY(AddDatabaseUser(DatabaseUser{"Amy", "", "", "Owner"}));
    QCOMPARE(pane.count, 1);
    const DatabaseUser& added = DatabaseUsers()[1];
    // A blank adder becomes "<Bot Console>", and a blank time is filled from the clock in a form
    // that holds ", ".
    QCOMPARE(added.AddedBy, QString("<Bot Console>"));
    QVERIFY(added.AddedTime.contains(", "));
    // The default "-" tells a missing value apart from an empty one; each of the three values must
    // be written under the entry's own key.
    QCOMPARE(RegistryAccess->ReadString(EntryKey("Amy"), "Rank", "-"), QString("Owner"));
    QCOMPARE(RegistryAccess->ReadString(EntryKey("Amy"), "AddedBy", "-"), QString("<Bot Console>"));
    QCOMPARE(RegistryAccess->ReadString(EntryKey("Amy"), "AddedTime", "-"), added.AddedTime);
}

void tst_UserDatabase::addRefusesExistingNameInAnotherCase() {
    QVERIFY(AddDatabaseUser(Entry("Amy", "Owner")));
    // The pane is made after the first add, so it counts only what the refused add does.
    RecolorCounter pane;
    // The name key folds case, so "AMY" clashes with "Amy". The refusal leaves the list, the
    // stored rank and the store's keys unchanged and asks for no recolour.
    QVERIFY(!AddDatabaseUser(Entry("AMY", "Banned")));
    QCOMPARE(DatabaseUsers().Count(), 1);
    QCOMPARE(RegistryAccess->ReadString(EntryKey("Amy"), "Rank", "-"), QString("Owner"));
    QCOMPARE(StoredNames(), QStringList{"Amy"});
    QCOMPARE(pane.count, 0);
}

void tst_UserDatabase::addRefusesUnstorableNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("backslash") << "Evil\\Nested";
    QTest::newRow("trailing backslash") << "Evil\\";
    // 255 characters is one past the 254 that the error message allows.
    QTest::newRow("longer than the store keeps") << QString(255, 'a');
}

void tst_UserDatabase::addRefusesUnstorableNames() {
    QFETCH(QString, name);
    ChatRecorder chat;
    // Every refusal prints exactly one error line in the chat and does not even create the
    // profile's database key.
    QVERIFY(!AddDatabaseUser(Entry(name)));
    QCOMPARE(DatabaseUsers().Count(), 0);
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0], (ChatLine{{ColorError, "Cannot add \"" + name +
                                                       "\" to the database: a name must not be "
                                                       "empty, be longer than 254 characters or "
                                                       "contain a backslash."}}));
    QVERIFY(!RegistryAccess->KeyExists(ProfileSubkey("Test", DatabaseKey)));
}

void tst_UserDatabase::removeDeletesKeyAndKeepsLookupsRight() {
    for (const char* name : {"A*", "Bob", "Cy"})
        QVERIFY(AddDatabaseUser(Entry(name)));
    RecolorCounter pane;
    // Removal finds the entry without regard to case, deletes its key and recolours once.
    QVERIFY(RemoveDatabaseUser("BOB"));
    QCOMPARE(pane.count, 1);
    QCOMPARE(StoredNames(), (QStringList{"A*", "Cy"}));
    // Later entries move down one place: "Cy" goes from 3 to 2, while "Ann" still fits the pattern
    // "A*" at 1.
    QCOMPARE(DatabaseUsers()[2].Username, QString("Cy"));
    QCOMPARE(FindDatabaseUser("cy"), 2);
    QCOMPARE(FindDatabaseUser("Ann"), 1);
    QCOMPARE(FindDatabaseUser("Bob"), 0);

    // A key left in the store without an entry in memory is deleted all the same.
    RegistryAccess->WriteString(EntryKey("Stale"), "Rank", "Op");
    // The stale key has no entry in memory, so the removal returns false, yet the key is deleted
    // and no recolour is asked for.
    QVERIFY(!RemoveDatabaseUser("stale"));
    QCOMPARE(StoredNames(), (QStringList{"A*", "Cy"}));
    QCOMPARE(pane.count, 1);
}

// A name asked about before a change is answered afresh after it.
void tst_UserDatabase::lookupsFollowEveryChange() {
    // Each assert here would fail if an answer from before the change were served again: after
    // "Bob*" goes, "B*" moves down to index 1.
    QCOMPARE(FindDatabaseUser("Bobcat"), 0);
    QVERIFY(AddDatabaseUser(Entry("Bob*")));
    QCOMPARE(FindDatabaseUser("Bobcat"), 1);
    QVERIFY(AddDatabaseUser(Entry("B*")));
    // PatternEntriesFitting lists every pattern entry that fits, in index order, not only the
    // first one.
    QCOMPARE(PatternEntriesFitting("Bobcat"), (QList<int>{1, 2}));
    QVERIFY(RemoveDatabaseUser("Bob*"));
    QCOMPARE(FindDatabaseUser("Bobcat"), 1);
    QCOMPARE(DatabaseUsers()[1].Username, QString("B*"));
    ClearDatabase();
    QCOMPARE(FindDatabaseUser("Bobcat"), 0);
}

// Names asked about before a change are answered after it as a database loaded afresh with the
// same entries answers them, through additions of names and patterns and removals around them.
void tst_UserDatabase::rememberedNamesAnswerAsAFreshDatabase() {
    const QStringList names{"Bobcat", "bob", "Bob", "Barb", "Ann", "Anna", "x*Bob", "*Bob", "Cy"};
    // For each name, answers records its index and its list of fitting patterns as
    // "name:index:fits", so the lookups can be compared as a whole.
    const auto answers = [&names] {
        QStringList all;
        for (const QString& name : names)
            all << QString("%1:%2:%3").arg(name).arg(FindDatabaseUser(name)).arg([&] {
                QStringList fits;
                for (const int index : PatternEntriesFitting(name))
                    fits << QString::number(index);
                return fits.join(',');
            }());
        return all;
    };
    const auto freshAnswers = [&answers] {
        // The entries are copied first because InstallDatabase replaces the table they come from;
        // the installed copy then stays in use for the next change.
        const QList<DatabaseUser> entries(DatabaseUsers().begin(), DatabaseUsers().end());
        DatabaseBuild fresh(entries.size());
        for (const DatabaseUser& entry : entries)
            fresh.Add(LoadableDatabaseUser(entry));
        InstallDatabase(fresh);
        return answers();
    };
    const QList<std::function<void()>> changes{
        [] { AddDatabaseUser(Entry("B*")); },         [] { AddDatabaseUser(Entry("Bob")); },
        [] { AddDatabaseUser(Entry("A*n*")); },       [] { AddDatabaseUser(Entry("*Bob")); },
        [] { AddDatabaseUser(Entry("Bo*")); },        [] { RemoveDatabaseUser("B*"); },
        [] { RemoveDatabaseUsers({"bob", "A*n*"}); }, [] { AddDatabaseUser(Entry("?nn")); },
    };
    // "C*" gives the database a pattern before any change is made.
    QVERIFY(AddDatabaseUser(Entry("C*")));
    for (const auto& change : changes) {
        // Asking every name before the change fills whatever answers the lookups remember, so the
        // check after the change proves they were renewed.
        answers(); // every name remembered before the change
        change();
        const QStringList remembered = answers();
        // Names such as "x*Bob" and "*Bob" are only looked up, never matched as patterns, and must
        // still agree with the rebuilt database.
        QCOMPARE(remembered, freshAnswers());
    }
}

void tst_UserDatabase::removeOfUnstorableNameTouchesNoKey() {
    QVERIFY(AddDatabaseUser(Entry("Amy")));
    // A real nested key exists under Amy's key, so a removal that accepted the backslash would
    // delete it.
    RegistryAccess->WriteString(EntryKey("Amy") + "\\Inner", "Rank", "Op");
    QVERIFY(!RemoveDatabaseUser("Amy\\Inner"));
    QVERIFY(RegistryAccess->KeyExists(EntryKey("Amy") + "\\Inner"));
    // An empty name must not resolve to the database key itself, which remains, and the entry
    // "Amy" is left as it was.
    QVERIFY(!RemoveDatabaseUser(""));
    QVERIFY(RegistryAccess->KeyExists(ProfileSubkey("Test", DatabaseKey)));
    QCOMPARE(DatabaseUsers().Count(), 1);
}

void tst_UserDatabase::recolorBatchHoldsRecolouring() {
    RecolorCounter pane;
    {
        // While a batch is alive, additions and removals ask for no recolour, and ending the batch
        // does not recolour either, so the caller must call ReColorChannelList afterwards.
        RecolorBatch batch;
        for (const char* name : {"A", "B", "C"})
            QVERIFY(AddDatabaseUser(Entry(name)));
        QVERIFY(RemoveDatabaseUser("B"));
    }
    QCOMPARE(pane.count, 0);
    ReColorChannelList();
    QCOMPARE(pane.count, 1);
}

void tst_UserDatabase::bulkRemovalRecoloursOnceAndKeepsLookupsRight() {
    for (const char* name : {"A*", "Bob", "Cy", "Dee*"})
        QVERIFY(AddDatabaseUser(Entry(name)));
    RegistryAccess->WriteString(EntryKey("Stale"), "Rank", "Op");
    // The generation is read before the bulk removal so the check below can show that it moved
    // forward.
    const quint64 generation = DatabaseUsers().Generation();
    RecolorCounter pane;
    // "Stale" has only a key, "Nobody" nothing, "Evil\Cy" cannot name an entry's key.
    QCOMPARE(RemoveDatabaseUsers({"bob", "A*", "Stale", "Nobody", "Evil\\Cy"}), 2);
    // The whole batch asks for one recolour, not one for each name.
    QCOMPARE(pane.count, 1);
    QCOMPARE(StoredNames(), (QStringList{"Cy", "Dee*"}));
    QVERIFY(DatabaseUsers().Generation() > generation);
    QCOMPARE(DatabaseUsers().Count(), 2);
    QCOMPARE(FindDatabaseUser("Cy"), 1);
    // The remaining entries are renumbered: "Cy" is at 1, and "Deedee" fits "Dee*" at 2.
    QCOMPARE(FindDatabaseUser("Deedee"), 2);
    QCOMPARE(FindDatabaseUser("Ann"), 0);

    // A bulk removal that removes nothing returns 0 and asks for no recolour.
    QCOMPARE(RemoveDatabaseUsers({"Nobody"}), 0);
    QCOMPARE(pane.count, 1);
}

void tst_UserDatabase::replaceLeavesOutDuplicatesAndUnstorableNames() {
    QVERIFY(AddDatabaseUser(Entry("Old")));
    ChatRecorder chat;
    RecolorCounter pane;
    // Replacement keeps the first of two names that differ only in case and leaves out the empty
    // name; it changes only the list in memory.
    ReplaceDatabase({Entry("Amy", "Owner"), Entry("B*"), Entry("AMY", "Banned"), Entry("")});
    QCOMPARE(pane.count, 1);
    QCOMPARE(DatabaseUsers().Count(), 2);
    // The "Owner" entry comes before the later "AMY", so it is the one kept.
    QCOMPARE(DatabaseUsers()[1].Rank, QString("Owner"));
    QCOMPARE(FindDatabaseUser("amy"), 1);
    QCOMPARE(FindDatabaseUser("Bert"), 2);
    QCOMPARE(FindDatabaseUser("Old"), 0);
    QCOMPARE(chat.lines.size(), 1);              // the nameless entry
    QCOMPARE(StoredNames(), QStringList{"Old"}); // nothing written, nothing deleted
}

// Long enough for the name lookup to grow many times, with names alike but for their case and
// numbers.
void tst_UserDatabase::exactLookupsHoldInALongList() {
    // 3000 entries, then removing 1500 of them, make the name lookup grow and shrink many times.
    constexpr int Entries = 3000;
    QList<DatabaseUser> entries;
    for (int i = 1; i <= Entries; ++i)
        entries.append(Entry("User" + QString::number(i)));
    // The duplicate in another case is left out, so the count stays at 3000 and entry 17 keeps the
    // rank "Op".
    entries.append(Entry("USER17", "Banned")); // a duplicate, left out
    ReplaceDatabase(entries);
    QCOMPARE(DatabaseUsers().Count(), Entries);
    for (int i = 1; i <= Entries; ++i)
        QCOMPARE(FindExactDatabaseUser("uSER" + QString::number(i)), i);
    QCOMPARE(DatabaseUsers()[17].Rank, QString("Op"));
    QCOMPARE(FindExactDatabaseUser("User0"), 0);
    QCOMPARE(FindExactDatabaseUser("User" + QString::number(Entries + 1)), 0);

    QStringList odd;
    for (int i = 1; i <= Entries; i += 2)
        odd.append("User" + QString::number(i));
    QCOMPARE(RemoveDatabaseUsers(odd), Entries / 2);
    for (int i = 1; i <= Entries; ++i)
        QCOMPARE(FindExactDatabaseUser("user" + QString::number(i)), i % 2 == 0 ? i / 2 : 0);
    QVERIFY(AddDatabaseUser(Entry("User1")));
    // The list now holds 1500 entries, so the new "User1" is appended at 1501.
    QCOMPARE(FindExactDatabaseUser("USER1"), Entries / 2 + 1);
}

// QTEST_GUILESS_MAIN builds a QCoreApplication; the pane the tests use is only the counter
// registered above.
QTEST_GUILESS_MAIN(tst_UserDatabase)
#include "tst_UserDatabase.moc"
