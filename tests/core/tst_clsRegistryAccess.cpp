// The settings store: path forms, the read rules of text and 32-bit values, enumeration,
// deletion, refused paths and texts, and two writers sharing one store file.
#include "core/SettingsTree.h"
#include "core/StoreMessages.h"
#include "core/clsRegistryAccess.h"
#include "platform/SettingsFolder.h"
#include "tests/support/FailingReads.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// Set in the environment of a copy of this test that only writes to the store and exits.
const char* const ChildWritesEnv = "QV_STORE_TEST_CHILD_WRITES";
// The prefix of the child's value names, so each writer's names are its own; the count comes from
// ChildWritesEnv.
const char* const ChildPrefixEnv = "QV_STORE_TEST_CHILD_PREFIX";
// The key that every writer, parent and children alike, writes its numbered values to.
const QString SharedKey = QStringLiteral("HKCU\\Software\\Quorvanel\\Shared");

// Writes count numbers named prefix0 up to prefix(count-1), each holding its index. ok is tested
// after the write, so a failure does not skip the later writes, and the result is true only if
// every write worked.
bool WriteNumbered(clsRegistryAccess& reg, const QString& prefix, int count) {
    bool ok = true;
    for (int i = 0; i < count; ++i)
        ok = reg.WriteDWORD(SharedKey, prefix + QString::number(i), i) && ok;
    return ok;
}

// Runs in a child started with ChildWritesEnv set. Its own accessor writes the numbered values,
// and exit code 0 tells the parent that every write worked.
int RunChildWriter() {
    clsRegistryAccess reg;
    const int count = qEnvironmentVariableIntValue(ChildWritesEnv);
    return WriteNumbered(reg, qEnvironmentVariable(ChildPrefixEnv), count) ? 0 : 1;
}

// The store's database file; its -wal and -shm files sit beside it under the same name.
QString StoreFile() {
    return QDir(SettingsFolder()).filePath("settings.db");
}

// Subkeys with values that read as something else than they were written: led by blanks, cut
// at a NUL, a number, too long, stored as bytes, and a value of a subkey's subkey.
void MakeListOfOddValues(clsRegistryAccess& reg, const QString& list) {
    // Leading blanks are dropped on reading, so this value reads back shorter than written.
    reg.WriteString(list + "\\b", "Text", "  led by blanks");
    reg.WriteString(list + "\\b", "Nul", QString("up to\0here"));
    // A number is no text, so ReadString gives the default for it.
    reg.WriteDWORD(list + "\\b", "Number", 7);
    // Key A with the value name "text" in lower case. The update below makes its data 300
    // characters long, past what WriteString accepts.
    reg.WriteString(list + "\\A", "text", "plain");
    // c has no values of its own; the value of its subkey below must not appear as c's.
    reg.CreateKey(list + "\\c");
    reg.WriteString(list + "\\c\\below", "Text", "not a value of c");
    // Goes round WriteString's refusal by writing the row directly. fold holds the upper-cased
    // name that the store matches on.
    testsupport::ExecStoreSql("UPDATE vals SET data = '" + QString(300, 'x') +
                              "' WHERE fold = 'TEXT' AND key = "
                              "(SELECT id FROM keys WHERE name = 'A')");
    // The Nul value's data is replaced by bytes, so it is stored as bytes rather than as text.
    testsupport::ExecStoreSql("UPDATE vals SET data = x'6869' WHERE fold = 'NUL'");
}

// Lists each key's name, then "name=text" for each of four value names, read with the default
// "dflt". " held" is added when Holds confirms that the key stores exactly the text Text returned.
QStringList Described(const QList<clsRegistryAccess::SubkeyTexts>& keys) {
    QStringList described;
    for (const auto& key : keys) {
        described << key.name;
        for (const char* value : {"Text", "Nul", "Number", "Missing"})
            described << QString(value) + "=" + key.Text(value, "dflt") +
                             (key.Holds(value, key.Text(value)) ? " held" : "");
    }
    return described;
}

// A list of many entries with two values each, one of them a protected-looking text, a kept
// entry with a subkey, one more entry kept by leaving it out of the deletion, a value of the
// list key itself, and a second list of as many entries beside it.
const QString DetachedList = QStringLiteral("HKCU\\Software\\List");
// A second list of as many entries, which a deletion in DetachedList must leave whole.
const QString OtherList = QStringLiteral("HKCU\\Software\\Other");
// Entries in each list. Each entry is a key and two values, so 1200 rows leave with DetachedList's
// entries.
constexpr int DetachedEntries = 400;

// One batch writes both lists, Deep with its Inner subkey, Kept and the list key's Count, so the
// whole filling is a single commit.
void FillListToDetach(clsRegistryAccess& reg) {
    clsRegistryAccess::Batch batch(reg);
    for (int i = 0; i < DetachedEntries; ++i) {
        const QString entry = DetachedList + "\\E" + QString::number(i);
        reg.WriteString(entry, "Rank", "r" + QString::number(i));
        // Entry 5's Note is the only text starting with "sealed:", for AnyTextValueStartsWith to
        // find.
        reg.WriteString(entry, "Note", i == 5 ? "sealed:secret" : "b");
        reg.WriteString(OtherList + "\\O" + QString::number(i), "Rank", "o");
    }
    reg.WriteString(DetachedList + "\\Deep", "Rank", "deep");
    reg.WriteString(DetachedList + "\\Deep\\Inner", "Rank", "inner");
    reg.WriteString(DetachedList + "\\Kept", "Rank", "kept");
    reg.WriteDWORD(DetachedList, "Count", 7);
    QVERIFY(batch.Commit());
}

// Deletes every entry but Kept in one DeleteSubkeys: all but Deep, which has a subkey, go.
void DetachList(clsRegistryAccess& reg) {
    QStringList names;
    reg.EnumKeys(DetachedList, names);
    // Kept stays. Deep is still named, but it is passed over because it has a subkey.
    names.removeAll("Kept");
    // DeleteSubkeys takes the path without a hive prefix and returns how many keys it deleted: the
    // 400 entries.
    QCOMPARE(reg.DeleteSubkeys("Software\\List", names), DetachedEntries);
}

// Each key as "name:Rank,Note", with "-" for a missing value, joined by ';'.
QString DescribedRanks(const QList<clsRegistryAccess::SubkeyTexts>& keys) {
    QStringList described;
    for (const auto& key : keys)
        described << key.name + ":" + key.Text("Rank", "-") + "," + key.Text("Note", "-");
    return described.join(';');
}

// The rows of values whose key is gone, which a new key taking that id would take over.
QString ValuesWithoutKey() {
    // Read with the test's own SQL, so it counts rows that any accessor would overlook.
    QStringList rows;
    testsupport::RunStoreSql("SELECT count(*) FROM vals WHERE key NOT IN (SELECT id FROM keys)",
                             &rows);
    return rows.join(',');
}

// All rows of keys and vals together, used to follow how many rows a deletion or a collection
// removes.
int StoreRowCount() {
    QStringList rows;
    testsupport::RunStoreSql("SELECT (SELECT count(*) FROM keys) + (SELECT count(*) FROM vals)",
                             &rows);
    return rows.value(0).toInt();
}

} // namespace

class tst_clsRegistryAccess : public QObject {
    Q_OBJECT
private slots:
    void readsBackText_data();
    void readsBackText();
    void refusesTextThatCouldNotBeReadBack();
    void numbersAreSigned32BitAndTyped();
    void refusedPaths_data();
    void refusedPaths();
    void createsKeysOnlyWhenAllowed();
    void enumeratesSubkeysInNameOrder();
    void enumeratesValuesInFirstWrittenOrder();
    void deletesOnlyKeysWithoutSubkeys();
    void deletesNamedSubkeysAsOne();
    void detachedSubkeysAreOutOfEveryReach_data();
    void detachedSubkeysAreOutOfEveryReach();
    void detachedRowsAreCollectedInShortWrites();
    void writesSubkeyTextsAsOne_data();
    void writesSubkeyTextsAsOne();
    void renamesAKeyWithEverythingBelowIt();
    void refusesStoreOfNewerFormat();
    void unusableStoreIsReportedOnceAndKept_data();
    void unusableStoreIsReportedOnceAndKept();
    void failingWritesAreReportedOnce();
    void fileSizeLimitIsToldInOwnWords_data();
    void fileSizeLimitIsToldInOwnWords();
    void failureReasonsInOwnWords_data();
    void failureReasonsInOwnWords();
    void storeFileIsOwnerOnly();
    void secondConnectionSeesWritesAtOnce();
    void subkeyTextsReadAsReadString();
    void subkeyTextsReadAgainFollowChanges_data();
    void subkeyTextsReadAgainFollowChanges();
    void readAheadReadsAsEnumSubkeyTexts_data();
    void readAheadReadsAsEnumSubkeyTexts();
    void repeatedTextsReadEachAsStored();
    void readAheadFollowsEveryChange_data();
    void readAheadFollowsEveryChange();
    void writeWhileReadingAheadIsSeen();
    void storeOpenedAheadIsTheOneUsed_data();
    void storeOpenedAheadIsTheOneUsed();
    void valueReadInBatchFollowsEveryChange_data();
    void valueReadInBatchFollowsEveryChange();
    void batchCommitsOnceAtItsEnd();
    void batchFollowsDeletedAndRenamedKeys();
    void keyMadeAgainByAnotherCopyIsFoundAfresh();
    void batchOnUnusableStoreWritesNothing();
    void batchCommitIsAllOrNothing();
    void refusedWriteFailsItsBatch_data();
    void refusedWriteFailsItsBatch();
    void batchWithoutTransactionStoresNothing_data();
    void batchWithoutTransactionStoresNothing();
    void renameFailureIsToldAsOtherWrites();
    void failedReadIsToldAsUnreadable_data();
    void failedReadIsToldAsUnreadable();
    void damagedPagesAreToldAsDamaged();
    void twoProcessesWriteTheSameStore();
    void layoutPathsAndApplicationPath();
};

void tst_clsRegistryAccess::readsBackText_data() {
    QTest::addColumn<QString>("writePath"); // empty: nothing is written
    QTest::addColumn<QString>("writeName");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("readPath");
    QTest::addColumn<QString>("readName");
    QTest::addColumn<QString>("expected"); // read with the default "dflt"

    const QString t = "HKCU\\Software\\Test";
    const QString long254(254, 'x');
    // 254 characters is the longest text that is written and read back whole; 255 is refused.
    QTest::newRow("254 characters read whole") << t << "v" << long254 << t << "v" << long254;
    // Leading blanks are dropped on reading; trailing ones are kept.
    QTest::newRow("leading blanks go, trailing stay") << t << "v"
                                                      << "  ab " << t << "v"
                                                      << "ab ";
    // An empty text is still a value and reads as empty, not as the default.
    QTest::newRow("empty reads empty, not default") << t << "v"
                                                    << "" << t << "v"
                                                    << "";
    QTest::newRow("all blanks read empty") << t << "v"
                                           << "   " << t << "v"
                                           << "";
    // Built with QChar(0), so the NUL lies inside the written text and the read stops at it.
    QTest::newRow("text ends at first NUL")
        << t << "v" << QString("ab") + QChar(0) + "cd" << t << "v"
        << "ab";
    // Another value in the key does not answer for the missing one.
    QTest::newRow("missing value") << t << "other"
                                   << "x" << t << "v"
                                   << "dflt";
    // An empty writePath writes nothing, so the key is missing.
    QTest::newRow("missing key") << ""
                                 << ""
                                 << "" << t << "v"
                                 << "dflt";
    // HKEY_CURRENT_USER and HKCU name the same hive, in any letter case.
    QTest::newRow("long hive name") << t << "v"
                                    << "a"
                                    << "HKEY_CURRENT_USER\\Software\\Test"
                                    << "v"
                                    << "a";
    QTest::newRow("long hive name any case") << "hkey_current_user\\Software\\Test"
                                             << "v"
                                             << "a" << t << "v"
                                             << "a";
    QTest::newRow("hive prefix any case") << t << "v"
                                          << "a"
                                          << "hkcu\\Software\\Test"
                                          << "v"
                                          << "a";
    // A trailing backslash does not change the path.
    QTest::newRow("trailing backslash") << t << "v"
                                        << "a" << t + "\\"
                                        << "v"
                                        << "a";
    QTest::newRow("key names any case") << t << "v"
                                        << "a"
                                        << "HKCU\\SOFTWARE\\test"
                                        << "v"
                                        << "a";
    QTest::newRow("value names any case") << t << "Value"
                                          << "a" << t << "vALUE"
                                          << "a";
    // "@" written as the value name and an empty name on reading reach the same default value.
    QTest::newRow("@ writes the default value") << t << "@"
                                                << "a" << t << ""
                                                << "a";
    // HKLM is a tree of its own, and HKCU does not see its value.
    QTest::newRow("other hive is another tree") << "HKLM\\Software\\Test"
                                                << "v"
                                                << "a" << t << "v"
                                                << "dflt";
    QTest::newRow("unknown hive") << t << "v"
                                  << "a"
                                  << "HKXX\\Software\\Test"
                                  << "v"
                                  << "dflt";
    // The hive name must be the whole first name, so HKCUX is unknown.
    QTest::newRow("hive is the whole first name") << t << "v"
                                                  << "a"
                                                  << "HKCUX\\Software\\Test"
                                                  << "v"
                                                  << "dflt";
    // Only the first name is a hive name; further down a long hive name is a key like any other.
    QTest::newRow("long hive name deeper is a key name") << "HKCU\\Software\\HKEY_CURRENT_USER"
                                                         << "v"
                                                         << "a"
                                                         << "HKCU\\Software\\HKCU"
                                                         << "v"
                                                         << "dflt";
    // Deeper down, key names compare in any letter case like any other key name.
    QTest::newRow("long hive name deeper reads back") << "HKCU\\Software\\HKEY_CURRENT_USER"
                                                      << "v"
                                                      << "a"
                                                      << "HKCU\\Software\\hkey_current_user"
                                                      << "v"
                                                      << "a";
}

