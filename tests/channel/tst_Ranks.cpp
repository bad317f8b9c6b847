// The rank file reader, the rank lookups and the "Add as" captions built from the table.
#include "channel/Ranks.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// QVERIFY returns from this void helper when the open fails, so the failure is recorded but the
// caller goes on to load whatever the folder holds.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Loads the text as the program folder's rank file.
void LoadRankText(const QByteArray& text) {
    // The folder is removed when this helper returns, so the loaded table must live on in memory
    // after the file is gone; the later tests read Ranks() only after this returns.
    QTemporaryDir dir;
    WriteFile(dir.filePath(RankDefinitionFileName), text);
    // ScriptedPrompts records every prompt raised while it lives; the empty check below asserts
    // that a good load shows no message box.
    ScriptedPrompts prompts;
    QVERIFY(LoadDatabaseConfig(dir.path()));
    QVERIFY(prompts.calls.isEmpty());
}

// Only the Rank field is kept, in file order, so the block tests check how many blocks were taken
// and in what order without comparing the other fields.
QStringList RankNames(const QList<RankDefinition>& ranks) {
    QStringList names;
    for (const RankDefinition& rank : ranks)
        names << rank.Rank;
    return names;
}

} // namespace

// Each private slot is one Qt test; a slot ending in _data fills the rows that its namesake runs
// once per row.
class tst_Ranks : public QObject {
    Q_OBJECT
private slots:
    void blocks_data();
    void blocks();
    void fullBlockFields();
    void flagsAndColors_data();
    void flagsAndColors();
    void missingFileShowsCriticalBoxAndFails();
    void loadReplacesTableAndBuildsCaptions();
    void emptyTableHasOneEmptyCaption();
    void findRank();
    void rankHasCommand_data();
    void rankHasCommand();
    void shippedRankFile();
};

// The rows pin the block rules: a block opens at a line that is exactly "{" and closes at a line
// that is exactly "}", keys are case-sensitive and must begin the line, and a value is everything
// after the first '=', untrimmed.
void tst_Ranks::blocks_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("ranks");
    QTest::newRow("CR LF lines") << QByteArray("{\r\nRank=A\r\n}\r\n{\r\nRank=B\r\n}\r\n")
                                 << QStringList{"A", "B"};
    QTest::newRow("bare LF lines")
        << QByteArray("{\nRank=A\n}\n{\nRank=B\n}") << QStringList{"A", "B"};
    QTest::newRow("text outside blocks ignored")
        << QByteArray("Rank=Outside\nnotes {\n{\nRank=A\n}\nRank=After\n") << QStringList{"A"};
    // Only a block closed by "}" yields a rank, so the unclosed "B" at the end of the text is
    // lost.
    QTest::newRow("block left open is dropped")
        << QByteArray("{\nRank=A\n}\n{\nRank=B\n") << QStringList{"A"};
    // The inner "{" neither starts a second block nor drops the "Rank=A" already read; the single
    // "}" closes the one block.
    QTest::newRow("second brace inside a block changes nothing")
        << QByteArray("{\nRank=A\n{\nAlias=x\n}\n") << QStringList{"A"};
    QTest::newRow("rankless block adds no rank")
        << QByteArray("{\nAlias=x\n}\n{\nRank=B\n}\n") << QStringList{"B"};
    QTest::newRow("rankless block's values do not carry over")
        << QByteArray("{\nCommands=ban\n}\n{\nRank=B\n}\n") << QStringList{"B"};
    // Within one block a repeated key overwrites the earlier value, so the last line is the one
    // kept.
    QTest::newRow("later duplicate key wins")
        << QByteArray("{\nRank=A\nRank=B\n}\n") << QStringList{"B"};
    QTest::newRow("key in wrong case ignored") << QByteArray("{\nrank=A\n}\n") << QStringList{};
    QTest::newRow("key must start the line") << QByteArray("{\n Rank=A\n}\n") << QStringList{};
    QTest::newRow("brace with blanks is no brace")
        << QByteArray("{ \nRank=A\n}\n") << QStringList{};
    QTest::newRow("value kept untrimmed")
        << QByteArray("{\nRank= A b \n}\n") << QStringList{" A b "};
    QTest::newRow("value may hold '='") << QByteArray("{\nRank=a=b\n}\n") << QStringList{"a=b"};
    QTest::newRow("no blocks") << QByteArray("just words\r\n") << QStringList{};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

