// The phrase-ban and clan-ban lists and the mailbox: their in-memory rules and what they
// do to the profile's keys in the store.
#include "channel/BanLists.h"
#include "channel/Mailbox.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <memory>

using namespace testsupport;

namespace {
// The store key of the named list under the profile "Test" that init selects.
QString ListKey(const QString& listKey) {
    return ProfileSubkey("Test", listKey);
}
// The names of the subkeys stored under that list, as the store enumerates them.
QStringList StoredNames(const QString& listKey) {
    QStringList names;
    RegistryAccess->EnumKeys(ListKey(listKey), names);
    return names;
}
// The in-memory phrase list's phrases, in list order.
QStringList Phrases() {
    QStringList phrases;
    for (const PhraseBanEntry& entry : PhraseList())
        phrases << entry.Phrase;
    return phrases;
}
} // namespace

class tst_ProfileLists : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addPhraseBanFillsDefaultsAndKeepsDuplicates();
    void addRefusesUnstorableNames_data();
    void addRefusesUnstorableNames();
    void removePhraseBanDeletesKeyEitherWay();
    void clanBansFindAndRemoveCaseAside();
    void removeOfUnstorableNameTouchesNoKey();
    void mailbox();
    void mailboxOfUnstorableNameIsEmpty();

private:
    std::unique_ptr<FreshHome> home_;
    std::unique_ptr<ScopedClock> clock_;
};

void tst_ProfileLists::init() {
    home_ = std::make_unique<FreshHome>();
    clock_ = std::make_unique<ScopedClock>();
    CreateGlobalInstances();
    Config->SetProfile("Test");
    // Both ban lists are emptied so no test sees another's entries.
    ClearPhraseBans();
    ClearClanBans();
}

void tst_ProfileLists::cleanup() {
    ResetGlobalInstances();
    clock_.reset();
    home_.reset();
}

void tst_ProfileLists::addPhraseBanFillsDefaultsAndKeepsDuplicates() {
    QVERIFY(AddPhraseBan({"*spam*", "", ""}));
    QVERIFY(AddPhraseBan({"*SPAM*", "Op", "then"}));
    QCOMPARE(Phrases(), (QStringList{"*spam*", "*SPAM*"}));
    // List indices start at 1: [1] is the first entry, whose empty adder and time were filled with
    // "<Bot Console>" and a time text containing ", "; a given time is kept.
    QCOMPARE(PhraseList()[1].AddedBy, QString("<Bot Console>"));
    QVERIFY(PhraseList()[1].AddedTime.contains(", "));
    QCOMPARE(PhraseList()[2].AddedTime, QString("then"));
    // FindPhraseBan ignores case and returns the first match's 1-based index, or 0 when none; a
    // stored phrase is not used as a pattern, so "spam" does not find "*spam*".
    QCOMPARE(FindPhraseBan("*Spam*"), 1);
    QCOMPARE(FindPhraseBan("spam"), 0);
    // Additions stay in memory until the list is written.
    QVERIFY(!RegistryAccess->KeyExists(ListKey(PhrasebansKey)));
}

void tst_ProfileLists::addRefusesUnstorableNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("backslash") << "a\\b";
    // 255 characters, longer than the row's name says the store keeps.
    QTest::newRow("longer than the store keeps") << QString(255, 'p');
}

void tst_ProfileLists::addRefusesUnstorableNames() {
    QFETCH(QString, name);
    ChatRecorder chat;
    QVERIFY(!AddPhraseBan({name, "", ""}));
    QVERIFY(!AddClanBan({name, "", ""}));
    QCOMPARE(PhraseList().Count(), 0);
    QCOMPARE(ClanBanList().Count(), 0);
    // Each refused add writes one error line, so the two adds give two.
    QCOMPARE(chat.lines.size(), 2);
    QCOMPARE(chat.lines[0].first().color, ColorError);
}

void tst_ProfileLists::removePhraseBanDeletesKeyEitherWay() {
    RegistryAccess->WriteString(ListKey(PhrasebansKey) + "\\*spam*", "Phrase", "*spam*");
    RegistryAccess->WriteString(ListKey(PhrasebansKey) + "\\keep", "Phrase", "keep");
    QVERIFY(AddPhraseBan({"*spam*", "", ""}));
    QVERIFY(AddPhraseBan({"x", "", ""}));
    QVERIFY(AddPhraseBan({"*SPAM*", "", ""}));
    // Only the first case-insensitive match leaves memory, and its stored key is deleted, leaving
    // "keep".
    QVERIFY(RemovePhraseBan("*Spam*"));
    QCOMPARE(Phrases(), (QStringList{"x", "*SPAM*"}));
    QCOMPARE(StoredNames(PhrasebansKey), QStringList{"keep"});

    RegistryAccess->WriteString(ListKey(PhrasebansKey) + "\\gone", "Phrase", "gone");
    // A phrase held only in the store gives false, yet its key is still deleted.
    QVERIFY(!RemovePhraseBan("gone"));
    QCOMPARE(StoredNames(PhrasebansKey), QStringList{"keep"});
}