void tst_clsRegistryAccess::readsBackText() {
    QFETCH(QString, writePath);
    QFETCH(QString, writeName);
    QFETCH(QString, written);
    QFETCH(QString, readPath);
    QFETCH(QString, readName);
    QFETCH(QString, expected);
    // A new home for every row, so no row reads another row's writes.
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    if (!writePath.isEmpty())
        QVERIFY(reg.WriteString(writePath, writeName, written));
    QCOMPARE(reg.ReadString(readPath, readName, "dflt"), expected);
}

void tst_clsRegistryAccess::refusesTextThatCouldNotBeReadBack() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString key = "HKCU\\Software\\Test";
    QVERIFY(reg.WriteString(key, "v", "old"));
    // 255 characters are refused, and the earlier text stays.
    QVERIFY(!reg.WriteString(key, "v", QString(255, 'x')));
    QCOMPARE(reg.ReadString(key, "v", "dflt"), QString("old"));
    // Refused before anything is touched: no key is created for it either.
    QVERIFY(!reg.WriteString(key + "\\New", "v", QString(300, 'x')));
    QVERIFY(!reg.KeyExists(key + "\\New"));
}

void tst_clsRegistryAccess::numbersAreSigned32BitAndTyped() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString key = "HKCU\\Software\\Test";
    // The most negative 32-bit value goes in and comes back unchanged, and value names match in
    // any case.
    QVERIFY(reg.WriteDWORD(key, "min", std::numeric_limits<qint32>::min()));
    QVERIFY(reg.WriteDWORD(key, "neg", -1));
    QCOMPARE(reg.ReadDWORD(key, "MIN", 7), std::numeric_limits<qint32>::min());
    QCOMPARE(reg.ReadDWORD(key, "neg", 7), -1);
    QCOMPARE(reg.ReadDWORD(key, "missing", 7), 7);
    // Each reader reads only its own type.
    QVERIFY(reg.WriteString(key, "text", "5"));
    QCOMPARE(reg.ReadDWORD(key, "text", 7), 7);
    QCOMPARE(reg.ReadString(key, "neg", "dflt"), QString("dflt"));
    // A value written as text and then as a number ends as the number.
    QVERIFY(reg.WriteString(key, "Verbyte", "207"));
    QVERIFY(reg.WriteDWORD(key, "Verbyte", 207));
    QCOMPARE(reg.ReadDWORD(key, "Verbyte", 0), 207);
    QCOMPARE(reg.ReadString(key, "Verbyte", "dflt"), QString("dflt"));
}

void tst_clsRegistryAccess::refusedPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("unknown hive") << "HKXX\\Software\\Test";
    QTest::newRow("empty path") << "";
    // The path a profile setting would take with no profile loaded.
    QTest::newRow("empty name inside") << "HKCU\\Software\\Quorvanel\\Profiles\\\\Configuration";
    QTest::newRow("empty first name") << "HKCU\\\\Software";
    // A key name of 255 characters is refused.
    QTest::newRow("name too long to list") << "HKCU\\Software\\" + QString(255, 'k');
}

void tst_clsRegistryAccess::refusedPaths() {
    QFETCH(QString, path);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    // Both lists start non-empty, to show what each refused call does with them.
    QStringList names{"kept"}, values{"kept"};
    QVERIFY(!reg.WriteString(path, "v", "a"));
    QVERIFY(!reg.WriteDWORD(path, "v", 1));
    QVERIFY(!reg.CreateKey(path));
    QVERIFY(!reg.KeyExists(path));
    QVERIFY(!reg.HaveSubkey(path));
    QCOMPARE(reg.ReadString(path, "v", "dflt"), QString("dflt"));
    QCOMPARE(reg.ReadDWORD(path, "v", 7), 7);
    // A refused EnumKeys returns -1 and empties names.
    QCOMPARE(reg.EnumKeys(path, names), -1);
    QVERIFY(names.isEmpty());
    // A refused EnumValues returns -1 and leaves values untouched.
    QCOMPARE(reg.EnumValues(path, names, values, clsRegistryAccess::AnyType), -1);
    QCOMPARE(values, QStringList{"kept"});
    // Nothing half-made is left behind (no nameless profile key).
    QCOMPARE(reg.EnumKeys("HKCU\\Software\\Quorvanel\\Profiles", names), -1);
    // The hive itself exists but has no subkey.
    QCOMPARE(reg.EnumKeys("HKCU", names), 0);
    QVERIFY(names.isEmpty());
}

void tst_clsRegistryAccess::createsKeysOnlyWhenAllowed() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    // Creating missing keys is the default.
    QVERIFY(reg.CreateKeyIfDoesntExists());
    // One write creates every missing key on its path.
    QVERIFY(reg.WriteDWORD("HKCU\\a\\b\\c", "v", 1));
    QVERIFY(reg.KeyExists("HKCU\\a"));
    QVERIFY(reg.KeyExists("HKCU\\A\\B"));
    // The hive key counts as existing.
    QVERIFY(reg.KeyExists("HKCU"));

    // With creation off, writes to a missing key are refused.
    reg.SetCreateKeyIfDoesntExists(false);
    QVERIFY(!reg.WriteString("HKCU\\a\\x", "v", "a"));
    QVERIFY(!reg.WriteDWORD("HKCU\\a\\x", "v", 1));
    QVERIFY(!reg.KeyExists("HKCU\\a\\x"));
    QVERIFY(reg.WriteString("HKCU\\a\\b", "v", "a")); // an existing key is still written
    QVERIFY(reg.CreateKey("HKCU\\a\\x\\y"));          // CreateKey creates regardless
    QVERIFY(reg.KeyExists("HKCU\\a\\x"));
    QVERIFY(reg.CreateKey("HKCU\\a\\x\\y")); // an existing key is left as it is
}

void tst_clsRegistryAccess::enumeratesSubkeysInNameOrder() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString key = "HKCU\\Software\\List";
    // "BETA" names the same key as "beta", so five creates make four keys.
    for (const char* name : {"beta", "Alpha", "gamma", "BETA", "Delta"})
        QVERIFY(reg.CreateKey(key + "\\" + name));
    QStringList keys{"stale"};
    // EnumKeys returns the count and replaces the stale entry.
    QCOMPARE(reg.EnumKeys(key, keys), 4);
    QCOMPARE(keys, (QStringList{"Alpha", "beta", "Delta", "gamma"})); // spelling first written
    // CountSubkeys gives 0 for a key without subkeys and -1 for a missing key.
    QCOMPARE(reg.CountSubkeys(key), 4);
    QCOMPARE(reg.CountSubkeys(key + "\\Alpha"), 0);
    QCOMPARE(reg.CountSubkeys(key + "\\Missing"), -1);
    QVERIFY(reg.HaveSubkey(key));
    // A key without subkeys enumerates as 0 with names emptied; a missing key gives -1 and also
    // empties them.
    QCOMPARE(reg.EnumKeys(key + "\\Alpha", keys), 0);
    QVERIFY(keys.isEmpty());
    QVERIFY(!reg.HaveSubkey(key + "\\Alpha"));
    keys = {"stale"};
    QCOMPARE(reg.EnumKeys(key + "\\Missing", keys), -1);
    QVERIFY(keys.isEmpty());
}

void tst_clsRegistryAccess::enumeratesValuesInFirstWrittenOrder() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString key = "HKCU\\Software\\Values";
    QVERIFY(reg.WriteString(key, "zeta", "  z"));
    QVERIFY(reg.WriteDWORD(key, "Alpha", -3));
    // The value name " padded " is listed without its blanks.
    QVERIFY(reg.WriteString(key, " padded ", "p"));
    QVERIFY(reg.WriteString(key, "ZETA", "again")); // keeps its place and first spelling
    // Two values inserted straight into the table as bytes, one of them with no bytes at all.
    testsupport::ExecStoreSql(
        "INSERT INTO vals (key, name, fold, type, data) SELECT id, 'bin', 'BIN', 3, "
        "x'0AFF00' FROM keys WHERE fold = 'VALUES'");
    testsupport::ExecStoreSql(
        "INSERT INTO vals (key, name, fold, type, data) SELECT id, 'nobytes', 'NOBYTES', 3, "
        "x'' FROM keys WHERE fold = 'VALUES'");

    QStringList names, values;
    QCOMPARE(reg.EnumValues(key, names, values, clsRegistryAccess::AnyType), 5);
    QCOMPARE(names, (QStringList{"zeta", "Alpha", "padded", "bin", "nobytes"}));
    // Numbers are listed in decimal, bytes as two-digit hex separated by blanks, and empty bytes
    // as an empty text.
    QCOMPARE(values, (QStringList{"again", "-3", "p", "0A FF 00", ""}));
    // Filtering by type lists only those values, in the same order.
    QCOMPARE(reg.EnumValues(key, names, values, clsRegistryAccess::TypeText), 2);
    QCOMPARE(names, (QStringList{"zeta", "padded"}));
    QCOMPARE(reg.EnumValues(key, names, values, clsRegistryAccess::TypeDWORD), 1);
    QCOMPARE(values, QStringList{"-3"});
    QCOMPARE(reg.EnumValues(key, names, values, clsRegistryAccess::TypeBinary), 2);
    QVERIFY(reg.CreateKey(key + "\\Empty"));
    // A key without values gives 0 and empties both lists.
    QCOMPARE(reg.EnumValues(key + "\\Empty", names, values, clsRegistryAccess::AnyType), 0);
    QVERIFY(names.isEmpty() && values.isEmpty());
}

void tst_clsRegistryAccess::deletesOnlyKeysWithoutSubkeys() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    // QueuesKeyPrefix ends in a backslash, so key names are appended straight to it.
    const QString queues = QueuesKeyPrefix;
    QVERIFY(reg.WriteDWORD(queues + "Default", "RemoveBanned", 1));
    QVERIFY(reg.CreateKey(queues + "Default\\Inner"));

    // DeleteKey returns nonzero when it deletes nothing, here because the key has a subkey.
    QVERIFY(reg.DeleteKey("Software\\Quorvanel\\Queues\\Default") != 0);
    QVERIFY(reg.KeyExists(queues + "Default"));
    // Letter case and a trailing backslash do not matter, and 0 means the key was deleted.
    QCOMPARE(reg.DeleteKey("Software\\Quorvanel\\Queues\\Default\\inner\\"), 0);
    QCOMPARE(reg.DeleteKey("Software\\Quorvanel\\Queues\\Default"), 0);
    QVERIFY(!reg.KeyExists(queues + "Default"));
    // Only the named key goes; its parent stays.
    QVERIFY(reg.KeyExists(queues));
    // Its values went with it.
    QVERIFY(reg.CreateKey(queues + "Default"));
    QCOMPARE(reg.ReadDWORD(queues + "Default", "RemoveBanned", 0), 0);

    // A missing key is refused too.
    QVERIFY(reg.DeleteKey("Software\\Quorvanel\\Queues\\Missing") != 0);
    QVERIFY(reg.DeleteKey("") != 0);               // the hive itself
    QVERIFY(reg.DeleteKey("HKCU\\Software") != 0); // takes no hive prefix
    QVERIFY(reg.KeyExists("HKCU\\Software"));
}

