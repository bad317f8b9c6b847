#include "ui/dialogs/frmEditDatabase.h"

#include "channel/AddedTime.h"
#include "channel/ListPersistence.h"
#include "channel/ProfileLists.h"
#include "channel/Ranks.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"
#include "ui/dialogs/DialogLook.h"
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

namespace {

constexpr int InnerWidthTwips = 9255;
constexpr int InnerHeightTwips = 6135;

QString NameKey(const QString& name) {
    return name.toCaseFolded();
}

// The colour of the rank the text finds, black in place of white and for an unknown rank.
QColor RankColour(const QString& rank) {
    const ChatColor color = Ranks()[FindRank(rank)].Color;
    if (color == 16777215)
        return Qt::black;
    const Rgb rgb = ToRgb(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// What the add box keeps of a typed name: everything but blanks and "/".
QString TypedName(QString text) {
    text.remove(' ');
    text.remove('/');
    return text;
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
    for (int column = 0; column < 4; ++column)
        lvDatabase->setColumnWidth(column, TwipsToPixels(2200));
    Label1 = new ListHeadings(*lvDatabase,
                              {" Username:", "Rank:", " Added By:", "Added Date/Time:"}, *this);
    outer->addLayout(Label1->Row());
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
}

void frmEditDatabase::Form_Load() {
    if (Config->Profile().isEmpty()) {
        show();
        Prompts().MessageBox("Unable to edit database when no profile is loaded.",
                             PromptButtons::Ok, PromptIcon::Exclamation, "No Profile Loaded");
        close();
        return;
    }
    cboRank->clear();
    for (const RankDefinition& rank : Ranks())
        if (!rank.Rank.isEmpty())
            cboRank->addItem(rank.Rank);
    LoadDatabase();
}

void frmEditDatabase::ProfileLoaded() {
    if (Config->Profile().isEmpty())
        close();
    else
        Form_Load();
}

void frmEditDatabase::LoadDatabase() {
    QList<DatabaseUser> shown;
    unsaved_.clear();
    for (DatabaseUser entry : StoredDatabaseEntries()) {
        const DatabaseUser stored = entry;
        FillAddedDefaults(entry.AddedBy, entry.AddedTime);
        if (entry != stored)
            unsaved_.insert(NameKey(entry.Username), false);
        shown.append(entry);
    }
    ShowEntries(shown);
}

void frmEditDatabase::ShowEntries(const QList<DatabaseUser>& entries) {
    const bool sorted = lvDatabase->isSortingEnabled();
    lvDatabase->setSortingEnabled(false);
    lvDatabase->clear();
    rowNames_.clear();
    for (const DatabaseUser& entry : entries)
        if (!entry.Rank.isEmpty() && !Exists(entry.Username))
            AddRow(entry);
    lvDatabase->setSortingEnabled(sorted);
    if (lvDatabase->topLevelItemCount() > 0)
        lvDatabase->setCurrentItem(lvDatabase->topLevelItem(0));
}

void frmEditDatabase::AddRow(const DatabaseUser& entry) {
    auto* row = new QTreeWidgetItem(
        lvDatabase, QStringList{entry.Username, entry.Rank, entry.AddedBy, entry.AddedTime});
    const QColor colour = RankColour(entry.Rank);
    for (int column = 0; column < 4; ++column)
        row->setForeground(column, colour);
    rowNames_.insert(NameKey(entry.Username));
}

bool frmEditDatabase::Exists(const QString& username) const {
    return rowNames_.contains(NameKey(username));
}

void frmEditDatabase::SaveDatabase() {
    if (Config->Profile().isEmpty())
        return;
    QStringList stored;
    RegistryAccess->EnumKeys(ProfileListKey(DatabaseKey), stored);
    QSet<QString> storedNames;
    for (const QString& name : stored)
        storedNames.insert(NameKey(name));
    for (int i = 0; i < lvDatabase->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvDatabase->topLevelItem(i);
        const QString key = NameKey(row->text(0));
        const auto pending = unsaved_.constFind(key);
        if (pending == unsaved_.cend() || (!*pending && !storedNames.contains(key)))
            continue;
        WriteDatabaseEntry({row->text(0), row->text(3), row->text(2), row->text(1)});
    }
    unsaved_.clear();
}

void frmEditDatabase::SaveAndReload() {
    SaveDatabase();
    ReadDatabaseValues(false);
    // The database just read is the store's, with every adder and time written.
    ShowEntries(QList<DatabaseUser>(DatabaseUsers().begin(), DatabaseUsers().end()));
}

void frmEditDatabase::Command1_Click() {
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
    AddRow(entry);
    unsaved_.insert(NameKey(name), true);
    SaveAndReload();
}

void frmEditDatabase::Command2_Click() {
    if (QTreeWidgetItem* row = lvDatabase->currentItem()) {
        const QString name = row->text(0);
        if (IsStorableEntryName(name)) {
            const QString key = ProfileListEntryKey(DatabaseKey, name);
            QStringList inner;
            RegistryAccess->EnumKeys(key, inner);
            for (const QString& subkey : inner)
                DeleteProfileListEntry(DatabaseKey, name + "\\" + subkey);
            DeleteProfileListEntry(DatabaseKey, name);
        }
        unsaved_.remove(NameKey(name));
        delete row;
    }
    SaveAndReload();
    lvDatabase->setFocus();
}

void frmEditDatabase::lvDatabase_DblClick() {
    const QTreeWidgetItem* row = lvDatabase->currentItem();
    if (!row)
        return;
    txtUsername->setText(row->text(0));
    const int rank = cboRank->findText(row->text(1), Qt::MatchFixedString);
    if (rank >= 0)
        cboRank->setCurrentIndex(rank);
    Command2_Click();
}

void frmEditDatabase::cmdClearDB_Click() {
    if (Prompts().MessageBox("Are you sure you want to delete all users from this database?",
                             PromptButtons::YesNo, PromptIcon::Question,
                             "Delete Database?") != PromptAnswer::Yes)
        return;
    QStringList names;
    RegistryAccess->EnumKeys(ProfileListKey(DatabaseKey), names);
    RemoveDatabaseUsers(names);
    Form_Load();
}

void frmEditDatabase::cmdClone_Click() {
    ShowSingleWindow<frmCopyDatabase>(parentWidget() ? parentWidget() : this);
}

void frmEditDatabase::Command3_Click() {
    close();
}
