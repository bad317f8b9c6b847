// The phrase-ban and clan-ban editors and their copy windows against a temporary store: each
// refusal with its box and nothing added, what an addition writes, removal, clearing, sorting
// by a heading, and the copies' results and counts.
#include "channel/BanLists.h"
#include "channel/ListPersistence.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/StoreRows.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/dialogs/ListTexts.h"
#include "ui/dialogs/ListHeadings.h"
#include "ui/dialogs/frmCopyClanbans.h"
#include "ui/dialogs/frmCopyPhrasebans.h"
#include "ui/dialogs/frmEditClanbans.h"
#include "ui/dialogs/frmEditPhrasebans.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// Puts the entry's name below the profile's list subkey, after a backslash. For example, ("Main",
// PhrasebansKey, "*a*") gives ProfileSubkey("Main", PhrasebansKey) followed by "\*a*".
QString EntryKey(const QString& profile, const QString& list, const QString& name) {
    return ProfileSubkey(profile, list) + "\\" + name;
}

// Reads one value of one entry. "<missing>" is the fallback for a value the read does not find, so
// a test can tell an absent value from one stored empty.
QString Stored(const QString& profile, const QString& list, const QString& name,
               const QString& value) {
    return RegistryAccess->ReadString(EntryKey(profile, list, name), value, "<missing>");
}

// The entry names the store holds under the profile's list key, whatever the lists in memory hold.
// The result is empty when the key has no subkeys.
QStringList StoredNames(const QString& profile, const QString& list) {
    QStringList names;
    RegistryAccess->EnumKeys(ProfileSubkey(profile, list), names);
    return names;
}

// The editors' changes that the rows name: "phrase add", "phrase remove", "phrase clear",
// "clan add" and "clan remove" (a double-click on the clan row).
void EditList(const QString& action, frmEditPhrasebans& phrases, frmEditClanbans& clans) {
    // Any action not named above, "clan remove" included, falls through to the double-click.
    // Remove and double-click act on the current row, and clear first asks a question that
    // prompts_->answers must answer.
    if (action == "phrase add")
        phrases.cmdAdd_Click();
    else if (action == "phrase remove")
        phrases.cmdRemove_Click();
    else if (action == "phrase clear")
        phrases.cmdClear_Click();
    else if (action == "clan add")
        clans.cmdAdd_Click();
    else
        clans.List_DblClick();
}

} // namespace

// Each test runs against a fresh home and fresh recorders made in init. The profile "Main" is
// loaded and both ban lists start empty. The editors and copy windows are built inside each test
// and driven through their click handlers.
class tst_BanListEditors : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void phraseRefusals_data();
    void phraseRefusals();
    void phraseAddWritesTheEntry();
    void clanRefusals_data();
    void clanRefusals();
    void removeAndClear();
    void enterAddsOnlyFromTheEntryBox_data();
    void enterAddsOnlyFromTheEntryBox();
    void headingSortsByItsColumn();
    void headingsStandOverTheirColumns_data();
    void headingsStandOverTheirColumns();
    void phraseCopyLeavesExactlyTheSource();
    void refusedCopiesDeleteNothing_data();
    void refusedCopiesDeleteNothing();
    void changesTheStoreRefusesAreNotSaved_data();
    void changesTheStoreRefusesAreNotSaved();
    void changesWithoutAProfileAreRefused_data();
    void changesWithoutAProfileAreRefused();
    void copyAndClearStoreAsTheStepsOneByOne();

private:
    // The temporary home that holds the store, replaced for every test.
    std::unique_ptr<FreshHome> home_;
    // Records every box the code shows, with its text, title, icon and buttons, and hands out the
    // scripted answers.
    std::unique_ptr<ScriptedPrompts> prompts_;
    // Records the lines sent to chat; a refused edit must leave it empty.
    std::unique_ptr<ChatRecorder> chat_;
};

// The home and recorders come before the global instances, so these are made against them. The
// profile is set before the clears, so the lists cleared are Main's.
void tst_BanListEditors::init() {
    home_ = std::make_unique<FreshHome>();
    prompts_ = std::make_unique<ScriptedPrompts>();
    chat_ = std::make_unique<ChatRecorder>();
    CreateGlobalInstances();
    Config->SetProfile("Main");
    ClearPhraseBans();
    ClearClanBans();
}

