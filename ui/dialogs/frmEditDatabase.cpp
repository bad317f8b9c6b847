/*
 * The editor for the loaded profile's user database lists the stored entries in four columns
 * coloured by rank, adds and removes single entries, clears all of them and opens the copy window.
 * LoadDatabase reads the store, drops entries with no rank or a repeated name, fills in missing
 * adder and time values and records those names in filledIn_, while rows_ maps each name key to
 * its row. Each add or remove writes those pending filled-in entries in the same store transaction
 * as the change. FollowChange then either patches memory and the touched rows, when
 * shownGeneration_ equals the database's current generation, or reads the database again and
 * redraws every row.
 */
#include "ui/dialogs/frmEditDatabase.h"

#include "channel/AddedTime.h"
#include "channel/ListPersistence.h"
#include "channel/ProfileLists.h"
#include "channel/Ranks.h"
#include "channel/UserDatabase.h"
#include "channel/UserFacts.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/EnterKey.h"
#include "ui/dialogs/ListHeadings.h"
#include "ui/dialogs/ProfileListSteps.h"
#include "ui/dialogs/SingleWindow.h"
#include "ui/dialogs/Twips.h"
#include "ui/dialogs/frmCopyDatabase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Inner size in twips; the constructor converts both to pixels for the fixed window size.
constexpr int InnerWidthTwips = 9255;
constexpr int InnerHeightTwips = 6135;

