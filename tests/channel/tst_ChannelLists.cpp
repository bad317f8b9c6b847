// The channel user list, the banned list and the clan-tag character tests.
#include "channel/AsciiCharacters.h"
#include "channel/BanList.h"
#include "channel/ChannelUsers.h"
#include "channel/UserFacts.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace testsupport;

namespace {
// Builds a channel entry as the list holds it, with Name set to the account part, so "Char*Acct"
// gets Name "Acct".
ChannelUser User(const QString& fullName, qint32 ping = 0) {
    ChannelUser user;
    user.FullName = fullName;
    user.Name = AccountPartOfName(fullName);
    user.Ping = ping;
    return user;
}
// The date text is fixed; the tests compare names, operators and reasons, never the date.
BannedUser Ban(const QString& name, const QString& by, const QString& reason = {}) {
    return BannedUser{name, by, "1/1/26, 12:00:00", reason};
}
// Flattens the list into "name/operator" strings in list order, so one compare checks who is
// banned, by whom and in what order.
QStringList BannedNames() {
    QStringList names;
    for (const BannedUser& user : BanList())
        names << user.Username + "/" + user.BannedBy;
    return names;
}
} // namespace

class tst_ChannelLists : public QObject {
    Q_OBJECT
private slots:
    void init();
    void accountPart_data();
    void accountPart();
    void channelUserReplacedByFullNameCaseAside();
    void findChannelUserComparesAccountPartOnly();
    void removeChannelUserMovesLaterEntriesDown();
    void lookupsFollowAdditionsAndRemovals();
    void sameTextKeyAgreesWithSameText_data();
    void sameTextKeyAgreesWithSameText();
    void bannedListKeepsNamesThatDifferInCase();
    void removeBansByOperator();
    void bannedLookupsAndSerialsFollowEveryChange();
    void emptyBannedListPrintsNothing();
    void characterTests_data();
    void characterTests();
};

// Both lists are global, so every test starts by emptying them.
void tst_ChannelLists::init() {
    ClearChannelUsers();
    ClearBannedList();
}

// The account is the text after the first star up to any next star; with no star it is the whole
// name, and a trailing star leaves it empty.
void tst_ChannelLists::accountPart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("account");
    QTest::newRow("plain") << "Bob"
                           << "Bob";
    QTest::newRow("diablo character") << "Char*Acct"
                                      << "Acct";
    QTest::newRow("starred account") << "*Acct"
                                     << "Acct";
    QTest::newRow("further star ends it") << "Char*Acct*x"
                                          << "Acct";
    QTest::newRow("trailing star") << "Char*"
                                   << "";
}

void tst_ChannelLists::accountPart() {
    QFETCH(QString, name);
    QFETCH(QString, account);
    QCOMPARE(AccountPartOfName(name), account);
}

// Adding BOB drops the earlier Bob and appends the new entry, so in the 1-based list Amy sits at 1
// and BOB, ping 20, at 2.
void tst_ChannelLists::channelUserReplacedByFullNameCaseAside() {
    AddChannelUser(User("Bob", 10));
    AddChannelUser(User("Amy"));
    AddChannelUser(User("BOB", 20));
    QCOMPARE(ChannelUsers().Count(), 2);
    QCOMPARE(ChannelUsers()[1].FullName, QString("Amy"));
    QCOMPARE(ChannelUsers()[2].Ping, 20);
}

// FindChannelUser matches the account part case aside, so the full name "Char*Acct" is not found;
// 0 means not found.
void tst_ChannelLists::findChannelUserComparesAccountPartOnly() {
    AddChannelUser(User("Char*Acct"));
    QCOMPARE(FindChannelUser("acct"), 1);
    QCOMPARE(FindChannelUser("Char*Acct"), 0);
    QCOMPARE(FindChannelUser("Nobody"), 0);
    // Index 0 reads as an empty entry, so indexing with a failed lookup is allowed.
    QCOMPARE(ChannelUsers()[FindChannelUser("Nobody")], ChannelUser{});
}

// Removing b, case aside, closes the gap so C moves from 3 to 2; an unknown name changes nothing.
void tst_ChannelLists::removeChannelUserMovesLaterEntriesDown() {
    for (const char* name : {"A", "B", "C"})
        AddChannelUser(User(name));
    RemoveChannelUser("b");
    RemoveChannelUser("not there");
    QCOMPARE(ChannelUsers().Count(), 2);
    QCOMPARE(ChannelUsers()[2].FullName, QString("C"));
}