// The lists are cleared while the globals still exist. Teardown then runs in the reverse order of
// init.
void tst_BanListEditors::cleanup() {
    ClearPhraseBans();
    ClearClanBans();
    ResetGlobalInstances();
    chat_.reset();
    prompts_.reset();
    home_.reset();
}

// Each row gives the phrase typed, the box's text, its title and its icon. "SPAM*" clashes with
// the listed "spam*" although the case differs. Only the missing-asterisk refusal shows no icon.
// The long row is "*" plus 254 letters, 255 characters in all, one more than the message allows.
void tst_BanListEditors::phraseRefusals_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    const int exclamation = int(PromptIcon::Exclamation);
    const QString unstorable = "Cannot add phrase: a phrase must not be empty, be longer than "
                               "254 characters or contain a backslash.";
    QTest::newRow("empty") << ""
                           << "Cannot add null phraseban."
                           << "Cannot Add Phraseban" << exclamation;
    QTest::newRow("listed in another case") << "SPAM*"
                                            << "Cannot add phrase it already exists."
                                            << "Quorvanel" << exclamation;
    QTest::newRow("no asterisk") << "spam"
                                 << "Cannot add phrase it must contain an asterisk (*) wildcard."
                                 << "Quorvanel" << int(PromptIcon::None);
    QTest::newRow("backslash") << "*a\\b*" << unstorable << "Cannot Add Phraseban" << exclamation;
    QTest::newRow("longer than the store keeps")
        << "*" + QString(254, 'a') << unstorable << "Cannot Add Phraseban" << exclamation;
}

void tst_BanListEditors::phraseRefusals() {
    QFETCH(QString, phrase);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, icon);
    // The listed ban is added in memory only. That is why the store must still be empty
    // afterwards.
    QVERIFY(AddPhraseBan({"spam*", "Op", "now"}));
    frmEditPhrasebans editor;
    editor.Form_Load();
    editor.txtPhrase->setText(phrase);
    editor.cmdAdd_Click();
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text, text);
    QCOMPARE(prompts_->calls[0].title, title);
    QCOMPARE(int(prompts_->calls[0].icon), icon);
    QCOMPARE(Column(editor.lvPhrases, 0), QStringList{"spam*"});
    QCOMPARE(PhraseList().Count(), 1);
    // A refusal writes nothing, so the in-memory-only seed is still absent from the store.
    QVERIFY(StoredNames("Main", PhrasebansKey).isEmpty());
    QVERIFY(chat_->lines.isEmpty());
}

// The whole list is written, so an entry a command added in memory is stored with it.
void tst_BanListEditors::phraseAddWritesTheEntry() {
    // "*old*" exists only in memory before the add, yet it is stored afterwards.
    QVERIFY(AddPhraseBan({"*old*", "Op", "then"}));
    frmEditPhrasebans editor;
    editor.Form_Load();
    editor.txtPhrase->setText("spam*");
    editor.cmdAdd_Click();
    QVERIFY(prompts_->calls.isEmpty());
    // A successful add leaves the text in the entry box.
    QCOMPARE(editor.txtPhrase->text(), QString("spam*"));
    QCOMPARE(Column(editor.lvPhrases, 0), (QStringList{"*old*", "spam*"}));
    // An entry added through the editor is credited to "<Bot Console>".
    QCOMPARE(Column(editor.lvPhrases, 1), (QStringList{"Op", "<Bot Console>"}));
    QCOMPARE(Stored("Main", PhrasebansKey, "spam*", "Phrase"), QString("spam*"));
    QCOMPARE(Stored("Main", PhrasebansKey, "spam*", "AddedBy"), QString("<Bot Console>"));
    // The time is clock-dependent, so only its form is checked.
    QVERIFY(Stored("Main", PhrasebansKey, "spam*", "AddedTime").contains(", "));
    QCOMPARE(StoredNames("Main", PhrasebansKey), (QStringList{"*old*", "spam*"}));
}