// DeleteKey of each name in one write: a missing name, a key with subkeys and a name that is
// no key name are passed over; a refused write deletes none; a batch finds a deleted key anew.
void tst_clsRegistryAccess::deletesNamedSubkeysAsOne() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString list = "HKCU\\Software\\List";
    const auto fill = [&] {
        for (const char* name : {"Amy", "bob", "Deep", "Kept"})
            QVERIFY(reg.WriteString(list + "\\" + name, "Rank", name));
        QVERIFY(reg.CreateKey(list + "\\Deep\\Inner"));
    };
    fill();
    // AMY and Bob match Amy and bob, and Deep has a subkey. Missing, "Kept\\", "" and
    // "Deep\\Inner" are not subkey names here, so only two keys are deleted.
    const QStringList names{"AMY", "Bob", "Deep", "Missing", "Kept\\", "", "Deep\\Inner"};
    {
        // With the file unable to grow, the call fails whole, returns the negated status and
        // deletes none.
        testsupport::FullDisk full;
        QCOMPARE(reg.DeleteSubkeys("Software\\List", names), -clsRegistryAccess::StatusStoreFailed);
    }
    QStringList left;
    reg.EnumKeys(list, left);
    QCOMPARE(left, (QStringList{"Amy", "bob", "Deep", "Kept"}));

    // A trailing backslash on the parent path is accepted.
    QCOMPARE(reg.DeleteSubkeys("Software\\List\\", names), 2);
    reg.EnumKeys(list, left);
    QCOMPARE(left, (QStringList{"Deep", "Kept"}));
    QVERIFY(reg.KeyExists(list + "\\Deep\\Inner"));
    QVERIFY(reg.CreateKey(list + "\\Amy")); // its values went with it
    QCOMPARE(reg.ReadString(list + "\\Amy", "Rank", "-"), QString("-"));
    // Under a missing parent nothing is deleted, and 0 is returned.
    QCOMPARE(reg.DeleteSubkeys("Software\\Missing", names), 0);

    {
        // Inside a batch: write, delete, then write again. The last write must notice that the key
        // was deleted and make it anew.
        clsRegistryAccess::Batch batch(reg);
        QVERIFY(reg.WriteString(list + "\\Amy", "Rank", "x"));
        QCOMPARE(reg.DeleteSubkeys("Software\\List", {"Amy"}), 1);
        QVERIFY(reg.WriteString(list + "\\Amy", "Rank", "again"));
        QVERIFY(batch.Commit());
    }
    clsRegistryAccess other;
    // Another accessor sees the final value once the batch commits.
    QCOMPARE(other.ReadString(list + "\\Amy", "Rank", "-"), QString("again"));
}

// How far collection of the detached subkeys has gone before the reads, and whether the reads go
// through a new accessor opened on the file.
enum class DetachStage {
    // DeleteSubkeys has run, with no collection yet.
    Detached,
    // One collection has run.
    PartlyCollected,
    // Collections have run until nothing is left to collect.
    Collected,
    // One collection, then a new accessor on the file as it was left.
    Reopened,
    // As Reopened, with the store opened ahead.
    ReopenedAhead,
    // Reopened, then collected to the end by the new accessor.
    ReopenedCollected
};
using DetachedRead = std::function<QString(clsRegistryAccess&)>;
// Both types serve as test data columns.
Q_DECLARE_METATYPE(DetachStage)
Q_DECLARE_METATYPE(DetachedRead)

// Every reader sees the store as if the detached subkeys were deleted, before, while and after
// they are collected, and from a new accessor on the file left before the end of collection
// (as a killed program leaves it).
void tst_clsRegistryAccess::detachedSubkeysAreOutOfEveryReach_data() {
    QTest::addColumn<DetachStage>("stage");
    QTest::addColumn<DetachedRead>("read");
    QTest::addColumn<QString>("expected");
    // After the deletion only two keys remain: Deep with its Rank and no Note, and Kept.
    const QString kept = "Deep:deep,-;Kept:kept,-";
    const QList<std::tuple<const char*, DetachedRead, QString>> reads{
        {"EnumKeys",
         [](clsRegistryAccess& reg) {
             QStringList names;
             reg.EnumKeys(DetachedList, names);
             return names.join(',');
         },
         "Deep,Kept"},
        {"CountSubkeys and HaveSubkey",
         [](clsRegistryAccess& reg) {
             // Booleans print as 1 or 0. Two subkeys are left, Deep still has Inner, and E1 has
             // nothing.
             return QString("%1 %2 %3")
                 .arg(reg.CountSubkeys(DetachedList))
                 .arg(reg.HaveSubkey(DetachedList + "\\Deep"))
                 .arg(reg.HaveSubkey(DetachedList + "\\E1"));
         },
         "2 1 0"},
        {"KeyExists and ReadString",
         [](clsRegistryAccess& reg) {
             // E1 is gone, while Inner under Deep stays with its value.
             return QString("%1 %2 %3 %4")
                 .arg(reg.KeyExists(DetachedList + "\\E1"))
                 .arg(reg.KeyExists(DetachedList + "\\Deep\\Inner"))
                 .arg(reg.ReadString(DetachedList + "\\E1", "Rank", "-"),
                      reg.ReadString(DetachedList + "\\Deep\\Inner", "Rank", "-"));
         },
         "0 1 - inner"},
        {"EnumSubkeyTexts",
         [](clsRegistryAccess& reg) {
             QList<clsRegistryAccess::SubkeyTexts> keys;
             reg.EnumSubkeyTexts(DetachedList, keys);
             return DescribedRanks(keys);
         },
         kept},
        {"the list key's own values",
         [](clsRegistryAccess& reg) {
             // The list key's own value survives the deletion of its subkeys.
             QStringList names, values;
             reg.EnumValues(DetachedList, names, values, clsRegistryAccess::AnyType);
             return names.join(',') + "=" + values.join(',');
         },
         "Count=7"},
        {"read ahead with a pass over every value",
         [](clsRegistryAccess& reg) {
             // The value name is not used. The function names both lists, so the read ahead covers
             // the whole store, and the other list's 400 entries come back whole.
             clsRegistryAccess::ReadAhead(DetachedList, "Unused", [](const QString&) {
                 return QStringList{DetachedList, OtherList};
             });
             QList<clsRegistryAccess::SubkeyTexts> keys, others;
             reg.EnumSubkeyTexts(DetachedList, keys);
             reg.EnumSubkeyTexts(OtherList, others);
             clsRegistryAccess::DropReadAhead();
             return DescribedRanks(keys) + " " + QString::number(others.size());
         },
         kept + " 400"},
        {"an entry made again by its name",
         [](clsRegistryAccess& reg) {
             // Writing to the gone name in other letters makes a new key that holds only its new
             // value; nothing of the old E1 comes back.
             reg.WriteString(DetachedList + "\\e1", "Rank", "again");
             QList<clsRegistryAccess::SubkeyTexts> keys;
             reg.EnumSubkeyTexts(DetachedList, keys);
             return DescribedRanks(keys);
         },
         "Deep:deep,-;e1:again,-;Kept:kept,-"},
        {"a kept entry renamed to a gone one's name",
         [](clsRegistryAccess& reg) {
             // A detached name blocks no rename. Kept becomes E2 and then Kept again; both renames
             // return true, which shows as "11".
             const bool renamed = reg.RenameKey(DetachedList + "\\Kept", "E2");
             QList<clsRegistryAccess::SubkeyTexts> keys;
             reg.EnumSubkeyTexts(DetachedList, keys);
             const bool back = reg.RenameKey(DetachedList + "\\E2", "Kept");
             return QString("%1%2 ").arg(renamed).arg(back) + DescribedRanks(keys);
         },
         "11 Deep:deep,-;E2:kept,-"},
        {"texts of the whole store",
         [](clsRegistryAccess& reg) {
             // E5's "sealed:" Note was detached with its entry, so it is no longer found.
             return QString::number(reg.AnyTextValueStartsWith("sealed:"));
         },
         "0"},
    };
    const QList<std::pair<const char*, DetachStage>> stages{
        {"detached", DetachStage::Detached},
        {"partly collected", DetachStage::PartlyCollected},
        {"collected", DetachStage::Collected},
        {"reopened", DetachStage::Reopened},
        {"reopened ahead", DetachStage::ReopenedAhead},
        {"reopened and collected", DetachStage::ReopenedCollected}};
    // Every read at every stage: nine reads times six stages.
    for (const auto& [readName, read, expected] : reads)
        for (const auto& [stageName, stage] : stages)
            QTest::addRow("%s, %s", readName, stageName) << stage << read << expected;
}

void tst_clsRegistryAccess::detachedSubkeysAreOutOfEveryReach() {
    QFETCH(DetachStage, stage);
    QFETCH(DetachedRead, read);
    QFETCH(QString, expected);
    testsupport::FreshHome home;
    // Held through a pointer so that the stages which reopen can replace it.
    auto reg = std::make_unique<clsRegistryAccess>();
    FillListToDetach(*reg);
    DetachList(*reg);
    // CollectDetached returns true while it still collected something.
    const auto collectAll = [](clsRegistryAccess& reg) {
        while (reg.CollectDetached()) {
        }
    };
    if (stage != DetachStage::Detached)
        QVERIFY(reg->CollectDetached());
    if (stage == DetachStage::Collected)
        collectAll(*reg);
    if (stage == DetachStage::Reopened || stage == DetachStage::ReopenedAhead ||
        stage == DetachStage::ReopenedCollected) {
        // A new accessor finds the detached rows left in the file, as a killed program leaves
        // them, and schedules their collection.
        reg = std::make_unique<clsRegistryAccess>();
        if (stage == DetachStage::ReopenedAhead)
            reg->OpenAhead();
        // Its first call opens the store.
        QVERIFY(reg->KeyExists(DetachedList));
        QVERIFY(reg->CollectionScheduled());
    }
    if (stage == DetachStage::ReopenedCollected)
        collectAll(*reg);
    // At no stage is a value row left without its key.
    QCOMPARE(ValuesWithoutKey(), QString("0"));
    QCOMPARE(read(*reg), expected);
    // Read once before the collection and again after it; both reads must give the same text.
    if (stage == DetachStage::Detached)
        collectAll(*reg); // what was read is kept through the collection
    QCOMPARE(read(*reg), expected);
}

// Collections start a while after the deletion by the program's clock and delete a bounded
// number of rows each, until the store holds what deleting the subkeys row by row leaves. A
// refused deletion detaches nothing, another copy's write postpones a collection, and a loop of
// keys ends them.
void tst_clsRegistryAccess::detachedRowsAreCollectedInShortWrites() {
    testsupport::FreshHome home;
    // Replaces the program's clock, so the test moves time forward with Advance.
    testsupport::ScopedClock clock;
    clsRegistryAccess reg;
    FillListToDetach(reg);
    // The number of rows before any deletion.
    const int filled = StoreRowCount();
    {
        // A deletion that fails on the full file detaches nothing and schedules nothing.
        testsupport::FullDisk full;
        QStringList names;
        reg.EnumKeys(DetachedList, names);
        QCOMPARE(reg.DeleteSubkeys("Software\\List", names), -clsRegistryAccess::StatusStoreFailed);
    }
    // All 400 entries are still listed, and so are Deep and Kept.
    QCOMPARE(reg.CountSubkeys(DetachedList), DetachedEntries + 2);
    QVERIFY(!reg.CollectionScheduled());

    DetachList(reg);
    QVERIFY(reg.CollectionScheduled());
    // Each gone entry is a key and two values.
    const int collected = filled - 3 * DetachedEntries;
    // Right after the detaching, no row has been removed yet.
    const int detached = StoreRowCount();
    QCOMPARE(detached, filled + 1); // the list key's new row
    // One millisecond short of CollectAfterDeletionMs, nothing is collected.
    clock.Advance(clsRegistryAccess::CollectAfterDeletionMs - 1);
    reg.CollectDetachedWhenDue();
    QCOMPARE(StoreRowCount(), detached);

    // Another connection holds the write lock with BEGIN IMMEDIATE. A due collection then removes
    // nothing and stays scheduled.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(StoreFile().toUtf8().constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    clock.Advance(1);
    reg.CollectDetachedWhenDue();
    QCOMPARE(StoreRowCount(), detached);
    QVERIFY(reg.CollectionScheduled());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Each step advances CollectIntervalMs and runs a due collection. Ten steps at most keep a
    // schedule that never ends from looping forever.
    int rows = detached;
    int collections = 0;
    while (reg.CollectionScheduled() && collections < 10) {
        clock.Advance(clsRegistryAccess::CollectIntervalMs);
        reg.CollectDetachedWhenDue();
        const int left = StoreRowCount();
        // No collection removes more than CollectedRowsAtMost rows.
        QVERIFY2(rows - left <= clsRegistryAccess::CollectedRowsAtMost,
                 qPrintable(QString::number(rows - left)));
        QCOMPARE(ValuesWithoutKey(), QString("0"));
        rows = left;
        ++collections;
    }
    // The store shrinks from filled + 1 rows to filled - 1200, which is 1201 rows, so the
    // collections number 1 + 1200 / CollectedRowsAtMost in integer division. With a limit of 500,
    // for example, that makes three collections of 500, 500 and 201 rows.
    QCOMPARE(collections, 1 + 3 * DetachedEntries / clsRegistryAccess::CollectedRowsAtMost);
    QVERIFY(!reg.CollectionScheduled());
    // What is left equals deleting the entries row by row.
    QCOMPARE(StoreRowCount(), collected);
    QStringList detachedKeys;
    // A key with a negative parent is a detached one, and none is left.
    testsupport::RunStoreSql("SELECT count(*) FROM keys WHERE parent < 0", &detachedKeys);
    QCOMPARE(detachedKeys, QStringList{"0"});

    // A damaged store's detached keys that are each other's parents end the collections.
    testsupport::ExecStoreSql("INSERT INTO keys (id, parent, name, fold) VALUES"
                              " (1000000, -1000000, 'a', 'A'), (-1000000, 1000000, 'b', 'B')");
    // CollectDetached reports nothing collected for the two keys that loop.
    QVERIFY(!reg.CollectDetached());
    // Writes and whole-store text searches still work beside them.
    QVERIFY(reg.WriteString(DetachedList + "\\Kept", "Note", "sealed:kept"));
    QVERIFY(reg.AnyTextValueStartsWith("sealed:"));
}