// The colour of the rank the text finds, black in place of white and for an unknown rank.
QColor RankColour(const QString& rank) {
    const ChatColor color = Ranks()[FindRank(rank)].Color;
    if (color == 16777215)
        return Qt::black;
    const Rgb rgb = ToRgb(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A row showing the entry's name, rank, adder and time, drawn in its rank's colour in every
// column. It keeps the entry as it is, so that making one stores nothing per column.
class EntryRow : public QTreeWidgetItem {
public:
    // The row holds its own copy of the entry and of the shared rank brush.
    EntryRow(const DatabaseUser& entry, const QBrush& colour) : entry_(entry), colour_(colour) {}
    // The foreground role gives the rank colour for every column; the display and edit roles give
    // one field per column, in the header's order; any other role falls back to the stored item
    // data.
    QVariant data(int column, int role) const override {
        if (role == Qt::ForegroundRole)
            return colour_;
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QTreeWidgetItem::data(column, role);
        switch (column) {
        case 0:
            return entry_.Username;
        case 1:
            return entry_.Rank;
        case 2:
            return entry_.AddedBy;
        case 3:
            return entry_.AddedTime;
        default:
            return QVariant();
        }
    }

private:
    DatabaseUser entry_;
    QBrush colour_;
};

// What the add box keeps of a typed name: everything but blanks and "/".
QString TypedName(QString text) {
    // For example, "Jo hn/x" becomes "Johnx".
    text.remove(' ');
    text.remove('/');
    return text;
}

// Whether the entries shown are those of the database in memory, in any order: commands
// append to the database, while the store lists its entries by name.
bool HoldTheSameEntries(const QList<DatabaseUser>& shown, const QHash<QString, qsizetype>& places) {
    // The counts are compared first; with equal counts and unique shown names, finding every
    // memory entry equal at its own place proves the two hold the same entries.
    const OneBasedList<DatabaseUser>& memory = DatabaseUsers();
    if (shown.size() != memory.Count())
        return false;
    // Fast path for when the store lists the entries in the same order as memory.
    if (std::equal(shown.cbegin(), shown.cend(), memory.begin()))
        return true;
    for (const DatabaseUser& entry : memory) {
        // A name that is not shown gives -1, so any entry held only in memory makes the result
        // false.
        const qsizetype place = places.value(DatabaseNameKey(entry.Username), -1);
        if (place < 0 || shown[place] != entry)
            return false;
    }
    return true;
}

} // namespace

frmEditDatabase::frmEditDatabase(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEditDatabase");
    setWindowTitle("Quorvanel - Edit Database");
    SetFixedDialogFrame(*this, MinimizeBox::With);
    SetDialogFont(*this);
    SetupControls();
    setFixedSize(TwipsToPixels(InnerWidthTwips), TwipsToPixels(InnerHeightTwips));
}

void frmEditDatabase::SetupControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    lvDatabase = new QTreeWidget(this);
    lvDatabase->setObjectName("lvDatabase");
    lvDatabase->setRootIsDecorated(false);
    lvDatabase->setUniformRowHeights(true);
    lvDatabase->setHeaderLabels({"Username", "Rank", "AddedBy", "AddedTime"});
    // Each of the four columns starts 2200 twips wide.
    for (int column = 0; column < 4; ++column)
        lvDatabase->setColumnWidth(column, TwipsToPixels(2200));
    Label1 = new ListHeadings(*lvDatabase,
                              {" Username:", "Rank:", " Added By:", "Added Date/Time:"}, *this);
    outer->addLayout(Label1->Row());
    // The stretch factor of 1 gives the list all spare height.
    outer->addWidget(lvDatabase, 1);

    auto* entry = new QGridLayout;
    txtUsername = MakeTextBox(this, "txtUsername");
    cboRank = MakeChoiceList(this, "cboRank");
    Command1 = MakeButton(this, "Command1", "Add New User");
    Command2 = MakeButton(this, "Command2", "Remove Selected User");
    entry->addWidget(new QLabel("Username:", this), 0, 0);
    entry->addWidget(txtUsername, 0, 1);
    entry->addWidget(Command1, 0, 2);
    entry->addWidget(new QLabel("Rank:", this), 1, 0);
    entry->addWidget(cboRank, 1, 1);
    entry->addWidget(Command2, 1, 2);
    entry->setColumnStretch(1, 1);
    outer->addLayout(entry);
    outer->addWidget(MakeSeparator(this));

    auto* buttons = new QHBoxLayout;
    cmdClearDB = MakeButton(this, "cmdClearDB", "Clear Database");
    cmdClone = MakeButton(this, "cmdClone", "Copy Database");
    Command3 = MakeButton(this, "Command3", "Close");
    for (QPushButton* button : {cmdClearDB, cmdClone, Command3})
        buttons->addWidget(button);
    outer->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdClearDB, &QPushButton::clicked, this, [this] { cmdClearDB_Click(); });
    connect(cmdClone, &QPushButton::clicked, this, [this] { cmdClone_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(lvDatabase, &QTreeWidget::itemDoubleClicked, this, [this] { lvDatabase_DblClick(); });
    EnterInBoxPresses(*txtUsername, *Command1);
}

bool frmEditDatabase::HaveProfile() {
    return ProfileLoadedOrClose(*this, "Unable to edit database when no profile is loaded.");
}

void frmEditDatabase::Form_Load() {
    // With no profile loaded, the window is shown first and then HaveProfile deals with the
    // missing profile; nothing is read.
    if (!ProfileLoaded()) {
        show();
        HaveProfile();
        return;
    }
    cboRank->clear();
    // Ranks with an empty name are left out of the choice list.
    for (const RankDefinition& rank : Ranks())
        if (!rank.Rank.isEmpty())
            cboRank->addItem(rank.Rank);
    LoadDatabase();
}

void frmEditDatabase::LoadDatabase() {
    const QList<DatabaseUser> stored = StoredDatabaseEntries();
    QList<DatabaseUser> shown;
    QHash<QString, qsizetype> names; // the place of each in `shown`
    shown.reserve(stored.size());
    names.reserve(stored.size());
    filledIn_.clear();
    for (const DatabaseUser& storedEntry : stored) {
        // An entry with no rank is not shown; among entries whose names give the same key, only
        // the first is kept.
        if (storedEntry.Rank.isEmpty())
            continue;
        const QString name = DatabaseNameKey(storedEntry.Username);
        if (names.contains(name))
            continue;
        DatabaseUser entry = storedEntry;
        // When FillAddedDefaults changes the adder or time, the name goes into filledIn_, so a
        // later write stores the filled values.
        FillAddedDefaults(entry.AddedBy, entry.AddedTime);
        if (entry != storedEntry)
            filledIn_.insert(name);
        names.insert(name, shown.size());
        shown.append(std::move(entry));
    }
    ShowRows(shown);
    // An empty value never equals a generation, so the next FollowChange reads the database again
    // instead of patching it.
    shownGeneration_ = HoldTheSameEntries(shown, names)
                           ? std::optional<quint64>(DatabaseUsers().Generation())
                           : std::nullopt;
}

void frmEditDatabase::ShowRows(const QList<DatabaseUser>& entries) {
    // Sorting is turned off while rows are added, so that positions hold, and restored afterwards.
    const bool sorted = lvDatabase->isSortingEnabled();
    lvDatabase->setSortingEnabled(false);
    lvDatabase->clear();
    rows_.clear();
    rows_.reserve(entries.size());
    rankColours_.clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(entries.size());
    for (const DatabaseUser& entry : entries) {
        // Indexing rows_ creates an empty slot for a new key; a later entry with the same key
        // finds the slot filled and gets no row.
        QTreeWidgetItem*& row = rows_[DatabaseNameKey(entry.Username)];
        if (!row)
            rows.append(row = MakeRow(entry));
    }
    lvDatabase->addTopLevelItems(rows);
    lvDatabase->setSortingEnabled(sorted);
    ChooseFirstRow();
}

// Made apart from the list, so that filling it costs one insertion.
QTreeWidgetItem* frmEditDatabase::MakeRow(const DatabaseUser& entry) {
    // Rows of the same rank share one brush, made the first time that rank appears.
    auto colour = rankColours_.constFind(entry.Rank);
    if (colour == rankColours_.cend())
        colour = rankColours_.insert(entry.Rank, QBrush(RankColour(entry.Rank)));
    return new EntryRow(entry, *colour);
}

void frmEditDatabase::ChooseFirstRow() {
    if (lvDatabase->topLevelItemCount() > 0)
        lvDatabase->setCurrentItem(lvDatabase->topLevelItem(0));
}

bool frmEditDatabase::Exists(const QString& username) const {
    return rows_.contains(DatabaseNameKey(username));
}

// Rows are taken in their displayed order and rebuilt from their columns; a filled-in row is
// skipped when it is the excepted name or when its store key no longer exists, so a deleted entry
// is not written back.
QList<DatabaseUser> frmEditDatabase::PendingRows(const QString& except) const {
    QList<DatabaseUser> pending;
    if (filledIn_.isEmpty())
        return pending;
    for (int i = 0; i < lvDatabase->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvDatabase->topLevelItem(i);
        const QString name = row->text(0);
        if (!filledIn_.contains(DatabaseNameKey(name)) || SameText(name, except) ||
            !RegistryAccess->KeyExists(ProfileListEntryKey(DatabaseKey, name)))
            continue;
        // Columns 3, 2 and 1 give time, adder and rank, the same field order that Command1_Click
        // uses.
        pending.append({name, row->text(3), row->text(2), row->text(1)});
    }
    return pending;
}

QList<DatabaseUser> frmEditDatabase::SaveDatabase() {
    // Without a profile, nothing is written and the empty list tells the caller that nothing
    // changed.
    if (Config->Profile().isEmpty())
        return {};
    const QList<DatabaseUser> pending = PendingRows();
    // On a failed transaction filledIn_ is kept, so the same rows stay pending for the next write.
    if (!StoreAsOne([&] {
            for (const DatabaseUser& entry : pending)
                WriteDatabaseEntry(entry);
        }))
        return {};
    filledIn_.clear();
    return pending;
}

// While the rows show the database in memory as the store holds it, the change is made in
// memory as reading the store again would make it, and only the rows it touched change. Else
// the database is read again and shown whole.
void frmEditDatabase::FollowChange(const QList<DatabaseUser>& written, const QStringList& deleted) {
    if (shownGeneration_ == DatabaseUsers().Generation()) {
        FollowStoredDatabaseChange(written, deleted);
        UpdateRows(written, deleted);
    } else {
        // The rows are rebuilt from memory after the read, so they show memory's order.
        ReadDatabaseValues(false);
        ShowRows(QList<DatabaseUser>(DatabaseUsers().begin(), DatabaseUsers().end()));
    }
    // Both paths leave the rows matching memory, so this generation becomes the next point of
    // comparison.
    shownGeneration_ = DatabaseUsers().Generation();
}

// The rows showed the database before the change, so only the rows it touched change; a new
// row takes the place of its entry in the database.
void frmEditDatabase::UpdateRows(const QList<DatabaseUser>& written, const QStringList& deleted) {
    const bool sorted = lvDatabase->isSortingEnabled();
    lvDatabase->setSortingEnabled(false);
    // take removes the name from rows_, and deleting the item removes it from the list; an unknown
    // name gives null, which deleting ignores.
    for (const QString& name : deleted)
        delete rows_.take(DatabaseNameKey(name));
    // In the database's order, each row goes where every row before it stands already.
    QList<int> places;
    for (const DatabaseUser& entry : written) {
        // A written name that memory does not hold is skipped by the SameText check; memory
        // positions count from 1, which is why rows go in at index - 1.
        const int index = FindDatabaseUser(entry.Username);
        if (SameText(DatabaseUsers()[index].Username, entry.Username))
            places.append(index);
    }
    // In ascending order each insert lands after every earlier row: with entries at 2 and 5, rows
    // go in at places 1 and then 4.
    std::sort(places.begin(), places.end());
    for (const int index : places) {
        const DatabaseUser& entry = DatabaseUsers()[index];
        QTreeWidgetItem*& row = rows_[DatabaseNameKey(entry.Username)];
        // Any old row for the name is deleted first, so a rewritten entry is never shown twice.
        delete row;
        row = MakeRow(entry);
        lvDatabase->insertTopLevelItem(index - 1, row);
    }
    lvDatabase->setSortingEnabled(sorted);
    ChooseFirstRow();
}

void frmEditDatabase::Command1_Click() {
    if (!HaveProfile())
        return;
    // The cleaned name is put back into the box so the user sees what is checked and stored.
    const QString name = TypedName(txtUsername->text());
    txtUsername->setText(name);
    if (name.isEmpty()) {
        RefuseWithBox("Please enter a username.", "No Username Entered!");
        return;
    }
    if (!IsStorableEntryName(name)) {
        RefuseWithBox("A username" + UnstorableNameReason(), "Unable to Add!");
        return;
    }
    // A command may have added the name since the list was loaded.
    if (Exists(name) || !GetUserRank(name).isEmpty()) {
        RefuseWithBox("Username is already in the list.", "Already in List");
        return;
    }
    const DatabaseUser entry{name, CurrentDateTimeText(), BotConsoleName, cboRank->currentText()};
    // The pending rows and the new entry go in one transaction; if it fails, neither is kept and
    // filledIn_ stays as it was.
    QList<DatabaseUser> written = PendingRows();
    if (!StoreAsOne([&] {
            for (const DatabaseUser& pending : written)
                WriteDatabaseEntry(pending);
            WriteDatabaseEntry(entry);
        })) {
        RefuseAsNotSaved(name + " was not added to the database");
        return;
    }
    filledIn_.clear();
    written.append(entry);
    // The pending rows and the new entry are passed on together, so each gets its row refreshed.
    FollowChange(written, {});
}

void frmEditDatabase::Command2_Click() {
    if (!HaveProfile())
        return;
    QStringList deleted;
    QList<DatabaseUser> written;
    if (QTreeWidgetItem* row = lvDatabase->currentItem()) {
        const QString name = row->text(0);
        // The removed name is excepted, so its pending values are not written back after the
        // delete.
        written = PendingRows(name);
        const bool stored = StoreAsOne([&] {
            // For a name that cannot be stored, nothing is deleted, but the pending rows are still
            // written.
            if (IsStorableEntryName(name)) {
                QStringList inner;
                // The subkeys are removed first, one level deep, then the entry's own key.
                RegistryAccess->EnumKeys(ProfileListEntryKey(DatabaseKey, name), inner);
                for (const QString& subkey : inner)
                    DeleteProfileListEntry(DatabaseKey, name + "\\" + subkey);
                DeleteProfileListEntry(DatabaseKey, name);
            }
            for (const DatabaseUser& pending : written)
                WriteDatabaseEntry(pending);
        });
        if (!stored) {
            RefuseAsNotSaved(name + " was not removed from the database");
            lvDatabase->setFocus();
            return;
        }
        filledIn_.clear();
        // An entry whose key keeps keys of its own below its subkeys stays, as in the store.
        if (!RegistryAccess->KeyExists(ProfileListEntryKey(DatabaseKey, name)))
            deleted.append(name);
    } else {
        // With no row selected, only the pending filled-in rows are written.
        written = SaveDatabase();
    }
    FollowChange(written, deleted);
    lvDatabase->setFocus();
}

void frmEditDatabase::lvDatabase_DblClick() {
    if (!HaveProfile())
        return;
    const QTreeWidgetItem* row = lvDatabase->currentItem();
    if (!row)
        return;
    txtUsername->setText(row->text(0));
    // The match ignores case; when no rank matches, the current choice stays as it is.
    const int rank = cboRank->findText(row->text(1), Qt::MatchFixedString);
    if (rank >= 0)
        cboRank->setCurrentIndex(rank);
    // The username box and rank keep the removed entry's values, so Add can store it again at
    // once.
    Command2_Click();
}

void frmEditDatabase::cmdClearDB_Click() {
    if (!HaveProfile())
        return;
    if (Prompts().MessageBox("Are you sure you want to delete all users from this database?",
                             PromptButtons::YesNoDefaultNo, PromptIcon::Question,
                             "Delete Database?") != PromptAnswer::Yes)
        return;
    QStringList names;
    RegistryAccess->EnumKeys(ProfileListKey(DatabaseKey), names);
    // RemoveDatabaseUsers gets every name listed under the database key; whether or not that
    // worked, Form_Load refreshes the ranks and the rows.
    if (RemoveDatabaseUsers(names) == DatabaseNotSaved)
        RefuseAsNotSaved("The database was not cleared");
    Form_Load();
}

void frmEditDatabase::cmdClone_Click() {
    // The copy window is parented to this window's parent when there is one, else to this window.
    ShowSingleWindow<frmCopyDatabase>(parentWidget() ? parentWidget() : this);
}

void frmEditDatabase::Command3_Click() {
    close();
}