// Only rank names are compared, so a field bug in the other keys would not show up here.
void tst_Ranks::blocks() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, ranks);
    QCOMPARE(RankNames(ParseRankDefinitions(file)), ranks);
}

// The expected value starts from a default RankDefinition, so "Banned=no" and "Ignored=n" must
// leave those flags at their defaults; only a value whose first character is Y or y sets a flag,
// as flagsAndColors shows.
void tst_Ranks::fullBlockFields() {
    const QList<RankDefinition> ranks =
        ParseRankDefinitions("{\r\nRank=Master\r\nAlias=M\r\nCommands=ban, kick\r\n"
                             "Description=Top\r\nAdditionalRanks=Op\r\nBanned=no\r\n"
                             "Ignored=n\r\nFriend=Yes\r\nCanAddRanks=Op,Friend\r\n"
                             "CanDelRanks=Op\r\nColor=cyan\r\nBanMessage=Bye\r\n"
                             "GreetMessage=Hi \xe9\x80\r\n}\r\n");
    QCOMPARE(ranks.size(), 1);
    RankDefinition expected;
    expected.Rank = "Master";
    expected.Alias = "M";
    expected.Commands = "ban, kick";
    expected.Description = "Top";
    expected.AdditionalRanks = "Op";
    expected.Friend = true;
    expected.CanAddRanks = "Op,Friend";
    expected.CanDelRanks = "Op";
    // In the same BGR order as the "blue is BGR" row, cyan has full blue and green and no red,
    // which gives 0xFFFF00.
    expected.Color = 0xFFFF00;
    expected.BanMessage = "Bye";
    expected.GreetMessage = QString::fromUtf8("Hi é€"); // the file is Windows-1252
    QCOMPARE(ranks[0], expected);
}

// A flag is true only when its value begins with Y or y, so "yup" sets it while "true" and " Y" do
// not. Colour names match in any case but must be exact otherwise; unknown, empty or padded names,
// and a block with no colour line, all give 0xFFFFFF.
void tst_Ranks::flagsAndColors_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("banned");
    QTest::addColumn<quint32>("color");
    QTest::newRow("Y sets") << QByteArray("Banned=Y") << true << 0xFFFFFFu;
    QTest::newRow("y sets") << QByteArray("Banned=yup") << true << 0xFFFFFFu;
    QTest::newRow("other letter") << QByteArray("Banned=true") << false << 0xFFFFFFu;
    QTest::newRow("empty flag") << QByteArray("Banned=") << false << 0xFFFFFFu;
    QTest::newRow("leading blank") << QByteArray("Banned= Y") << false << 0xFFFFFFu;
    QTest::newRow("no colour line") << QByteArray() << false << 0xFFFFFFu;
    QTest::newRow("upper colour") << QByteArray("Color=RED") << false << 0x0000FFu;
    QTest::newRow("lower colour") << QByteArray("Color=orange") << false << 0x0080FFu;
    QTest::newRow("mixed colour") << QByteArray("Color=Gray") << false << 0xA0A0A0u;
    QTest::newRow("blue is BGR") << QByteArray("Color=blue") << false << 0xFF0000u;
    QTest::newRow("unknown colour") << QByteArray("Color=pink") << false << 0xFFFFFFu;
    QTest::newRow("empty colour") << QByteArray("Color=") << false << 0xFFFFFFu;
    QTest::newRow("padded colour") << QByteArray("Color=red ") << false << 0xFFFFFFu;
}

void tst_Ranks::flagsAndColors() {
    QFETCH(QByteArray, line);
    QFETCH(bool, banned);
    QFETCH(quint32, color);
    // The tested line goes inside a one-rank block; in the "no colour line" row it becomes an
    // empty line, which the parser must skip without harm.
    const QList<RankDefinition> ranks = ParseRankDefinitions("{\nRank=R\n" + line + "\n}\n");
    QCOMPARE(ranks.size(), 1);
    QCOMPARE(ranks[0].Banned, banned);
    QCOMPARE(ranks[0].Color, color);
}