// The texts go to their subkeys as WriteString puts them, existing subkeys and values
// matched without regard to letter case; a refusal of any of them stores none.
void tst_clsRegistryAccess::writesSubkeyTextsAsOne_data() {
    // The name of the second subkey written; "Cleo" is accepted.
    QTest::addColumn<QString>("badName");
    QTest::addColumn<QString>("badText");
    // Whether missing subkeys are created.
    QTest::addColumn<bool>("creating");
    // Whether the whole write is expected to be stored.
    QTest::addColumn<bool>("stored");
    QTest::newRow("stored") << "Cleo"
                            << "c" << true << true;
    // 255 characters are refused, as in WriteString.
    QTest::newRow("text too long") << "Cleo" << QString(255, 'x') << true << false;
    // A name with a backslash, or an empty name, would reach another key.
    QTest::newRow("name with a backslash") << "Cl\\eo"
                                           << "c" << true << false;
    QTest::newRow("empty name") << ""
                                << "c" << true << false;
    // Without creation, the new subkey Cleo cannot be made.
    QTest::newRow("missing subkey, no creating") << "Cleo"
                                                 << "c" << false << false;
}

void tst_clsRegistryAccess::writesSubkeyTextsAsOne() {
    QFETCH(QString, badName);
    QFETCH(QString, badText);
    QFETCH(bool, creating);
    QFETCH(bool, stored);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString list = "HKCU\\Software\\List";
    QVERIFY(reg.WriteString(list + "\\Amy", "Rank", "old"));
    reg.SetCreateKeyIfDoesntExists(creating);
    // AMY reaches Amy and rank reaches Rank, while "@" writes the default value. The second entry
    // carries the row's name and text.
    const bool written = reg.WriteSubkeyTexts(
        list, {{"AMY", {{"rank", "new"}, {"@", "default"}}}, {badName, {{"Rank", badText}}}});
    // Restored so that the reads below are not affected.
    reg.SetCreateKeyIfDoesntExists(true);
    QCOMPARE(written, stored);
    // A second accessor reads what actually reached the file.
    clsRegistryAccess other;
    QStringList keys;
    other.EnumKeys(list, keys);
    // On a refusal, not even the first entry's change is stored.
    QCOMPARE(keys, stored ? QStringList({"Amy", "Cleo"}) : QStringList({"Amy"}));
    QCOMPARE(other.ReadString(list + "\\Amy", "Rank", "-"), QString(stored ? "new" : "old"));
    // The default value, read by an empty name.
    QCOMPARE(other.ReadString(list + "\\Amy", "", "-"), QString(stored ? "default" : "-"));
    QCOMPARE(other.ReadString(list + "\\Cleo", "Rank", "-"), QString(stored ? "c" : "-"));
    QStringList names, values;
    other.EnumValues(list + "\\Amy", names, values, clsRegistryAccess::AnyType);
    QCOMPARE(names.first(), QString("Rank")); // spelling first written
}

void tst_clsRegistryAccess::renamesAKeyWithEverythingBelowIt() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    // ProfileKey gives a profile's key under the Profiles prefix.
    const QString old = ProfileKey("Old");
    // Leading blanks are dropped on reading, so "Bot" comes back.
    QVERIFY(reg.WriteString(old + "\\Configuration", "Username", "  Bot"));
    QVERIFY(reg.WriteDWORD(old + "\\Moderation\\LockDown", "Enabled", 1));
    QVERIFY(reg.CreateKey(ProfileKey("Taken")));

    QVERIFY(!reg.RenameKey(old, "taken")); // a sibling's name, letter case aside
    QVERIFY(!reg.RenameKey(old, "A\\B"));  // would name a key further down
    QVERIFY(!reg.RenameKey(old, QString()));
    QVERIFY(!reg.RenameKey(ProfileKey("Missing"), "New"));
    QVERIFY(!reg.RenameKey("HKCU", "Other")); // a hive root
    QVERIFY(reg.KeyExists(old));

    // Everything below the key moves with it: its value and a number two levels down.
    QVERIFY(reg.RenameKey(old, "New"));
    QVERIFY(!reg.KeyExists(old));
    QCOMPARE(reg.ReadString(ProfileKey("New") + "\\Configuration", "Username", "-"), "Bot");
    QCOMPARE(reg.ReadDWORD(ProfileKey("New") + "\\Moderation\\LockDown", "Enabled", 0), 1);
    QVERIFY(reg.RenameKey(ProfileKey("new"), "NEW")); // its own name in other letters
    QStringList keys;
    // The Profiles key lists the new spelling "NEW" beside Taken.
    reg.EnumKeys(ProfilesKeyPrefix, keys);
    QCOMPARE(keys, QStringList({"NEW", "Taken"}));
}

void tst_clsRegistryAccess::refusesStoreOfNewerFormat() {
    testsupport::FreshHome home;
    {
        clsRegistryAccess reg;
        // Scoped so that the store is closed before the SQL changes it.
        QVERIFY(reg.WriteString("HKCU\\T", "v", "a"));
    }
    // Marks the file with a format number higher than the one the code writes.
    testsupport::ExecStoreSql("PRAGMA user_version = 9999");
    clsRegistryAccess reg;
    // Reads give the default, writes fail, and even the hive does not show as existing.
    QCOMPARE(reg.ReadString("HKCU\\T", "v", "dflt"), QString("dflt"));
    QVERIFY(!reg.WriteString("HKCU\\T", "v", "b"));
    QVERIFY(!reg.KeyExists("HKCU"));
}

void tst_clsRegistryAccess::unusableStoreIsReportedOnceAndKept_data() {
    QTest::addColumn<QByteArray>("content"); // the file's bytes, or SQL run on an empty store
    // Whether content is SQL rather than the file's bytes.
    QTest::addColumn<bool>("sql");
    QTest::addColumn<QString>("why");
    // Whether the accessor opens the store ahead before the first call.
    QTest::addColumn<bool>("openedAhead");
    for (const bool ahead : {false, true}) {
        // Each name is added once plain and once with ", opened ahead". The lambda returns the new
        // row's address, so the values below can be streamed into it.
        const auto row = [ahead](const char* name) {
            return &QTest::newRow(qPrintable(QString(name) + (ahead ? ", opened ahead" : "")));
        };
        *row("garbage") << QByteArray(4096, '\xA5') << false << "is not a settings store" << ahead;
        *row("text file") << QByteArray("[General]\nServer=useast\n") << false
                          << "is not a settings store" << ahead;
        *row("someone else's database")
            << QByteArray("CREATE TABLE notes (x)") << true << "is not a settings store" << ahead;
        *row("newer format") << QByteArray("PRAGMA user_version = 9999") << true
                             << "was written by a newer version" << ahead;
    }
}

// One line names the file and why; every reader gives its default, every writer fails, and
// the file keeps every byte. Once the file is put right the store works again.
void tst_clsRegistryAccess::unusableStoreIsReportedOnceAndKept() {
    QFETCH(QByteArray, content);
    QFETCH(bool, sql);
    QFETCH(QString, why);
    QFETCH(bool, openedAhead);
    testsupport::FreshHome home;
    if (sql) {
        // The SQL runs on an empty store, leaving a database that the store does not recognise.
        testsupport::ExecStoreSql(QString::fromUtf8(content));
    } else {
        // Otherwise the bytes become the whole file.
        QFile file(StoreFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every byte of the file before the store looks at it.
    const QByteArray before = file.readAll();
    file.close();

    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    if (openedAhead)
        reg.OpenAhead();
    // Usable reports the store as unusable without writing anything.
    QVERIFY(!reg.Usable());
    QCOMPARE(reg.ReadString("HKCU\\T", "v", "dflt"), QString("dflt"));
    QCOMPARE(reg.ReadDWORD("HKCU\\T", "n", 7), 7);
    QVERIFY(!reg.WriteString("HKCU\\T", "v", "a"));
    QVERIFY(!reg.WriteDWORD("HKCU\\T", "n", 1));
    QVERIFY(!reg.CreateKey("HKCU\\T\\U"));
    // Seven calls give one line.
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    const QString line = chat.lines[0][0].text;
    // The line names the file, with native separators, and the reason.
    QVERIFY2(line.contains(QDir::toNativeSeparators(StoreFile())) && line.contains(why),
             qPrintable(line));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is byte for byte as it was before.
    QCOMPARE(file.readAll(), before);
    file.close();
    // No write-ahead log is made beside it.
    QVERIFY(!QFile::exists(StoreFile() + "-wal"));

    // Once the file is removed, the same accessor makes a new store and writes again, with no
    // further line.
    QVERIFY(QFile::remove(StoreFile()));
    QVERIFY(reg.WriteString("HKCU\\T", "v", "a"));
    QCOMPARE(reg.ReadString("HKCU\\T", "v", "dflt"), QString("a"));
    QCOMPARE(chat.lines.size(), 1);
}

// The file may grow no further, as on a full disk: of many failing writes one line tells; a
// write that works again ends the failure, so the next one is told again.
void tst_clsRegistryAccess::failingWritesAreReportedOnce() {
    testsupport::FreshHome home;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    // The store exists and holds a value before the file is stopped from growing.
    QVERIFY(reg.WriteString("HKCU\\T", "first", "x"));
    int failed = 0;
    {
        // The file may not grow while this object lives.
        testsupport::FullDisk full;
        // 100 texts of 200 characters, so the file has to grow; the earlier ones may still fit.
        for (int i = 0; i < 100; ++i)
            failed += !reg.WriteString("HKCU\\T", "v" + QString::number(i), QString(200, 'x'));
    }
    // More than one write failed, yet only one line was printed.
    QVERIFY(failed > 1);
    QCOMPARE(chat.lines.size(), 1);
    QCOMPARE(chat.lines[0][0].color, ColorError);
    QVERIFY2(chat.lines[0][0].text.startsWith("Settings could not be saved to " +
                                              QDir::toNativeSeparators(StoreFile())),
             qPrintable(chat.lines[0][0].text));
    // A working write ends the failure state, and the earlier values are kept.
    QVERIFY(reg.WriteString("HKCU\\T", "after", "x"));
    QCOMPARE(reg.ReadString("HKCU\\T", "first", "dflt"), QString("x"));

    // Batches whose commits fail: a write inside one that only waits for the commit is no
    // write that worked again.
    chat.lines.clear();
    {
        testsupport::FullDisk full;
        for (int i = 0; i < 3; ++i) {
            // Three batches that each fail at their commit give one line in all.
            clsRegistryAccess::Batch batch(reg);
            reg.WriteString("HKCU\\T", "b" + QString::number(i), QString(200, 'x'));
            QVERIFY(!batch.Commit());
        }
    }
    QCOMPARE(chat.lines.size(), 1);
    {
        // A batch that commits ends the failure state.
        clsRegistryAccess::Batch batch(reg);
        QVERIFY(reg.WriteString("HKCU\\T", "b", "x"));
        QVERIFY(batch.Commit());
    }
    {
        // A failing batch after that one is therefore told again.
        testsupport::FullDisk full;
        clsRegistryAccess::Batch batch(reg);
        reg.WriteString("HKCU\\T", "c", QString(200, 'x'));
        QVERIFY(!batch.Commit());
    }
    QCOMPARE(chat.lines.size(), 2); // told again once a batch was stored between
}

void tst_clsRegistryAccess::fileSizeLimitIsToldInOwnWords_data() {
    QTest::addColumn<bool>("storeExists");
    QTest::addColumn<QString>("told");
    QTest::newRow("writing") << true << "Settings could not be saved to %1: the file is too large.";
    // The store file does not exist yet, so the failure comes while the store is being made.
    QTest::newRow("making the store")
        << false << "The settings store %1 cannot be opened (the file is too large):";
}

// SQLite's own words ("disk I/O error", or those of the rollback after the failure) never
// reach the user: the line names the cause.
void tst_clsRegistryAccess::fileSizeLimitIsToldInOwnWords() {
    QFETCH(bool, storeExists);
    QFETCH(QString, told);
    testsupport::FreshHome home;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    // In the writing row, a value is stored first so that the file exists before it is stopped
    // from growing.
    if (storeExists)
        QVERIFY(reg.WriteString("HKCU\\T", "first", "x"));
    {
        testsupport::FullDisk full;
        // Twenty large writes, of which one line tells.
        for (int i = 0; i < 20; ++i)
            reg.WriteString("HKCU\\T", "v" + QString::number(i), QString(200, 'x'));
    }
    QCOMPARE(chat.lines.size(), 1);
    const QString line = chat.lines[0][0].text;
    // The line starts with the row's text, with the native file path filled in.
    QVERIFY2(line.startsWith(told.arg(QDir::toNativeSeparators(StoreFile()))), qPrintable(line));
}

void tst_clsRegistryAccess::failureReasonsInOwnWords_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("reason");
    // A write error with no space left is told as a full disk.
    QTest::newRow("no space") << SQLITE_IOERR_WRITE << ENOSPC << "the disk is full";
    // A write past the file size limit is told as a file that is too large.
    QTest::newRow("file size limit") << SQLITE_IOERR_WRITE << EFBIG << "the file is too large";
    // Failing to open on a read-only disk.
    QTest::newRow("read-only disk") << SQLITE_CANTOPEN << EROFS << "the disk is read-only";
    // SQLite's own full code needs no system error.
    QTest::newRow("full") << SQLITE_FULL << 0 << "the disk is full";
    QTest::newRow("read-only folder")
        << SQLITE_READONLY_DIRECTORY << 0 << "the folder is read-only";
    QTest::newRow("read-only file") << SQLITE_READONLY << 0 << "the file is read-only";
    // A busy store is told as locked by another program.
    QTest::newRow("locked") << SQLITE_BUSY << 0 << "another program kept it locked";
    // A write error without a system error falls back to the general read-or-write wording.
    QTest::newRow("unexplained write failure")
        << SQLITE_IOERR_WRITE << 0 << "the disk could not be read or written";
    QTest::newRow("damaged") << SQLITE_CORRUPT << 0 << "the file is damaged";
    // A read error with EIO is told as a file that could not be read.
    QTest::newRow("unreadable") << SQLITE_IOERR_READ << EIO << "the file could not be read";
}

// A store whose file has nothing in its way, failing with SQLite's code and the system's error
// number: the reason in the program's words.
void tst_clsRegistryAccess::failureReasonsInOwnWords() {
    QFETCH(int, code);
    QFETCH(int, systemError);
    QFETCH(QString, reason);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    // A write first, so that the store file exists at the path given to StoreFailureReason.
    QVERIFY(reg.WriteString("HKCU\\T", "v", "x"));
    QCOMPARE(StoreFailureReason(code, systemError, StoreFile()), reason);
}

void tst_clsRegistryAccess::storeFileIsOwnerOnly() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    // The write makes the database, and with it the -wal and -shm files.
    QVERIFY(reg.WriteString("HKCU\\T", "v", "a"));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // Each of the three files must exist.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QFileInfo file(StoreFile() + suffix);
        QVERIFY2(file.exists(), qPrintable(file.filePath()));
        // ReadUser and WriteUser describe the current user's access, so they are masked out. What
        // remains must be read and write for the owner only.
        QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser), ownerOnly);
    }
}