// The tag lengths 2 to 4 are accepted and 1 and 5 are refused. "VY" clashes with the listed "Vy"
// despite the case.
void tst_BanListEditors::clanRefusals_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QString length = "Clan tag must be between 2 and 4 characters long.";
    QTest::newRow("1 character") << "A" << length;
    QTest::newRow("2 characters") << "Ab"
                                  << "";
    QTest::newRow("3 characters") << "Abc"
                                  << "";
    QTest::newRow("4 characters") << "Abcd"
                                  << "";
    QTest::newRow("5 characters") << "Abcde" << length;
    QTest::newRow("listed in another case") << "VY"
                                            << "Clan tag already exists in list!";
    QTest::newRow("backslash") << "a\\b"
                               << "Cannot add clan tag: a tag must not be empty, be "
                                  "longer than 254 characters or contain a backslash.";
}

void tst_BanListEditors::clanRefusals() {
    QFETCH(QString, tag);
    QFETCH(QString, refusal);
    // One clan ban is listed before every row, so the clash row has something to collide with.
    QVERIFY(AddClanBan({"Vy", "Op", "now"}));
    frmEditClanbans editor;
    editor.Form_Load();
    editor.txtTag->setText(tag);
    editor.cmdAdd_Click();
    if (refusal.isEmpty()) {
        QVERIFY(prompts_->calls.isEmpty());
        // An accepted tag is appended after "Vy" and is written to the store at once.
        QCOMPARE(Column(editor.lvClan, 0), (QStringList{"Vy", tag}));
        QCOMPARE(Column(editor.lvClan, 1).last(), QString("<Bot Console>"));
        QCOMPARE(Stored("Main", ClanBansKey, tag, "AddedBy"), QString("<Bot Console>"));
        return;
    }
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text, refusal);
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    // Any refusal leaves exactly one box and the list with "Vy" alone, in the rows and in memory.
    QCOMPARE(Column(editor.lvClan, 0), QStringList{"Vy"});
    QCOMPARE(ClanBanList().Count(), 1);
}

// Remove takes the chosen row; Clear asks first, then deletes every stored entry and every
// entry only in memory.
void tst_BanListEditors::removeAndClear() {
    // These three are written to the store by WriteClanValues. "Dd" then exists only in memory.
    for (const char* tag : {"Aa", "Bb", "Cc"})
        QVERIFY(AddClanBan({tag, "Op", "now"}));
    WriteClanValues();
    QVERIFY(AddClanBan({"Dd", "Op", "now"})); // by a command, not yet written
    frmEditClanbans editor;
    editor.Form_Load();
    // Row 1 is "Bb", the one removed.
    editor.lvClan->setCurrentItem(editor.lvClan->topLevelItem(1));
    editor.cmdRemove_Click();
    QCOMPARE(Column(editor.lvClan, 0), (QStringList{"Aa", "Cc", "Dd"}));
    // A removal writes the whole list, so "Dd", which was only in memory, is stored now too.
    QCOMPARE(StoredNames("Main", ClanBansKey), (QStringList{"Aa", "Cc", "Dd"}));

    // The first clear is declined. This also checks the question's wording, title, icon and
    // buttons.
    prompts_->answers = {PromptAnswer::No};
    editor.cmdClear_Click();
    QCOMPARE(ClanBanList().Count(), 3);
    QCOMPARE(prompts_->calls[0].text,
             QString("Are you sure you want to delete all clanbans from this profile?"));
    QCOMPARE(prompts_->calls[0].title, QString("Delete Clanbans?"));
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Question);
    QCOMPARE(prompts_->calls[0].buttons, PromptButtons::YesNoDefaultNo);
    editor.cmdClear_Click(); // Enter: No, the default
    QCOMPARE(ClanBanList().Count(), 3);
    // "Ee" exists only in memory, so the accepted clear must drop entries the store never had.
    QVERIFY(AddClanBan({"Ee", "Op", "now"}));
    prompts_->answers = {PromptAnswer::Yes};
    editor.cmdClear_Click();
    QVERIFY(Column(editor.lvClan, 0).isEmpty());
    QCOMPARE(ClanBanList().Count(), 0);
    QVERIFY(StoredNames("Main", ClanBansKey).isEmpty());

    editor.cmdRemove_Click(); // no rows: nothing happens
    // A clear of an already empty list runs without error and leaves the list empty.
    prompts_->answers = {PromptAnswer::Yes};
    editor.cmdClear_Click();
    QVERIFY(Column(editor.lvClan, 0).isEmpty());
}