// Removals from the middle and replacements leave every lookup on the entry it names.
void tst_ChannelLists::lookupsFollowAdditionsAndRemovals() {
    for (const char* name : {"One*Acct", "Bob", "Two*ACCT", "Cy", "Three*acct"})
        AddChannelUser(User(name));
    QCOMPARE(FindChannelUsersOfAccount("acct"), (QList<int>{1, 3, 5}));
    RemoveChannelUser("one*acct");
    RemoveChannelUser("BOB");
    // Left are Two*ACCT at 1, Cy at 2 and Three*acct at 3, and the first account match is
    // Two*ACCT.
    QCOMPARE(ChannelUsers().Count(), 3);
    QCOMPARE(FindChannelUser("Acct"), 1);
    QCOMPARE(FindChannelUsersOfAccount("ACCT"), (QList<int>{1, 3}));
    QCOMPARE(FindChannelUserByFullName("CY"), 2);
    QCOMPARE(FindChannelUserByFullName("Bob"), 0);
    AddChannelUser(User("two*acct")); // replaces the entry of that name, case aside
    // The replaced entry moves to the end, giving Cy 1, Three*acct 2, two*acct 3, so the first
    // account match becomes Three*acct.
    QCOMPARE(ChannelUsers().Count(), 3);
    QCOMPARE(FindChannelUserByFullName("Two*Acct"), 3);
    QCOMPARE(FindChannelUsersOfAccount("acct"), (QList<int>{2, 3}));
    QCOMPARE(ChannelUsers()[FindChannelUser("acct")].FullName, QString("Three*acct"));
    // Clearing must empty the lookups as well as the list.
    ClearChannelUsers();
    QCOMPARE(FindChannelUserByFullName("Cy"), 0);
    QCOMPARE(FindChannelUser("acct"), 0);
}

// The rows cover texts whose case mapping is not one character to one: sharp s against ss, capital
// sharp s, final sigma, the Kelvin sign, dotted capital I, letters beyond the BMP and unpaired
// surrogates.
void tst_ChannelLists::sameTextKeyAgreesWithSameText_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::newRow("ASCII") << "BoB"
                           << "bob";
    QTest::newRow("different names") << "Bob"
                                     << "Bo";
    QTest::newRow("sharp s and double s") << QString::fromUtf8("ß") << "ss";
    QTest::newRow("capital sharp s") << QString::fromUtf8("ẞ") << QString::fromUtf8("ß");
    QTest::newRow("final sigma") << QString::fromUtf8("ς") << QString::fromUtf8("Σ");
    QTest::newRow("Kelvin sign") << QString::fromUtf8("K") << "k";
    QTest::newRow("dotted capital I") << QString::fromUtf8("İ") << "i";
    QTest::newRow("letters beyond the BMP") << QString::fromUtf8("𐐀") << QString::fromUtf8("𐐨");
    QTest::newRow("lone surrogates") << QString(QChar(0xD801)) << QString(QChar(0xDC28));
}

// Keyed lookups must find exactly the entries the case-insensitive compare takes as equal.
void tst_ChannelLists::sameTextKeyAgreesWithSameText() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    // No answer is fixed for any pair; the key and the compare only have to give the same one.
    QCOMPARE(SameTextKey(a) == SameTextKey(b), SameText(a, b));
}

// Adding matches names by exact case, so bob and Bob are two entries.
void tst_ChannelLists::bannedListKeepsNamesThatDifferInCase() {
    AddBannedUser(Ban("bob", "Op1"));
    AddBannedUser(Ban("Bob", "Op2"));
    AddBannedUser(Ban("bob", "Op3", "again")); // overwrites the exact-case entry only
    QCOMPARE(BannedNames(), (QStringList{"bob/Op3", "Bob/Op2"}));
    // The overwritten entry kept its place at 1 and took the new reason.
    QCOMPARE(BanList()[1].Reason, QString("again"));
    // Removal ignores case and takes the first match, here bob.
    RemoveBannedUser("BOB");
    QCOMPARE(BannedNames(), QStringList{"Bob/Op2"});
}