void tst_clsRegistryAccess::secondConnectionSeesWritesAtOnce() {
    testsupport::FreshHome home;
    clsRegistryAccess reader, writer;
    const QString key = QueuesKeyPrefix + "Default";
    // The reader reads both before and after the writer's change.
    QCOMPARE(reader.ReadDWORD(key, "BaseDelay1", 1600), 1600);
    QVERIFY(writer.WriteDWORD(key, "BaseDelay1", 900));
    // The reader sees the write at its next read, with no reopening.
    QCOMPARE(reader.ReadDWORD(key, "BaseDelay1", 1600), 900);
    QCOMPARE(writer.DeleteKey("Software\\Quorvanel\\Queues\\Default"), 0);
    // It sees the deletion too, and its default comes back.
    QCOMPARE(reader.ReadDWORD(key, "BaseDelay1", 1600), 1600);
}

// The one-query read of a list gives for every subkey and value what ReadString gives,
// whatever the file holds there.
void tst_clsRegistryAccess::subkeyTextsReadAsReadString() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString list = "HKCU\\Software\\List";
    MakeListOfOddValues(reg, list);

    QList<clsRegistryAccess::SubkeyTexts> keys;
    // Three subkeys, A, b and c; the key below c is not counted as c's subkey here.
    QCOMPARE(reg.EnumSubkeyTexts(list, keys), 3);
    QStringList names;
    reg.EnumKeys(list, names);
    // The subkeys come in EnumKeys' order, and each value reads as ReadString reads it.
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(keys[i].name, names[i]);
        for (const char* value : {"Text", "TEXT", "Nul", "Number", "Missing"})
            QCOMPARE(keys[i].Text(value, "dflt"),
                     reg.ReadString(list + "\\" + names[i], value, "dflt"));
    }
    // A number is never held as text.
    QVERIFY(keys[1].Holds("Number", "7") == false); // a number is no text
    // Text gives "led by blanks", but the stored text starts with blanks, so it is not held.
    QVERIFY(!keys[1].Holds("Text", "led by blanks"));
    // A missing key gives -1 and empties the list.
    QCOMPARE(reg.EnumSubkeyTexts(list + "\\missing", keys), -1);
    QVERIFY(keys.isEmpty());

    // A key whose stored fold is not its name's is out of every path's reach.
    testsupport::ExecStoreSql("UPDATE keys SET fold = 'ZZ' WHERE name = 'b'");
    // b is still listed, now after c, because the list follows the stored fold. Its values are out
    // of reach and read as the default.
    QCOMPARE(reg.EnumSubkeyTexts(list, keys), 3);
    QCOMPARE(keys[2].name, QString("b"));
    QCOMPARE(keys[2].Text("Text", "dflt"), reg.ReadString(list + "\\b", "Text", "dflt"));
    QCOMPARE(keys[2].Text("Text", "dflt"), QString("dflt"));
}

void tst_clsRegistryAccess::readAheadReadsAsEnumSubkeyTexts_data() {
    // How many numbers are written elsewhere in the store.
    QTest::addColumn<int>("valuesElsewhere");
    QTest::addColumn<int>("keysBetween"); // made between the two lists' subkeys
    QTest::addColumn<int>("moreSubkeys"); // of the first list, made after the others
    QTest::newRow("the lists hold most values") << 0 << 0 << 0;
    QTest::newRow("the lists hold few values") << 200 << 0 << 0;
    // 5000 keys made between the two lists' subkeys.
    QTest::newRow("the lists' subkeys lie far apart") << 0 << 5000 << 0;
    // 25000 further subkeys of the first list.
    QTest::newRow("a list long enough to be read in parts") << 0 << 0 << 25000;
}

namespace {

// Subkeys made in an order other than the store's, each with a text that mostly repeats the
// one before, now and then stored as bytes or of its own.
void AddSubkeys(const QString& parentName, int count) {
    // Makes count subkeys of the named key. The i-th is named with a letter from "aBcD", taken in
    // turn, followed by count - i, so the subkeys are made in an order other than their names sort
    // in; the fold spells the same letter upper-cased.
    testsupport::ExecStoreSql(
        QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                " INSERT INTO keys (parent, name, fold) SELECT (SELECT id FROM keys WHERE"
                " name = '%2'), substr('aBcD', i % 4 + 1, 1) || (%1 - i),"
                " substr('ABCD', i % 4 + 1, 1) || (%1 - i) FROM n")
            .arg(count)
            .arg(parentName));
    // Gives each made subkey a "Text" value. It is mostly "same", its own text when its id is a
    // multiple of 97, and bytes when the id is a multiple of 101. Rows go in by descending fold,
    // so value rows lie in another order than their keys. length(name) > 1 skips the single-letter
    // subkeys A, b and c.
    testsupport::ExecStoreSql(
        QString("INSERT INTO vals (key, name, fold, type, data) SELECT id, 'Text', 'TEXT', 1,"
                " CASE WHEN id % 97 = 0 THEN 'own ' || id WHEN id % 101 = 0 THEN x'6869'"
                " ELSE 'same' END FROM keys WHERE length(name) > 1 AND parent ="
                " (SELECT id FROM keys WHERE name = '%1') ORDER BY fold DESC")
            .arg(parentName));
}

} // namespace

// Read ahead, whichever way the store is read, a list reads as EnumSubkeyTexts reads it; a key
// that is missing is not read ahead.
void tst_clsRegistryAccess::readAheadReadsAsEnumSubkeyTexts() {
    QFETCH(int, valuesElsewhere);
    QFETCH(int, keysBetween);
    QFETCH(int, moreSubkeys);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString lists = "HKCU\\Software\\Lists";
    MakeListOfOddValues(reg, lists + "\\One");
    testsupport::ExecStoreSql("UPDATE keys SET fold = 'ZZ' WHERE name = 'b'"); // out of reach
    // Keys under parent -1 take up the ids between the two lists' subkeys.
    if (keysBetween > 0)
        testsupport::ExecStoreSql(
            QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                    " WHERE i < %1) INSERT INTO keys (parent, name, fold)"
                    " SELECT -1, 'K' || i, 'K' || i FROM n")
                .arg(keysBetween));
    // The second list, made after them.
    reg.WriteString(lists + "\\Two\\x", "Text", "two");
    {
        // The batch commits at its end, and its numbers sit under another key.
        clsRegistryAccess::Batch batch(reg);
        for (int i = 0; i < valuesElsewhere; ++i)
            reg.WriteDWORD("HKCU\\Software\\Elsewhere", QString::number(i), i);
    }
    if (moreSubkeys > 0)
        AddSubkeys("One", moreSubkeys);
    QList<clsRegistryAccess::SubkeyTexts> one, two, missing, fresh;
    // A read without read ahead gives what every read ahead must match: 3 + moreSubkeys subkeys.
    QCOMPARE(reg.EnumSubkeyTexts(lists + "\\One", fresh), 3 + moreSubkeys);
    const QStringList expected = Described(fresh);
    // The value is not used. The function names One, a missing key and Two.
    clsRegistryAccess::ReadAhead(lists, "Unused", [&lists](const QString&) {
        return QStringList{lists + "\\One", lists + "\\Missing", lists + "\\Two"};
    });
    // Each list, read ahead, reads as the plain read did.
    QCOMPARE(reg.EnumSubkeyTexts(lists + "\\One", one), 3 + moreSubkeys);
    QCOMPARE(Described(one), expected);
    // The missing key reads -1, as it does without read ahead.
    QCOMPARE(reg.EnumSubkeyTexts(lists + "\\Missing", missing), -1);
    QCOMPARE(reg.EnumSubkeyTexts(lists + "\\Two", two), 1);
    QCOMPARE(two[0].Text("Text"), QString("two"));
    // Ends the read ahead before the next test.
    clsRegistryAccess::DropReadAhead();
}

// Entries one after another mostly hold the same texts: each still reads as its own bytes,
// whether read at once or read ahead.
void tst_clsRegistryAccess::repeatedTextsReadEachAsStored() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString list = "HKCU\\Software\\Lists\\Users";
    // Runs of the same text, one with a leading blank, and an empty one at the end.
    const QStringList written = {"same", "same", "same", "same", "sane", " sane", "sane", ""};
    for (int i = 0; i < written.size(); ++i)
        reg.WriteString(list + "\\e" + QString::number(i), "T", written[i]);
    // The same bytes stored as bytes rather than as text.
    testsupport::ExecStoreSql("UPDATE vals SET data = CAST(data AS BLOB) WHERE key ="
                              " (SELECT id FROM keys WHERE name = 'e2')");
    // " held" marks a text stored exactly as it is read. e5 lost its leading blank on reading and
    // e2 is stored as bytes, so neither is held, while e7 reads empty and is held.
    const QStringList expected = {"e0 same held", "e1 same held", "e2 same",      "e3 same held",
                                  "e4 sane held", "e5 sane",      "e6 sane held", "e7  held"};
    const auto described = [](const QList<clsRegistryAccess::SubkeyTexts>& keys) {
        QStringList lines;
        for (const auto& key : keys)
            lines << key.name + " " + key.Text("T", "dflt") +
                         (key.Holds("T", key.Text("T")) ? " held" : "");
        return lines;
    };
    QList<clsRegistryAccess::SubkeyTexts> keys;
    QCOMPARE(reg.EnumSubkeyTexts(list, keys), written.size());
    QCOMPARE(described(keys), expected);
    reg.WriteString("HKCU\\Software", "Elsewhere", "x"); // the next read is read afresh
    // The list is now read ahead and must read the same.
    clsRegistryAccess::ReadAhead("HKCU\\Software", "Unused",
                                 [&list](const QString&) { return QStringList{list}; });
    QCOMPARE(reg.EnumSubkeyTexts(list, keys), written.size());
    QCOMPARE(described(keys), expected);
    clsRegistryAccess::DropReadAhead();
}