void tst_Ranks::missingFileShowsCriticalBoxAndFails() {
    // A table is loaded first so that the count check below proves a failed load empties the table
    // instead of leaving the old ranks in place.
    LoadRankText("{\nRank=Old\n}\n");
    QTemporaryDir empty;
    ScriptedPrompts prompts;
    QVERIFY(!LoadDatabaseConfig(empty.path()));
    QCOMPARE(prompts.calls.size(), 1);
    const PromptCall& box = prompts.calls[0];
    QCOMPARE(box.title, QString("Database Config.ini Missing!"));
    QCOMPARE(box.icon, PromptIcon::Critical);
    QCOMPARE(box.text, QString("The Database Config.ini file was missing or unreadable, please "
                               "obtain another copy of this file from ") +
                           MakerWebSiteAddress + "!");
    // Failure leaves no ranks at all, not the "Old" rank from before.
    QCOMPARE(Ranks().Count(), 0);

    // A folder where the file should be is as unreadable as no file.
    QVERIFY(QDir(empty.path()).mkdir(RankDefinitionFileName));
    // The same recorder is still active, so this second failed load must add a second box rather
    // than reuse the first.
    QVERIFY(!LoadDatabaseConfig(empty.path()));
    QCOMPARE(prompts.calls.size(), 2);
}

void tst_Ranks::loadReplacesTableAndBuildsCaptions() {
    // This load must wholly replace the "Old" table rather than add to it, since the count that
    // follows is 2.
    LoadRankText("{\nRank=Old\n}\n");
    LoadRankText("{\r\nRank=Owner\r\n}\r\n{\r\nRank=Friend\r\n}\r\n");
    QCOMPARE(Ranks().Count(), 2);
    // Ranks() is indexed from 1: slot 0 holds a default RankDefinition and the blocks sit at
    // 1..Count, so [2] is the second block.
    QCOMPARE(Ranks()[0], RankDefinition{});
    QCOMPARE(Ranks()[2].Rank, QString("Friend"));
    // Captions are "Add as " plus each rank name, in table order.
    QCOMPARE(AddAsMenuCaptions(), (QStringList{"Add as Owner", "Add as Friend"}));
}

void tst_Ranks::emptyTableHasOneEmptyCaption() {
    LoadRankText("no blocks here\n");
    QCOMPARE(Ranks().Count(), 0);
    // With no ranks the caption list is not empty but holds one empty string.
    QCOMPARE(AddAsMenuCaptions(), QStringList{QString()});
}

// FindRank compares both name and alias without regard to case, returns the 1-based index of the
// first rank in table order that fits, and returns 0 when none does.
void tst_Ranks::findRank() {
    LoadRankText("{\nRank=Owner\nAlias=Boss\n}\n{\nRank=Boss\n}\n{\nRank=Op\n}\n");
    QCOMPARE(FindRank("owner"), 1);
    QCOMPARE(FindRank("BOSS"), 1); // the earlier rank's alias wins over the later rank's name
    QCOMPARE(FindRank("Op"), 3);
    QCOMPARE(FindRank("Nobody"), 0);
    // Ranks without an alias must not be found by an empty rank text.
    QCOMPARE(FindRank(""), 0);
    // Because 0 means not found and slot 0 holds a default entry, the result can be used as an
    // index without a check; that entry's Friend flag is false.
    QCOMPARE(Ranks()[FindRank("Nobody")].Friend, false);
}

// Commands and AdditionalRanks lists are split on commas, each piece is trimmed and compared whole
// and without regard to case, and additional ranks are followed one level only: Top reaches Mod's
// giveops but not the say of Mod's own additional rank Single.
void tst_Ranks::rankHasCommand_data() {
    QTest::addColumn<QString>("rank");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("expected");
    QTest::newRow("own single command") << "Single"
                                        << "say" << true;
    QTest::newRow("own list, blanks around") << "Op"
                                             << "kick" << true;
    QTest::newRow("case aside") << "Op"
                                << "BAN" << true;
    QTest::newRow("by alias") << "o"
                              << "ban" << true;
    QTest::newRow("not in list") << "Op"
                                 << "say" << false;
    QTest::newRow("no partial piece") << "Op"
                                      << "ki" << false;
    QTest::newRow("additional single rank") << "Mod"
                                            << "say" << true;
    QTest::newRow("additional list, blanks around") << "Admin"
                                                    << "kick" << true;
    QTest::newRow("additional list, second rank") << "Admin"
                                                  << "say" << true;
    QTest::newRow("additional of additional not followed") << "Top"
                                                           << "say" << false;
    QTest::newRow("additional direct rank followed") << "Top"
                                                     << "giveops" << true;
    // A value with no comma is not trimmed, so " Single" names no rank, whereas " Op ,Single" is
    // split and trimmed.
    QTest::newRow("single additional with blank names no rank") << "Blank"
                                                                << "say" << false;
    QTest::newRow("undefined rank") << "Ghost"
                                    << "say" << false;
    QTest::newRow("empty rank text") << ""
                                     << "say" << false;
    // The empty piece between the two commas in "ban,,kick" must not grant an empty command.
    QTest::newRow("empty command") << "Gaps"
                                   << "" << false;
}