// There are four rows: each editor with Enter pressed in its entry box and in its list.
void tst_BanListEditors::enterAddsOnlyFromTheEntryBox_data() {
    QTest::addColumn<bool>("clans");
    QTest::addColumn<bool>("inTheBox"); // else in the list
    for (bool clans : {false, true}) {
        const char* editor = clans ? "clan tag" : "phrase";
        QTest::addRow("%s box", editor) << clans << true;
        QTest::addRow("%s list", editor) << clans << false;
    }
}

// Enter in the entry box adds the entry as the Add button does; Enter elsewhere adds nothing.
void tst_BanListEditors::enterAddsOnlyFromTheEntryBox() {
    QFETCH(bool, clans);
    QFETCH(bool, inTheBox);
    frmEditPhrasebans phrases;
    frmEditClanbans clanBans;
    // Both editors derive from BanListEditor, whose entryBox, list and cmdClone give the test one
    // path through either.
    BanListEditor& editor = clans ? static_cast<BanListEditor&>(clanBans) : phrases;
    editor.Form_Load();
    // The window must be shown and active for the key click to reach the focused widget.
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    editor.entryBox->setText(clans ? "AB" : "*spam*");
    editor.cmdClone->setFocus();
    QWidget* focused = inTheBox ? static_cast<QWidget*>(editor.entryBox) : editor.list;
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Return);
    // Enter in the box yields one row holding the typed text. Enter in the list yields none.
    const QStringList added = inTheBox ? QStringList{editor.entryBox->text()} : QStringList{};
    QCOMPARE(Column(editor.list, 0), added);
    // The list in memory must match the rows, so nothing is added unseen.
    QCOMPARE(clans ? ClanBanList().Count() : PhraseList().Count(), added.size());
    QVERIFY(prompts_->calls.isEmpty());
}

// Clicking a heading sorts by that column descending. A second click on the same heading reverses
// the order, and another heading starts descending again. The AddedBy values Cy, Bo, Al come first
// descending, then Al, Bo, Cy, and the time column then gives "3", "2", "1".
void tst_BanListEditors::headingSortsByItsColumn() {
    QVERIFY(AddPhraseBan({"*a*", "Bo", "3"}));
    QVERIFY(AddPhraseBan({"*b*", "Cy", "1"}));
    QVERIFY(AddPhraseBan({"*c*", "Al", "2"}));
    frmEditPhrasebans editor;
    editor.Form_Load();
    editor.Label1->Click(1);
    QCOMPARE(Column(editor.lvPhrases, 1), (QStringList{"Cy", "Bo", "Al"}));
    editor.Label1->Click(1);
    QCOMPARE(Column(editor.lvPhrases, 1), (QStringList{"Al", "Bo", "Cy"}));
    editor.Label1->Click(2);
    QCOMPARE(Column(editor.lvPhrases, 2), (QStringList{"3", "2", "1"}));
}

void tst_BanListEditors::headingsStandOverTheirColumns_data() {
    QTest::addColumn<bool>("clan");
    QTest::newRow("phrase bans") << false;
    QTest::newRow("clan bans") << true;
}