void tst_clsRegistryAccess::readAheadFollowsEveryChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected"); // each subkey with its text "T", "-" for none
    // Whether what was made of the read ahead is taken: 1 yes, 0 no, -1 either, as a commit may
    // come before the read begins.
    QTest::addColumn<int>("taken");
    QTest::newRow("none") << "none" << QStringList{"a 1", "b 2"} << 1;
    QTest::newRow("a write elsewhere, not committed yet")
        << "elsewhere in a batch" << QStringList{"a 1", "b 2"} << 1;
    QTest::newRow("a write elsewhere") << "elsewhere" << QStringList{"a 1", "b 2"} << -1;
    // After a value is written in the list, the prepared read is not taken, and every read shows
    // the new value.
    QTest::newRow("a value written") << "write" << QStringList{"a 1", "b 9"} << 0;
    QTest::newRow("a key added in a batch") << "batch" << QStringList{"a 1", "b 2", "c 3"} << 0;
    QTest::newRow("a key deleted") << "delete" << QStringList{"a 1"} << 0;
    QTest::newRow("a key renamed") << "rename" << QStringList{"a 1", "d 2"} << 0;
    // Once the list key above is renamed, nothing is left at the list's path.
    QTest::newRow("the list key above renamed") << "rename above" << QStringList{} << 0;
    QTest::newRow("another connection's commit") << "commit" << QStringList{"a 1", "b 7"} << -1;
    // With the file moved aside, no list is left at the path.
    QTest::newRow("another file in its place") << "replace" << QStringList{} << 0;
}

namespace {
// Each subkey with its text "T", "-" for none.
struct ReadAs : clsRegistryAccess::PreparedSubkeys {
    explicit ReadAs(const QList<clsRegistryAccess::SubkeyTexts>& keys) {
        for (const auto& key : keys)
            read << key.name + " " + key.Text("T", "-");
    }
    // Each subkey as "name text", with "-" for a missing T.
    QStringList read;
};
} // namespace

// What is read ahead on another connection is what a read would give at the moment it is
// taken, whatever changed the store in between.
void tst_clsRegistryAccess::readAheadFollowsEveryChange() {
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    QFETCH(int, taken);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString list = "HKCU\\Software\\Lists\\Users";
    reg.WriteString(list + "\\a", "T", "1");
    reg.WriteString(list + "\\b", "T", "2");
    reg.WriteString("HKCU\\Software\\Lists", "Which", "Users");
    // The list's path comes from the Which value, and the factory makes a ReadAs of what was read
    // ahead.
    clsRegistryAccess::ReadAhead(
        "HKCU\\Software\\Lists", "Which",
        [](const QString& which) { return QStringList{"HKCU\\Software\\Lists\\" + which}; },
        [](const QString&, const QList<clsRegistryAccess::SubkeyTexts>& subkeys) {
            return std::make_unique<ReadAs>(subkeys);
        });
    // Opened before the changes, so the rows that use it still hold their writes uncommitted when
    // the read is taken.
    std::optional<clsRegistryAccess::Batch> batch;
    if (change == "batch" || change == "elsewhere in a batch")
        batch.emplace(reg);
    // Once committed, a write elsewhere is a change too.
    if (change != "none")
        QVERIFY(reg.WriteString("HKCU\\Software", "Elsewhere", "x"));
    if (change == "write")
        reg.WriteString(list + "\\b", "T", "9");
    if (change == "batch")
        reg.WriteString(list + "\\c", "T", "3");
    if (change == "delete")
        QCOMPARE(reg.DeleteKey("Software\\Lists\\Users\\b"), 0);
    if (change == "rename")
        QVERIFY(reg.RenameKey(list + "\\b", "d"));
    if (change == "rename above")
        QVERIFY(reg.RenameKey(list, "Others"));
    // Another connection changes b's text from 2 to 7 without going through this accessor.
    if (change == "commit")
        testsupport::ExecStoreSql("UPDATE vals SET data = '7' WHERE data = '2'");
    if (change == "replace") {
        // The file moves away, yet the accessor still reports itself usable.
        QVERIFY(QFile::rename(StoreFile(), StoreFile() + ".old"));
        QVERIFY(reg.Usable());
    }

    // What was made of the lists read ahead is taken only when the store still holds them so;
    // what was read then reads again as it is.
    const auto prepared = reg.TakePreparedSubkeys(list);
    // Rows marked -1 may go either way.
    if (taken >= 0)
        QCOMPARE(prepared != nullptr, taken == 1);
    // A taken read must equal the current contents.
    if (prepared)
        QCOMPARE(static_cast<const ReadAs&>(*prepared).read, expected);
    QList<clsRegistryAccess::SubkeyTexts> keys;
    reg.EnumSubkeyTexts(list, keys);
    // A fresh read gives the expected list in every row.
    QCOMPARE(ReadAs(keys).read, expected);
    clsRegistryAccess::DropReadAhead();
}

// A write need not wait for the read-ahead to end; a list it wrote to, read ahead before the
// write, is read again.
void tst_clsRegistryAccess::writeWhileReadingAheadIsSeen() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString list = "HKCU\\Software\\Lists\\Users";
    reg.WriteString(list + "\\a", "T", "1");
    reg.WriteString("HKCU\\Software\\Lists", "Which", "Users");
    // Released after the write. The read-ahead function waits for it, so the write ends while the
    // read ahead is still running.
    QSemaphore written;
    bool writtenWhileReading = false;
    clsRegistryAccess::ReadAhead("HKCU\\Software\\Lists", "Which", [&](const QString& which) {
        // Waits up to 10 seconds, and is true only if the release came during the read ahead.
        writtenWhileReading = written.tryAcquire(1, 10000);
        return QStringList{"HKCU\\Software\\Lists\\" + which};
    });
    {
        clsRegistryAccess::Batch batch(reg);
        QVERIFY(reg.WriteString(list + "\\a", "T", "2"));
        written.release();
        QList<clsRegistryAccess::SubkeyTexts> keys;
        // Inside the batch, the list read ahead before the write is read again and shows the new
        // text.
        reg.EnumSubkeyTexts(list, keys);
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys[0].Text("T"), QString("2"));
    }
    // The write did not wait for the read ahead to end.
    QVERIFY(writtenWhileReading);
    clsRegistryAccess::DropReadAhead();
}

// A store opened ahead serves every call as one opened by the first call; a file that is not
// there yet is made by the first write.
void tst_clsRegistryAccess::storeOpenedAheadIsTheOneUsed_data() {
    QTest::addColumn<bool>("fileMade");
    QTest::newRow("existing store") << true;
    QTest::newRow("no file yet") << false;
}

void tst_clsRegistryAccess::storeOpenedAheadIsTheOneUsed() {
    QFETCH(bool, fileMade);
    testsupport::FreshHome home;
    // A temporary accessor writes the value first and then closes.
    if (fileMade)
        QVERIFY(clsRegistryAccess().WriteString("HKCU\\Software", "T", "before"));
    clsRegistryAccess reg, other;
    // Opened before any call.
    reg.OpenAhead();
    QCOMPARE(reg.ReadString("HKCU\\Software", "T", "-"), QString(fileMade ? "before" : "-"));
    QVERIFY(reg.WriteString("HKCU\\Software", "T", "after"));
    // The other accessor sees reg's write, and reg then sees the other's write.
    QCOMPARE(other.ReadString("HKCU\\Software", "T", "-"), QString("after"));
    QVERIFY(other.WriteString("HKCU\\Software", "T", "other"));
    QCOMPARE(reg.ReadString("HKCU\\Software", "T", "-"), QString("other"));
}

// Inside a batch a value read once is read again as the store holds it after every change, and
// the same after the batch; a write of the text it holds changes nothing.
void tst_clsRegistryAccess::valueReadInBatchFollowsEveryChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("text"); // ReadString with the default "-"
    QTest::addColumn<int>("number");   // ReadDWORD with the default -1
    QTest::newRow("text written") << "text"
                                  << "new" << -1;
    QTest::newRow("written by its name in another case") << "case"
                                                         << "new" << -1;
    // Writing the text a value already holds changes nothing, its first spelling included.
    QTest::newRow("the text it holds written") << "same"
                                               << "old" << -1;
    // A number replaces the text, so ReadString gives "-" and ReadDWORD gives 7.
    QTest::newRow("a number written") << "number"
                                      << "-" << 7;
    // The later text replaces the number in turn.
    QTest::newRow("a number, then its text written") << "number text"
                                                     << "7" << -1;
    // The write goes through WriteSubkeyTexts on the parent key.
    QTest::newRow("written among subkeys") << "subkeys"
                                           << "new" << -1;
    // "old" starts with "ol" and is emptied, while U's "kept" is not.
    QTest::newRow("texts emptied") << "empty"
                                   << "" << -1;
    // Once the key is deleted or renamed, nothing is read at this path.
    QTest::newRow("key deleted") << "delete"
                                 << "-" << -1;
    QTest::newRow("key renamed") << "rename"
                                 << "-" << -1;
    // Another accessor writes between two batches of reg.
    QTest::newRow("another connection, between batches") << "other"
                                                         << "new" << -1;
}

void tst_clsRegistryAccess::valueReadInBatchFollowsEveryChange() {
    QFETCH(QString, change);
    QFETCH(QString, text);
    QFETCH(int, number);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString key = "HKCU\\Software\\Kept";
    QVERIFY(reg.WriteString(key, "T", "old"));
    QVERIFY(reg.WriteString(key, "U", "kept"));
    // Held in an optional so the "other" row can end the batch and start another.
    std::optional<clsRegistryAccess::Batch> batch(std::in_place, reg);
    // T is read once as text and once as a number inside the batch, before the change.
    QCOMPARE(reg.ReadString(key, "T", "-"), QString("old"));
    QCOMPARE(reg.ReadDWORD(key, "T", -1), -1);
    if (change == "text")
        QVERIFY(reg.WriteString(key, "T", "new"));
    if (change == "case")
        QVERIFY(reg.WriteString(key, "t", "new"));
    if (change == "same")
        QVERIFY(reg.WriteString(key, "T", "old"));
    // Both "number" rows write 7 as a number.
    if (change.startsWith("number"))
        QVERIFY(reg.WriteDWORD(key, "T", 7));
    if (change == "number text")
        QVERIFY(reg.WriteString(key, "T", "7"));
    if (change == "subkeys")
        QVERIFY(reg.WriteSubkeyTexts("HKCU\\Software", {{"Kept", {{"T", "new"}}}}));
    if (change == "empty")
        QVERIFY(reg.EmptyTextValuesStartingWith("ol"));
    // A new key is made after the deletion, and it may take the deleted key's id.
    if (change == "delete") {
        QCOMPARE(reg.DeleteKey("Software\\Kept"), 0);
        QVERIFY(reg.WriteString("HKCU\\Software\\Made", "T", "made"));
    }
    if (change == "rename")
        QVERIFY(reg.RenameKey(key, "Renamed"));
    if (change == "other") {
        // The batch ends so that the other accessor's write is not held up, and a new batch starts
        // after it.
        batch.reset();
        clsRegistryAccess other;
        QVERIFY(other.WriteString(key, "T", "new"));
        batch.emplace(reg);
    }
    // The same checks run inside the batch and again, after its commit, outside it.
    for (const char* when : {"in the batch", "after it"}) {
        QCOMPARE(reg.ReadString(key, "T", "-"), text);
        QCOMPARE(reg.ReadDWORD(key, "T", -1), number);
        const bool keyGone = change == "delete" || change == "rename";
        QCOMPARE(reg.ReadString(key, "U", "-"), QString(keyGone ? "-" : "kept"));
        // A key made after a deletion may take the deleted key's id.
        if (change == "delete") {
            QCOMPARE(reg.ReadString("HKCU\\Software\\Made", "T", "-"), QString("made"));
            // Made holds none of the deleted key's values.
            QCOMPARE(reg.ReadString("HKCU\\Software\\Made", "U", "-"), QString("-"));
        }
        if (batch)
            QVERIFY2(batch->Commit(), when);
        // Later rounds run outside any batch.
        batch.reset();
    }
    QStringList names, values;
    // Writing by another spelling, or writing the same text, makes no second value and keeps the
    // spelling "T".
    if (change == "case" || change == "same") {
        QCOMPARE(reg.EnumValues(key, names, values, clsRegistryAccess::AnyType), 2);
        QCOMPARE(names, (QStringList{"T", "U"}));
    }
}