void tst_ProfileLists::clanBansFindAndRemoveCaseAside() {
    RegistryAccess->WriteString(ListKey(ClanBansKey) + "\\Vy", "AddedBy", "Op");
    QVERIFY(AddClanBan({"Vy", "", ""}));
    QVERIFY(AddClanBan({"Abc", "", ""}));
    // Clan bans are found ignoring case, 1-based; removing "vY" drops Vy from memory and its
    // stored key, moving Abc to index 1.
    QCOMPARE(FindClanBan("ABC"), 2);
    QVERIFY(RemoveClanBan("vY"));
    QCOMPARE(ClanBanList().Count(), 1);
    QCOMPARE(FindClanBan("abc"), 1);
    QVERIFY(StoredNames(ClanBansKey).isEmpty());
}

void tst_ProfileLists::removeOfUnstorableNameTouchesNoKey() {
    RegistryAccess->WriteString(ListKey(ClanBansKey) + "\\Vy\\Inner", "AddedBy", "Op");
    // A name containing a backslash is refused before the store is touched, so the nested key
    // survives.
    QVERIFY(!RemoveClanBan("Vy\\Inner"));
    QVERIFY(RegistryAccess->KeyExists(ListKey(ClanBansKey) + "\\Vy\\Inner"));
    RegistryAccess->DeleteKey(ListKey(ClanBansKey).mid(5) + "\\Vy\\Inner");
    RegistryAccess->DeleteKey(ListKey(ClanBansKey).mid(5) + "\\Vy");
    // With the nested keys gone, empty names are refused and the list's own key must remain.
    QVERIFY(!RemoveClanBan(""));
    QVERIFY(!RemovePhraseBan(""));
    QVERIFY(RegistryAccess->KeyExists(ListKey(ClanBansKey)));
}

void tst_ProfileLists::mailbox() {
    QStringList messages{"old"}, senders{"old"};
    // With no mailbox, GetMail returns false and resets both lists to one empty string rather than
    // leaving "old".
    QVERIFY(!HasMail("Amy"));
    QVERIFY(!GetMail("Amy", messages, senders));
    QCOMPARE(messages, QStringList{QString()});
    QCOMPARE(senders, QStringList{QString()});

    // A mailbox key without values.
    RegistryAccess->CreateKey(ListKey(MailKey) + "\\Amy");
    // The mailbox lookup ignores case; a key without values counts for HasMail, but GetMail still
    // returns false.
    QVERIFY(HasMail("amy"));
    QVERIFY(!GetMail("amy", messages, senders));
    QCOMPARE(messages, QStringList{QString()});

    RegistryAccess->WriteString(ListKey(MailKey) + "\\Amy", "Bob", "hello");
    RegistryAccess->WriteString(ListKey(MailKey) + "\\Amy", "Cy", "meet at 8");
    // Value names come back as senders and their data as messages, in the order written.
    QVERIFY(GetMail("AMY", messages, senders));
    QCOMPARE(senders, (QStringList{"Bob", "Cy"}));
    QCOMPARE(messages, (QStringList{"hello", "meet at 8"}));
    // Reading the mail does not remove it.
    QVERIFY(GetMail("Amy", messages, senders));
    QCOMPARE(messages.size(), 2);
}

void tst_ProfileLists::mailboxOfUnstorableNameIsEmpty() {
    RegistryAccess->WriteString(ListKey(MailKey) + "\\Amy", "Bob", "hello");
    QStringList messages, senders;
    // Empty names, names with backslashes and an empty profile all report no mail, though Amy's
    // mailbox holds a message.
    QVERIFY(!HasMail(""));
    QVERIFY(!GetMail("", messages, senders));
    QVERIFY(!HasMail("x\\..\\Amy"));
    Config->SetProfile("");
    QVERIFY(!HasMail("Amy"));
}

QTEST_GUILESS_MAIN(tst_ProfileLists)
#include "tst_ProfileLists.moc"