// Each heading begins where its column begins, is as wide as the column and shows its text
// whole; a column resized by hand takes its heading along.
void tst_BanListEditors::headingsStandOverTheirColumns() {
    QFETCH(bool, clan);
    std::unique_ptr<BanListEditor> editor;
    if (clan)
        editor = std::make_unique<frmEditClanbans>();
    else
        editor = std::make_unique<frmEditPhrasebans>();
    editor->show();
    // Lets the pending show and layout events run, so the geometries read below are final.
    QCoreApplication::processEvents();
    const QTreeWidget* list = editor->list;
    auto verifyOverColumns = [&] {
        const QList<QLabel*>& labels = editor->Label1->Labels();
        QCOMPARE(labels.size(), 3);
        for (int column = 0; column < 3; ++column) {
            const QLabel* label = labels[column];
            // The label's rectangle is mapped from its parent into editor coordinates, so it can
            // be compared with the list's columns.
            const QRect over =
                label->geometry().translated(label->parentWidget()->mapTo(editor.get(), QPoint()));
            // The column's left edge is the viewport's offset in the editor plus the section's
            // position within the viewport.
            const int left = list->viewport()->mapTo(editor.get(), QPoint()).x() +
                             list->header()->sectionViewportPosition(column);
            QCOMPARE(over.left(), left);
            QCOMPARE(over.width(), list->columnWidth(column));
            // A size hint no wider than the label means the heading's text is not cut off.
            QVERIFY2(label->sizeHint().width() <= over.width(), qPrintable(label->text()));
            QVERIFY(over.bottom() < list->geometry().top()); // above the list
        }
    };
    verifyOverColumns();
    // Widening column 0 by 40 must move the labels of columns 1 and 2 along with it and widen
    // label 0.
    editor->list->setColumnWidth(0, editor->list->columnWidth(0) + 40);
    verifyOverColumns();
}

// Copying 3 phrase bans over 5 leaves exactly the 3, with every value carried over, and the
// loaded profile's list is read again from the store.
void tst_BanListEditors::phraseCopyLeavesExactlyTheSource() {
    // Each source entry's Phrase value is "stale". After the copy, Main's "*a*" has Phrase "*a*",
    // so the phrase is taken from the entry's name rather than from its stored value.
    for (const char* phrase : {"*a*", "*b*", "*c*"}) {
        const QString key = EntryKey("Source", PhrasebansKey, phrase);
        RegistryAccess->WriteString(key, "Phrase", "stale");
        RegistryAccess->WriteString(key, "BanMessage", "Go");
        RegistryAccess->WriteString(key, "AddedBy", "Src");
    }
    // Main holds five stored entries, "*a*" among them, which the copy must replace.
    for (const char* phrase : {"*a*", "*v*", "*w*", "*x*", "*y*"})
        RegistryAccess->WriteString(EntryKey("Main", PhrasebansKey, phrase), "Phrase", phrase);
    // This entry is only in memory. The counts in the drop-down, "Main (5)", come from the store
    // alone.
    QVERIFY(AddPhraseBan({"*memory*", "Op", "now"}));
    frmCopyPhrasebans copy;
    copy.Form_Load();
    // Each profile is listed with the number of its stored entries.
    QCOMPARE(Items(copy.Combo1), (QStringList{"Main (5)", "Source (3)"}));
    copy.Combo1->setCurrentIndex(1);
    // Index 1 copies from Source. The results show that Main is the destination.
    copy.cmdCloneReset_Click();
    QVERIFY(prompts_->calls.isEmpty());
    QCOMPARE(StoredNames("Main", PhrasebansKey), (QStringList{"*a*", "*b*", "*c*"}));
    QCOMPARE(Stored("Main", PhrasebansKey, "*a*", "Phrase"), QString("*a*"));
    QCOMPARE(Stored("Main", PhrasebansKey, "*a*", "BanMessage"), QString("Go"));
    // Source had no CaseSensitive value; the copy writes it empty rather than leaving it absent.
    QCOMPARE(Stored("Main", PhrasebansKey, "*a*", "CaseSensitive"), QString());
    QCOMPARE(Stored("Main", PhrasebansKey, "*a*", "AddedBy"), QString("Src"));
    // The counts are read again after the copy.
    QCOMPARE(Items(copy.Combo1), (QStringList{"Main (3)", "Source (3)"}));
    // The memory list is reloaded from the store, so "*memory*" is gone and three remain.
    QCOMPARE(PhraseList().Count(), 3);
}

// Index 0 is Main itself, which is also the destination. Index 1 is "New", a profile with no
// entries.
void tst_BanListEditors::refusedCopiesDeleteNothing_data() {
    QTest::addColumn<bool>("clan");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("text");
    QTest::newRow("phrases onto the same profile")
        << false << 0 << "Destination profile is the same as source profile.";
    QTest::newRow("clans onto the same profile")
        << true << 0 << "Destination profile is the same as source profile.";
    QTest::newRow("phrases from a profile without phrase bans")
        << false << 1 << "Cannot copy an empty phraseban database!";
    QTest::newRow("clans from a profile without clan bans")
        << true << 1 << "Cannot copy an empty clanban database!";
}