// A batch's writes are one transaction: read back inside it, seen by another connection only
// once it ends.
// A list read again shows every change made since the last read: through the same accessor,
// by another connection, and a change undone by a rollback.
void tst_clsRegistryAccess::subkeyTextsReadAgainFollowChanges_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("after"); // each subkey's name and its Rank text
    QTest::addColumn<bool>("readAhead");    // the first read takes what was read ahead
    const char* const names[] = {"value written",
                                 "subkey added",
                                 "subkey deleted",
                                 "named subkeys deleted",
                                 "subkey renamed",
                                 "other connection wrote",
                                 "file changed by SQL",
                                 "read in a batch that is rolled back",
                                 "read in a batch whose write failed"};
    // The list after each change, in the order of names. For example, a subkey added without a
    // Rank shows as "Cleo=", since Text's default is empty.
    const QStringList after[] = {{"Amy=new", "bob=b"},
                                 {"Amy=a", "bob=b", "Cleo="},
                                 {"bob=b"},
                                 {"bob=b"},
                                 {"Ann=a", "bob=b"},
                                 {"Amy=other", "bob=b"},
                                 {"Amy=sql", "bob=b"},
                                 {"Amy=a", "bob=b"},
                                 {"Amy=a", "bob=b"}};
    // Each change is run once read plainly and once read ahead.
    for (int change = 0; change < int(std::size(names)); ++change)
        for (const bool readAhead : {false, true})
            QTest::newRow(qPrintable(QString(names[change]) + (readAhead ? ", read ahead" : "")))
                << change << after[change] << readAhead;
}

void tst_clsRegistryAccess::subkeyTextsReadAgainFollowChanges() {
    QFETCH(int, change);
    QFETCH(QStringList, after);
    QFETCH(bool, readAhead);
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString list = "HKCU\\Software\\List";
    QVERIFY(reg.WriteString(list + "\\Amy", "Rank", "a"));
    QVERIFY(reg.WriteString(list + "\\bob", "Rank", "b"));
    // The list's path is taken from the Which value when reading ahead.
    if (readAhead) {
        QVERIFY(reg.WriteString("HKCU\\Software", "Which", "List"));
        clsRegistryAccess::ReadAhead("HKCU\\Software", "Which", [](const QString& which) {
            return QStringList{"HKCU\\Software\\" + which};
        });
    }
    const auto read = [&] {
        QList<clsRegistryAccess::SubkeyTexts> keys;
        reg.EnumSubkeyTexts(list, keys);
        QStringList shown;
        for (const clsRegistryAccess::SubkeyTexts& key : keys)
            shown << key.name + "=" + key.Text("Rank");
        return shown;
    };
    // The first read, which takes what was read ahead if anything was.
    QCOMPARE(read(), (QStringList{"Amy=a", "bob=b"}));
    // A read inside a batch sees its write; the batch then fails whole.
    const auto readInBatch = [&](clsRegistryAccess::Batch&) {
        QVERIFY(reg.WriteString(list + "\\Amy", "Rank", "undone"));
        QCOMPARE(read(), (QStringList{"Amy=undone", "bob=b"}));
    };
    switch (change) {
    case 0:
        QVERIFY(reg.WriteString(list + "\\Amy", "Rank", "new"));
        break;
    case 1:
        QVERIFY(reg.CreateKey(list + "\\Cleo"));
        break;
    case 2:
        QCOMPARE(reg.DeleteKey("Software\\List\\Amy"), 0);
        break;
    case 3:
        QCOMPARE(reg.DeleteSubkeys("Software\\List", {"AMY"}), 1);
        break;
    case 4:
        QVERIFY(reg.RenameKey(list + "\\Amy", "Ann"));
        break;
    case 5: {
        clsRegistryAccess other;
        QVERIFY(other.WriteString(list + "\\Amy", "Rank", "other"));
        break;
    }
    case 6:
        testsupport::ExecStoreSql("UPDATE vals SET data = 'sql' WHERE data = 'a'");
        break;
    case 7: {
        clsRegistryAccess::Batch batch(reg);
        readInBatch(batch);
        // A refused write inside the batch fails it, so the batch's earlier write is undone.
        QVERIFY(!reg.WriteString(list, "long", QString(255, 'x')));
        QVERIFY(!batch.Commit());
        break;
    }
    default: {
        testsupport::ChatRecorder chat;
        clsRegistryAccess::Batch batch(reg);
        readInBatch(batch);
        // The full disk makes the commit fail.
        testsupport::FullDisk full;
        QVERIFY(!batch.Commit());
        break;
    }
    }
    // The read after the change shows it, and undone writes do not show.
    QCOMPARE(read(), after);
    // Ends any read ahead the row started.
    clsRegistryAccess::DropReadAhead();
}

void tst_clsRegistryAccess::batchCommitsOnceAtItsEnd() {
    testsupport::FreshHome home;
    clsRegistryAccess reg, other;
    const QString key = "HKCU\\Software\\Batch";
    QVERIFY(reg.WriteString(key, "kept", "before"));
    {
        clsRegistryAccess::Batch batch(reg);
        {
            // The inner batch ends without committing, so its write stays in the outer batch.
            clsRegistryAccess::Batch inner(reg);
            QVERIFY(reg.WriteString(key + "\\new", "v", "one"));
        }
        QVERIFY(reg.WriteDWORD(key, "n", 5));
        QVERIFY(reg.WriteString(key + "\\new", "v", "two"));
        // The batch reads its own writes.
        QCOMPARE(reg.ReadString(key + "\\new", "v", "-"), QString("two"));
        // Another connection does not see those writes yet.
        QCOMPARE(other.ReadString(key + "\\new", "v", "-"), QString("-"));
        QVERIFY(!reg.WriteString(key, "long", QString(255, 'x'))); // refused, the batch goes on
    }
    // After the outer batch ends, all of its writes are stored, and the value written before it is
    // kept.
    QCOMPARE(other.ReadString(key + "\\new", "v", "-"), QString("two"));
    QCOMPARE(other.ReadDWORD(key, "n", 0), 5);
    QCOMPARE(other.ReadString(key, "kept", "-"), QString("before"));
}

// Key ids a batch remembers must not outlive the key they name.
void tst_clsRegistryAccess::batchFollowsDeletedAndRenamedKeys() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    const QString key = "HKCU\\Software\\Batch";
    // Every write below happens in one batch, which commits at its end.
    clsRegistryAccess::Batch batch(reg);
    QVERIFY(reg.WriteString(key + "\\Gone", "v", "1"));
    // Once the key is deleted inside the batch, it must not be found through an id remembered from
    // the first write.
    QCOMPARE(reg.DeleteKey("Software\\Batch\\Gone"), 0);
    // This write therefore makes a new key holding only w.
    QVERIFY(reg.WriteString(key + "\\Gone", "w", "2"));
    QStringList names, values;
    QCOMPARE(reg.EnumValues(key + "\\Gone", names, values, clsRegistryAccess::AnyType), 1);
    QCOMPARE(names, QStringList{"w"});
    // Spelt otherwise, a path reaches the key through the ids kept for its parents.
    QCOMPARE(reg.DeleteKey("Software\\Batch\\Gone"), 0);
    QVERIFY(reg.WriteString("hkcu\\software\\batch\\GONE", "x", "3"));
    QCOMPARE(reg.EnumValues(key + "\\Gone", names, values, clsRegistryAccess::AnyType), 1);
    QCOMPARE(names, QStringList{"x"});
    QVERIFY(reg.WriteString(key + "\\Old", "v", "3"));
    // After the rename, Old names no key, so the next write makes a new one.
    QVERIFY(reg.RenameKey(key + "\\Old", "New"));
    QVERIFY(reg.WriteString(key + "\\Old", "v", "4"));
    QCOMPARE(reg.ReadString(key + "\\New", "v", "-"), QString("3"));
    QCOMPARE(reg.ReadString(key + "\\Old", "v", "-"), QString("4"));
    // With creation off, a write to the deleted Old is refused instead of reaching a remembered
    // id.
    reg.SetCreateKeyIfDoesntExists(false);
    QCOMPARE(reg.DeleteKey("Software\\Batch\\Old"), 0);
    QVERIFY(!reg.WriteString(key + "\\Old", "v", "5"));
    QVERIFY(!reg.KeyExists(key + "\\Old"));
}

// Outside a batch nothing of a key is kept between calls: another copy may make it anew.
void tst_clsRegistryAccess::keyMadeAgainByAnotherCopyIsFoundAfresh() {
    testsupport::FreshHome home;
    clsRegistryAccess reader, writer;
    const QString key = "HKCU\\Software\\Again";
    QVERIFY(writer.WriteString(key, "v", "old"));
    // The reader finds the key once.
    QCOMPARE(reader.ReadString(key, "v", "-"), QString("old"));
    QCOMPARE(writer.DeleteKey("Software\\Again"), 0);
    QVERIFY(writer.WriteString("HKCU\\Software\\Other", "v", "other")); // takes the old id
    // The key made again is found by the reader's next read, whichever id it took.
    QVERIFY(writer.WriteString(key, "v", "new"));
    QCOMPARE(reader.ReadString(key, "v", "-"), QString("new"));
}