void tst_Ranks::rankHasCommand() {
    // The whole table is loaded again for each data row, because this slot runs once per row.
    LoadRankText("{\nRank=Single\nCommands=say\n}\n"
                 "{\nRank=Op\nAlias=o\nCommands= ban , kick\n}\n"
                 "{\nRank=Mod\nCommands=giveops\nAdditionalRanks=Single\n}\n"
                 "{\nRank=Admin\nAdditionalRanks= Op ,Single\n}\n"
                 "{\nRank=Top\nAdditionalRanks=Mod\n}\n"
                 "{\nRank=Blank\nAdditionalRanks= Single\n}\n"
                 "{\nRank=Gaps\nCommands=ban,,kick\n}\n");
    QFETCH(QString, rank);
    QFETCH(QString, command);
    QFETCH(bool, expected);
    QCOMPARE(RankHasCommand(rank, command), expected);
}

// The rank file beside the program: its ranks, and an owner rank that grants every
// permission name of the command table.
void tst_Ranks::shippedRankFile() {
    ScriptedPrompts prompts;
    // The load must succeed with no prompt shown, because a missing or unreadable file would have
    // raised a box into the recorder.
    QVERIFY(LoadDatabaseConfig(QV_DATA_DIR));
    QCOMPARE(AddAsMenuCaptions(),
             (QStringList{"Add as Owner", "Add as Admin", "Add as Operator", "Add as Friend",
                          "Add as Banned", "Add as Ignored"}));
    const QStringList permissions =
        QString("addclan,addphrase,adduser,availableranks,ban,banrotation,clanbanning,"
                "clientbanning,cpriv,cpub,cq,ddp,delclan,delphrase,deluser,designate,designated,"
                "findclan,findphrase,finduser,floodbanning,giveops,help,hide,hidejoins,hidenews,"
                "idlekicking,ignore,invite,ipban,ipsweep,join,kick,lockdown,lockwindow,"
                "massloadbanning,outsiderbanning,phrasebanning,ping,pingbanning,qban,qign,qkick,"
                "qunban,qunign,rankcommands,rankinfo,removemember,resign,safelist,say,setcdkey,"
                "setcdkeyex,setchannel,setgrunt,setpassword,setpeon,setproduct,setserver,"
                "setshaman,settrigger,setusername,showjoins,shownews,spambanning,statsbanning,"
                "sweep,tray,unban,unbanlast,unhide,unignore,unignorelast,unipban,unipbanlast,"
                "unlockwindow,uptime,version,whisperback,whoami,whois")
            .split(',');
    // Pins the length of the list so that a name dropped or doubled in the string above fails the
    // test instead of shrinking the check.
    QCOMPARE(permissions.size(), 81);
    for (const QString& permission : permissions)
        QVERIFY2(RankHasCommand("Owner", permission), qPrintable(permission));
    // Admin reaches the operator's commands through its additional ranks.
    QVERIFY(RankHasCommand("Admin", "kick"));
    QVERIFY(RankHasCommand("Admin", "uptime"));
    // Admin's additional ranks grant kick and uptime but not setpassword, so inheritance adds only
    // what the listed ranks hold.
    QVERIFY(!RankHasCommand("Admin", "setpassword"));
    QVERIFY(!RankHasCommand("Friend", "ban"));
    QVERIFY(Ranks()[FindRank("Friend")].Friend);
    QVERIFY(Ranks()[FindRank("Banned")].Banned);
    QVERIFY(!Ranks()[FindRank("Banned")].Friend);
    QVERIFY(Ranks()[FindRank("Ignored")].Ignored);
    QCOMPARE(Ranks()[FindRank("Master")].Color, 0x0080FFu);
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, so no widgets are created.
QTEST_GUILESS_MAIN(tst_Ranks)
#include "tst_Ranks.moc"