void tst_BanListEditors::refusedCopiesDeleteNothing() {
    QFETCH(bool, clan);
    QFETCH(int, source);
    QFETCH(QString, text);
    const QString list = clan ? ClanBansKey : PhrasebansKey;
    // Only the entry's name counts here, so one value is enough, even under the clan list.
    RegistryAccess->WriteString(EntryKey("Main", list, "*Kept*"), "Phrase", "*Kept*");
    RegistryAccess->CreateKey(ProfileKey("New"));
    std::unique_ptr<ListCopyWindow> copy;
    if (clan)
        copy = std::make_unique<frmCopyClanbans>();
    else
        copy = std::make_unique<frmCopyPhrasebans>();
    copy->Form_Load();
    copy->Combo1->setCurrentIndex(source);
    copy->cmdCloneReset_Click();
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text, text);
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    // Main's stored entry survives the refusal.
    QCOMPARE(StoredNames("Main", list), QStringList{"*Kept*"});
    // The loaded profile's list was read again all the same.
    QCOMPARE(clan ? ClanBanList().Count() : PhraseList().Count(), 1);
}

// The row names match EditList's actions, plus the two copies. Each expects the box that says
// which change was not saved.
void tst_BanListEditors::changesTheStoreRefusesAreNotSaved_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    const QString notSaved = ": the change could not be saved.";
    QTest::newRow("phrase add") << "phrase add"
                                << "The phrase ban *new* was not added" + notSaved;
    QTest::newRow("phrase remove") << "phrase remove"
                                   << "The phrase ban *a* was not removed" + notSaved;
    QTest::newRow("phrase clear") << "phrase clear"
                                  << "The phrase bans were not cleared" + notSaved;
    QTest::newRow("clan add") << "clan add"
                              << "The clan ban New was not added" + notSaved;
    QTest::newRow("clan double-click") << "clan remove"
                                       << "The clan ban Aa was not removed" + notSaved;
    QTest::newRow("phrase copy") << "phrase copy"
                                 << "The phrase bans were not copied" + notSaved;
    QTest::newRow("clan copy") << "clan copy"
                               << "The clan bans were not copied" + notSaved;
}

// The box says what was not done; the rows, the store and the lists in memory stay as they
// were.
void tst_BanListEditors::changesTheStoreRefusesAreNotSaved() {
    QFETCH(QString, action);
    QFETCH(QString, text);
    // Both lists start stored with two entries each, unlike the memory-only seeds of other tests.
    for (const char* phrase : {"*a*", "*b*"})
        QVERIFY(StorePhraseBan({phrase, "Op", "then"}));
    for (const char* tag : {"Aa", "Bb"})
        QVERIFY(StoreClanBan({tag, "Op", "then"}));
    // Source holds one entry per list, so neither copy is refused as empty before it tries to
    // write.
    RegistryAccess->WriteString(EntryKey("Source", PhrasebansKey, "*s*"), "Phrase", "*s*");
    RegistryAccess->WriteString(EntryKey("Source", ClanBansKey, "Ss"), "AddedBy", "Op");
    frmEditPhrasebans phrases;
    phrases.Form_Load();
    frmEditClanbans clans;
    clans.Form_Load();
    frmCopyPhrasebans phraseCopy;
    phraseCopy.Form_Load();
    frmCopyClanbans clanCopy;
    clanCopy.Form_Load();
    // Index 1 is Source; index 0 is Main.
    phraseCopy.Combo1->setCurrentIndex(1); // Source
    clanCopy.Combo1->setCurrentIndex(1);
    phrases.txtPhrase->setText("*new*");
    clans.txtTag->setText("New");
    // Gathers the rows of both editors and the stored names of both lists into one list.
    const auto shown = [&] {
        return Column(phrases.lvPhrases, 0) + Column(clans.lvClan, 0) +
               StoredNames("Main", PhrasebansKey) + StoredNames("Main", ClanBansKey);
    };
    // Gathers the names held in memory by both lists.
    const auto memory = [] {
        QStringList lines;
        for (const PhraseBanEntry& phrase : PhraseList())
            lines << phrase.Phrase;
        for (const ClanBanEntry& clan : ClanBanList())
            lines << clan.Tag;
        return lines;
    };
    const QStringList before = shown(), inMemory = memory();
    // Yes lets the clear get past its question to the write. The other actions ask nothing.
    prompts_->answers = {PromptAnswer::Yes}; // to the clear's question
    {
        // The store refuses writes only while this scope lives, so the reads afterwards work
        // normally.
        FullDisk disk;
        if (action == "phrase copy")
            phraseCopy.cmdCloneReset_Click();
        else if (action == "clan copy")
            clanCopy.cmdCloneReset_Click();
        else
            EditList(action, phrases, clans);
    }
    // The last box is checked because the clear's question comes before it.
    QVERIFY(!prompts_->calls.isEmpty());
    QCOMPARE(prompts_->calls.last().text, text);
    QCOMPARE(prompts_->calls.last().title, QString("Not Saved!"));
    QCOMPARE(prompts_->calls.last().icon, PromptIcon::Exclamation);
    QCOMPARE(shown(), before);
    QCOMPARE(memory(), inMemory);
}