// Operators match case aside, so OP1 removes both a (Op1) and c (op1); the status line echoes the
// operator as given, and an operator with no bans gets an error line.
void tst_ChannelLists::removeBansByOperator() {
    ChatRecorder chat;
    AddBannedUser(Ban("a", "Op1"));
    AddBannedUser(Ban("b", "Op2"));
    AddBannedUser(Ban("c", "op1"));
    RemoveBansByOperator("OP1");
    QCOMPARE(BannedNames(), QStringList{"b/Op2"});
    RemoveBansByOperator("Op3");
    QCOMPARE(chat.lines,
             (QList<ChatLine>{{{ColorStatus, "Removed users OP1 has banned from the banlist."}},
                              {{ColorError, "Op3 has not banned any users."}}}));
}

// The lookups by name stay right however entries come and go around them; each entry keeps its
// serial through an overwrite and while others go, and no serial is given twice.
void tst_ChannelLists::bannedLookupsAndSerialsFollowEveryChange() {
    // Only c is banned by Op1, the others by Op2, giving a 1, b 2, B 3, c 4, d 5.
    for (const char* name : {"a", "b", "B", "c", "d"})
        AddBannedUser(Ban(name, QString("Op") + (name[0] == 'c' ? "1" : "2")));
    const quint64 serialOfd = BannedUserSerial(5);
    QVERIFY(BannedUserSerial(1) < BannedUserSerial(2) && BannedUserSerial(4) < serialOfd);
    // Indexes outside 1..count give serial 0.
    QCOMPARE(BannedUserSerial(0), quint64(0));
    QCOMPARE(BannedUserSerial(6), quint64(0));

    AddBannedUser(Ban("d", "Op3")); // the overwrite keeps the entry's place and serial
    RemoveBannedUser("b");          // the first entry of that name, case aside
    RemoveBansByOperator("OP1");
    // After b and c go, d has moved from 5 to 3 and still carries its serial.
    QCOMPARE(BannedNames(), (QStringList{"a/Op2", "B/Op2", "d/Op3"}));
    QCOMPARE(BannedUserSerial(3), serialOfd);
    QCOMPARE(FindBannedUser(Ban("d", "")), 3);
    // FindBannedUser matches exact case, while IsNameBanned ignores it, so B answers for b.
    QCOMPARE(FindBannedUser(Ban("D", "")), 0);
    QVERIFY(IsNameBanned("b") && IsNameBanned("D") && !IsNameBanned("c"));

    RemoveBannedUser("B");
    // A name removed and added again is a new entry, appended at 3 with a serial above any given
    // before.
    AddBannedUser(Ban("b", "Op4"));
    QCOMPARE(BannedNames(), (QStringList{"a/Op2", "d/Op3", "b/Op4"}));
    QCOMPARE(FindBannedUser(Ban("b", "")), 3);
    QVERIFY(BannedUserSerial(3) > serialOfd);

    const quint64 last = BannedUserSerial(3);
    // Clearing does not restart the serials.
    ClearBannedList();
    QVERIFY(!IsNameBanned("a"));
    AddBannedUser(Ban("a", "Op1"));
    QCOMPARE(FindBannedUser(Ban("a", "")), 1);
    QVERIFY(BannedUserSerial(1) > last);
}

void tst_ChannelLists::emptyBannedListPrintsNothing() {
    ChatRecorder chat;
    RemoveBansByOperator("Op1");
    QVERIFY(chat.lines.isEmpty());
}

// Both tests are ASCII-only: every character must be A to Z or a to z for IsLetter, with digits
// also allowed for IsAlphaNumeric; empty text fails both, as do accented letters and sharp s.
void tst_ChannelLists::characterTests_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<bool>("alphaNumeric");
    QTest::newRow("lower letter") << "a" << true << true;
    QTest::newRow("upper letter") << "Z" << true << true;
    QTest::newRow("digit") << "7" << false << true;
    QTest::newRow("mixed") << "Ab12" << false << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("blank") << "A b" << false << false;
    QTest::newRow("underscore") << "a_b" << false << false;
    QTest::newRow("accented letter") << QString::fromUtf8("é") << false << false;
    QTest::newRow("sharp s") << QString::fromUtf8("ß") << false << false;
}

void tst_ChannelLists::characterTests() {
    QFETCH(QString, text);
    QFETCH(bool, letter);
    QFETCH(bool, alphaNumeric);
    QCOMPARE(IsLetter(text), letter);
    QCOMPARE(IsAlphaNumeric(text), alphaNumeric);
}

// Runs under a core application without a GUI.
QTEST_GUILESS_MAIN(tst_ChannelLists)
#include "tst_ChannelLists.moc"