// A batch over a file that is not a store says so once, like any call, and writes nothing.
void tst_clsRegistryAccess::batchOnUnusableStoreWritesNothing() {
    testsupport::FreshHome home;
    QFile file(StoreFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 4096 bytes that are not a store.
    file.write(QByteArray(4096, 'z'));
    file.close();
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    {
        clsRegistryAccess::Batch batch(reg);
        // Inside the batch, writes fail and reads give the default, as they do outside one.
        QVERIFY(!reg.WriteString("HKCU\\T", "v", "a"));
        QCOMPARE(reg.ReadString("HKCU\\T", "v", "dflt"), QString("dflt"));
    }
    // One line for the batch and both calls.
    QCOMPARE(chat.lines.size(), 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is left as it was.
    QCOMPARE(file.readAll(), QByteArray(4096, 'z'));
}

// Commit keeps a batch whole: when the file can grow no further part-way through, nothing of
// the batch is kept and Commit says so; a batch that stored everything commits and says so.
void tst_clsRegistryAccess::batchCommitIsAllOrNothing() {
    testsupport::FreshHome home;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg, other;
    const QString key = "HKCU\\Software\\Batch";
    QVERIFY(reg.WriteString(key, "kept", "before"));
    {
        clsRegistryAccess::Batch batch(reg);
        QVERIFY(reg.WriteString(key, "kept", "after"));
        // A second Commit of a committed batch also returns true.
        QVERIFY(batch.Commit());
        QVERIFY(batch.Commit());
    }
    QCOMPARE(other.ReadString(key, "kept", "-"), QString("after"));

    // Going past the file size limit raises SIGXFSZ, which would end the process. With the signal
    // ignored, the write fails instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit normal{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &normal), 0);
    rlimit small = normal;
    // A 64 KiB soft limit, so the 400 texts of 200 characters cannot all fit.
    small.rlim_cur = 64 * 1024;
    bool committed = true;
    {
        clsRegistryAccess::Batch batch(reg);
        QVERIFY(reg.WriteString(key, "kept", "torn"));
        // The limit is set after the first write, inside the batch.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        for (int i = 0; i < 400; ++i)
            reg.WriteString(key, "v" + QString::number(i), QString(200, 'x'));
        committed = batch.Commit();
        // The limit is restored before the batch ends.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &normal), 0);
    }
    // The commit failed.
    QVERIFY(!committed);
    QCOMPARE(chat.lines.size(), 1);
    // None of the batch is kept: another connection sees the value from before, and no v0.
    QCOMPARE(other.ReadString(key, "kept", "-"), QString("after"));
    QCOMPARE(other.ReadString(key, "v0", "-"), QString("-"));
    // Writes work again once the limit is back.
    QVERIFY(reg.WriteString(key, "later", "x"));
}

// A write the store refuses before it reaches the file fails its batch as a failed one does:
// Commit says so and nothing of the batch is kept, also inside an inner batch.
void tst_clsRegistryAccess::refusedWriteFailsItsBatch_data() {
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("inner");
    // The refusals, by index into the switch below.
    const char* const names[] = {"text too long",
                                 "empty name in path",
                                 "unknown hive",
                                 "number to empty name in path",
                                 "missing key, no creating",
                                 "key with empty name"};
    for (int refusal = 0; refusal < int(std::size(names)); ++refusal)
        for (const bool inner : {false, true})
            QTest::newRow(qPrintable(QString(names[refusal]) + (inner ? ", inner batch" : "")))
                << refusal << inner;
}

void tst_clsRegistryAccess::refusedWriteFailsItsBatch() {
    QFETCH(int, refusal);
    QFETCH(bool, inner);
    testsupport::FreshHome home;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg, other;
    const QString key = "HKCU\\Software\\Batch";
    QVERIFY(reg.WriteString(key, "kept", "before"));
    // Each case returns false, refused before anything reaches the file.
    const auto refuse = [&] {
        switch (refusal) {
        case 0:
            return reg.WriteString(key, "long", QString(255, 'x'));
        case 1:
            // An empty name between two backslashes.
            return reg.WriteString("HKCU\\\\Software", "v", "a");
        case 2:
            return reg.WriteString("HKXX\\Software", "v", "a");
        case 3:
            // The same for a number, deeper in the path.
            return reg.WriteDWORD(key + "\\\\x", "v", 1);
        case 4: {
            // Creation is off for this one write and back on at once, so the rest of the batch is
            // unchanged.
            reg.SetCreateKeyIfDoesntExists(false);
            const bool written = reg.WriteString(key + "\\Missing", "v", "a");
            reg.SetCreateKeyIfDoesntExists(true);
            return written;
        }
        default:
            // CreateKey with an empty name in the path.
            return reg.CreateKey(key + "\\\\x");
        }
    };
    bool committed = true;
    {
        clsRegistryAccess::Batch batch(reg);
        QVERIFY(reg.WriteString(key, "kept", "after"));
        QVERIFY(reg.WriteString(key, "added", "x"));
        // Run inside an inner batch, whose Commit then fails too.
        if (inner) {
            clsRegistryAccess::Batch nested(reg);
            QVERIFY(!refuse());
            QVERIFY(!nested.Commit());
        } else {
            QVERIFY(!refuse());
        }
        // Writes after the refusal still return true, but the batch is lost.
        QVERIFY(reg.WriteString(key, "afterwards", "y"));
        committed = batch.Commit();
    }
    QVERIFY(!committed);
    QCOMPARE(other.ReadString(key, "kept", "-"), QString("before"));
    QCOMPARE(other.ReadString(key, "added", "-"), QString("-"));
    QCOMPARE(other.ReadString(key, "afterwards", "-"), QString("-"));
    QVERIFY(chat.lines.isEmpty()); // a refusal is no store failure
    // The next batch starts clean.
    {
        clsRegistryAccess::Batch batch(reg);
        QVERIFY(reg.WriteString(key, "kept", "later"));
        QVERIFY(batch.Commit());
    }
    QCOMPARE(other.ReadString(key, "kept", "-"), QString("later"));
}

namespace {

// The parent of FillStore's entries.
const QString FilledKey = QStringLiteral("HKCU\\Software\\Filled");

// A store of many keys, so that a connection opened later reads most of them from the file
// at its first use of them.
void FillStore(int entries) {
    clsRegistryAccess filler;
    // One batch of entries E0 to E(entries - 1), each with a 100-character Note.
    clsRegistryAccess::Batch batch(filler);
    for (int i = 0; i < entries; ++i)
        filler.WriteString(FilledKey + "\\E" + QString::number(i), "Note", QString(100, 'n'));
    QVERIFY(batch.Commit());
}

} // namespace

// A batch without a transaction (another copy held the store past the busy wait as it began,
// or SQLite ended it after a failed read) stores nothing of itself: the writes after it are
// refused, not each kept on its own.
void tst_clsRegistryAccess::batchWithoutTransactionStoresNothing_data() {
    QTest::addColumn<bool>("lockedAtStart");
    QTest::newRow("could not begin") << true;
    QTest::newRow("ended by SQLite") << false;
}

void tst_clsRegistryAccess::batchWithoutTransactionStoresNothing() {
    QFETCH(bool, lockedAtStart);
    testsupport::FreshHome home;
    FillStore(3000);
    // Set up but not armed; Arm later makes reads fail.
    testsupport::FailingReads failing;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    const QString key = "HKCU\\Software\\Batch";
    QVERIFY(reg.WriteString(key, "channel", "before"));
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(StoreFile().toUtf8().constData(), &other), SQLITE_OK);
    bool committed = true;
    {
        // Another connection holds the write lock as the batch begins and gives it up right after.
        if (lockedAtStart)
            QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        clsRegistryAccess::Batch batch(reg);
        if (lockedAtStart) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            QVERIFY(reg.WriteString(key, "channel", "first"));
            // Once armed, the next reads fail. E2999 lies in the filled part of the file, so its
            // write must read from it.
            failing.Arm();
            QVERIFY(!reg.WriteString(FilledKey + "\\E2999", "Note", "x"));
            failing.Arm(0);
        }
        // The batch's later writes are refused, not each stored on its own.
        QVERIFY(!reg.WriteString(key, "channel", "after"));
        QVERIFY(!reg.WriteDWORD(key, "number", 1));
        QVERIFY(!reg.CreateKey(key + "\\New"));
        committed = batch.Commit();
    }
    sqlite3_close(other);
    QVERIFY(!committed);
    // One line in all.
    QCOMPARE(chat.lines.size(), 1);
    if (lockedAtStart)
        QVERIFY2(chat.lines[0][0].text.contains("another program kept it locked"),
                 qPrintable(chat.lines[0][0].text));
    clsRegistryAccess reader;
    QCOMPARE(reader.ReadString(key, "channel", "-"), QString("before"));
    QCOMPARE(reader.ReadDWORD(key, "number", -1), -1);
    QVERIFY(!reader.KeyExists(key + "\\New"));
    // After the batch, single writes work again.
    QVERIFY(reg.WriteString(key, "later", "x")); // the batch's end lets writes through again
}

// A rename the store cannot write is told as every other write is, and known as such.
void tst_clsRegistryAccess::renameFailureIsToldAsOtherWrites() {
    testsupport::FreshHome home;
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    const QString old = ProfileKey("Old");
    QVERIFY(reg.WriteString(old + "\\Configuration", "Username", "Bot"));
    {
        testsupport::FullDisk full;
        // The rename fails on the full file.
        QVERIFY(!reg.RenameKey(old, "New"));
        // LastWriteFailed reports the failed rename.
        QVERIFY(reg.LastWriteFailed());
    }
    QCOMPARE(chat.lines.size(), 1);
    QVERIFY2(chat.lines[0][0].text.startsWith("Settings could not be saved to " +
                                              QDir::toNativeSeparators(StoreFile())),
             qPrintable(chat.lines[0][0].text));
    // The key keeps its old name.
    QVERIFY(reg.KeyExists(old));
    QVERIFY(!reg.RenameKey(ProfileKey("Missing"), "Other")); // refused: nothing to tell
    // A refused call does not count as a failed write.
    QVERIFY(!reg.LastWriteFailed());
    QCOMPARE(chat.lines.size(), 1);
    QVERIFY(reg.RenameKey(old, "New"));
    // A rename that works clears the failure state.
    QVERIFY(!reg.LastWriteFailed());
    {
        testsupport::FullDisk full;
        QVERIFY(!reg.WriteString(ProfileKey("New"), "v", QString(200, 'x')));
    }
    // The next failure is therefore told in a line of its own.
    QCOMPARE(chat.lines.size(), 2); // the rename was a write that worked
}

// A read the disk fails is told as a file that could not be read, not as a damaged one: the
// file checks whole afterwards. So is one whose disk goes on failing the reads while the
// program looks at the file.
void tst_clsRegistryAccess::failedReadIsToldAsUnreadable_data() {
    QTest::addColumn<bool>("opening");
    // How many reads fail before the file reads again.
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("told");
    const QString writing = "Settings could not be saved to %1: the file could not be read.";
    QTest::newRow("writing") << false << 1 << writing;
    QTest::newRow("writing, the disk failing on") << false << 50 << writing;
    QTest::newRow("opening") << true << 1
                             << "The settings store %1 cannot be opened (the file could not be "
                                "read):";
}

void tst_clsRegistryAccess::failedReadIsToldAsUnreadable() {
    QFETCH(bool, opening);
    QFETCH(int, failing);
    QFETCH(QString, told);
    testsupport::FreshHome home;
    FillStore(3000);
    testsupport::FailingReads failures;
    // Reads fail with SQLite's CORRUPTFS I/O code, which names corruption; it must still be told
    // as an unreadable file.
    failures.FailWith(SQLITE_IOERR_CORRUPTFS);
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    // In the writing rows the store is opened and used first; in the opening row the failing reads
    // meet its first use.
    if (!opening)
        QVERIFY(reg.WriteString("HKCU\\T", "v", "x"));
    failures.Arm(failing); // then the file reads again, and checks whole
    QVERIFY(!reg.WriteString(FilledKey + "\\E2999", "Note", "x"));
    failures.Arm(0);
    QCOMPARE(chat.lines.size(), 1);
    const QString line = chat.lines[0][0].text;
    QVERIFY2(line.startsWith(told.arg(QDir::toNativeSeparators(StoreFile()))), qPrintable(line));
    QStringList check;
    // The file checks whole, as it was never damaged.
    QVERIFY(testsupport::RunStoreSql("PRAGMA integrity_check", &check));
    QCOMPARE(check, QStringList{"ok"});
}

// Pages that read but hold garbage are a damaged file, and told so.
void tst_clsRegistryAccess::damagedPagesAreToldAsDamaged() {
    testsupport::FreshHome home;
    FillStore(3000);
    {
        QFile file(StoreFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // From the middle of the file to its end, every byte is overwritten with the same byte.
        const qint64 half = file.size() / 2;
        QVERIFY(file.seek(half));
        file.write(QByteArray(file.size() - half, '\xA5'));
    }
    testsupport::ChatRecorder chat;
    clsRegistryAccess reg;
    // A write that reaches the overwritten part fails.
    QVERIFY(!reg.WriteString(FilledKey + "\\E2999", "Note", "x"));
    QCOMPARE(chat.lines.size(), 1);
    const QString line = chat.lines[0][0].text;
    QVERIFY2(line.endsWith(": the file is damaged. Changes are not kept until saving works again."),
             qPrintable(line));
}

void tst_clsRegistryAccess::twoProcessesWriteTheSameStore() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    // The key holds nothing yet.
    QCOMPARE(reg.ReadDWORD(SharedKey, "a199", -1), -1);
    constexpr int count = 200;
    QList<QProcess*> children;
    for (const char* prefix : {"a", "b"}) {
        // Each child runs this program; main sees ChildWritesEnv and only writes.
        auto* child = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ChildWritesEnv, QString::number(count));
        env.insert(ChildPrefixEnv, prefix);
        child->setProcessEnvironment(env);
        // Both children write their "a" and "b" values while the parent writes its "p" values at
        // the same time.
        child->start(QCoreApplication::applicationFilePath(), {});
        children << child;
    }
    QVERIFY(WriteNumbered(reg, "p", count));
    for (QProcess* child : children) {
        // Up to a minute for each child, and both must exit normally with code 0.
        QVERIFY(child->waitForFinished(60000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
    }
    QStringList names, values;
    // All 600 numbers are there, 200 from each writer.
    QCOMPARE(reg.EnumValues(SharedKey, names, values, clsRegistryAccess::TypeDWORD), 3 * count);
    QCOMPARE(reg.ReadDWORD(SharedKey, "a199", -1), 199);
    QCOMPARE(reg.ReadDWORD(SharedKey, "b0", -1), 0);
    qDeleteAll(children);
}

void tst_clsRegistryAccess::layoutPathsAndApplicationPath() {
    testsupport::FreshHome home;
    clsRegistryAccess reg;
    QCOMPARE(ProfileSubkey("Main", ConfigurationKey),
             QString("HKCU\\Software\\Quorvanel\\Profiles\\Main\\Configuration"));
    QCOMPARE(QueueProfileKey("Default"), QString("HKCU\\Software\\Quorvanel\\Queues\\Default"));
    // IsSecretValue matches names in any case.
    QVERIFY(IsSecretValue("cdkey") && IsSecretValue("NewPassword") && !IsSecretValue("Username"));
    // The "Queues" prefix and the key without its backslash are one key.
    QVERIFY(reg.WriteString(QueuesKeyPrefix, QueuesValueProfile, "Fast"));
    QCOMPARE(reg.ReadString("HKCU\\Software\\Quorvanel\\Queues", "profile", ""), QString("Fast"));

    // Stores the application's folder, with native separators, under the root key.
    WriteApplicationPath(reg);
    QCOMPARE(reg.ReadString(SettingsRootKey, RootValueApplicationPath, ""),
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

// A main of its own rather than QTEST_MAIN, so a child started with ChildWritesEnv writes and
// exits before any test setup.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsSet(ChildWritesEnv))
        return RunChildWriter();
    QCoreApplication app(argc, argv);
    tst_clsRegistryAccess test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clsRegistryAccess.moc"