void tst_BanListEditors::changesWithoutAProfileAreRefused_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::newRow("phrase add") << "phrase add"
                                << "Unable to edit phrase bans when no profile is loaded.";
    QTest::newRow("phrase remove") << "phrase remove"
                                   << "Unable to edit phrase bans when no profile is loaded.";
    QTest::newRow("phrase clear") << "phrase clear"
                                  << "Unable to edit phrase bans when no profile is loaded.";
    QTest::newRow("clan add") << "clan add"
                              << "Unable to edit clan bans when no profile is loaded.";
    QTest::newRow("clan double-click") << "clan remove"
                                       << "Unable to edit clan bans when no profile is loaded.";
}

// An editor left open when the loaded profile was deleted changes nothing, in memory or in the
// store, and closes.
void tst_BanListEditors::changesWithoutAProfileAreRefused() {
    QFETCH(QString, action);
    QFETCH(QString, text);
    QVERIFY(StorePhraseBan({"*a*", "Op", "then"}));
    QVERIFY(StoreClanBan({"Aa", "Op", "then"}));
    frmEditPhrasebans phrases;
    frmEditClanbans clans;
    // Both editors are shown and loaded while Main is still loaded.
    for (BanListEditor* editor :
         {static_cast<BanListEditor*>(&phrases), static_cast<BanListEditor*>(&clans)}) {
        editor->show();
        editor->Form_Load();
    }
    phrases.txtPhrase->setText("*new*");
    clans.txtTag->setText("New");
    ReplaceProfileInstances(); // as deleting the loaded profile does
    // Only one box is recorded, so the refusal comes before the clear's question.
    prompts_->answers = {PromptAnswer::Yes};
    EditList(action, phrases, clans);
    QCOMPARE(prompts_->calls.size(), 1);
    QCOMPARE(prompts_->calls[0].text, text);
    QCOMPARE(prompts_->calls[0].title, QString("No Profile Loaded"));
    QCOMPARE(prompts_->calls[0].icon, PromptIcon::Exclamation);
    // The editor that was acted on closes.
    QCOMPARE(action.startsWith("phrase") ? phrases.isVisible() : clans.isVisible(), false);
    QCOMPARE(PhraseList().Count(), 1);
    // A count of 1 is read back at index 1, so these lists count their entries from 1.
    QCOMPARE(PhraseList()[1].Phrase, QString("*a*"));
    QCOMPARE(ClanBanList().Count(), 1);
    QCOMPARE(ClanBanList()[1].Tag, QString("Aa"));
    QCOMPARE(StoredNames("Main", PhrasebansKey), QStringList{"*a*"});
    QCOMPARE(StoredNames("Main", ClanBansKey), QStringList{"Aa"});
}

// A copy and a clear leave every row of the store, ids included, as deleting each entry's key
// by itself and writing each copied value did; an entry whose key has keys below it stays.
void tst_BanListEditors::copyAndClearStoreAsTheStepsOneByOne() {
    // The source names include "*B*" in upper case, so the copy must keep each name's case.
    for (const char* phrase : {"*a*", "*B*", "*c*"}) {
        RegistryAccess->WriteString(EntryKey("Source", PhrasebansKey, phrase), "BanMessage", "Go");
        RegistryAccess->WriteString(EntryKey("Source", PhrasebansKey, phrase), "AddedBy", "Src");
    }
    // Other holds "*A*", "*v*" and "*w*", which the copy must delete.
    for (const char* phrase : {"*A*", "*v*", "*w*"})
        RegistryAccess->WriteString(EntryKey("Other", PhrasebansKey, phrase), "Phrase", phrase);
    // A key below "*w*" keeps that entry in the store after the copy.
    RegistryAccess->CreateKey(EntryKey("Other", PhrasebansKey, "*w*") + "\\Inner");
    for (const char* tag : {"Aa", "Bb", "Cc"})
        RegistryAccess->WriteString(EntryKey("Main", ClanBansKey, tag), "AddedBy", "Op");
    // Likewise a key below "Bb" keeps that entry after the clear.
    RegistryAccess->CreateKey(EntryKey("Main", ClanBansKey, "Bb") + "\\Inner");
    ResetGlobalInstances(); // the last close leaves everything in the file itself
    QFile store(clsRegistryAccess::StoreFile());
    QVERIFY(store.open(QIODevice::ReadOnly));
    // This snapshot of the store file lets the same starting state be replayed by hand later.
    const QByteArray before = store.readAll();
    store.close();

    CreateGlobalInstances();
    Config->SetProfile("Main");
    {
        frmCopyPhrasebans copy;
        copy.Form_Load();
        // The items carry counts, such as "Source (3)", so they are found by the text they start
        // with.
        copy.Combo1->setCurrentIndex(copy.Combo1->findText("Source", Qt::MatchStartsWith));
        copy.Combo2->setCurrentIndex(copy.Combo2->findText("Other", Qt::MatchStartsWith));
        copy.cmdCloneReset_Click();
        frmEditClanbans editor;
        editor.Form_Load();
        prompts_->answers = {PromptAnswer::Yes};
        editor.cmdClear_Click();
    }
    const QStringList rows = StoreRows();
    // Only the clear asked a question; the copy showed no box.
    QCOMPARE(prompts_->calls.size(), 1); // the clear's question
    ResetGlobalInstances();

    // A second home gets the snapshot, so the manual steps start from the same bytes.
    FreshHome plainHome;
    QFile copy(clsRegistryAccess::StoreFile());
    QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(before) == before.size());
    copy.close();
    CreateGlobalInstances();
    // Each entry is deleted by a DeleteKey call of its own.
    const auto deleteEach = [](const QString& profile, const QString& list) {
        for (const QString& name : StoredNames(profile, list))
            RegistryAccess->DeleteKey(EntryKey(profile, list, name).mid(5));
    };
    deleteEach("Other", PhrasebansKey);
    // Each source entry is written by hand: Phrase is set to its name, and the four values are
    // copied, with an absent value written empty, as the real copy does.
    for (const QString& name : StoredNames("Source", PhrasebansKey)) {
        const QString to = EntryKey("Other", PhrasebansKey, name);
        RegistryAccess->WriteString(to, "Phrase", name);
        for (const char* value : {"BanMessage", "CaseSensitive", "AddedBy", "AddedTime"})
            RegistryAccess->WriteString(
                to, value,
                Stored("Source", PhrasebansKey, name, value).replace("<missing>", QString()));
    }
    deleteEach("Main", ClanBansKey);
    // Equal rows, ids included, mean the copy and the clear did exactly these steps.
    QCOMPARE(StoreRows(), rows);
    // "*A*" and "*v*" are gone and the three source names are in. "*w*" stays because of the key
    // below it.
    QCOMPARE(StoredNames("Other", PhrasebansKey), (QStringList{"*a*", "*B*", "*c*", "*w*"}));
    // Only "Bb" survives the clear, because of its inner key.
    QCOMPARE(StoredNames("Main", ClanBansKey), QStringList{"Bb"});
    ResetGlobalInstances();
}

QTEST_MAIN(tst_BanListEditors)
#include "tst_BanListEditors.moc"
