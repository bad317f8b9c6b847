/*
 * Base of a dialog that edits one list of the loaded profile: the constructor lays out the rows,
 * an entry box with Add and Remove and a button row, taking every caption, name and size from the
 * texts it is given. A derived class supplies the rows, the checks on a new entry and the edits in
 * memory and in the store. Add and Remove check that a profile is loaded, make the edit, write the
 * whole list and rebuild the rows through Form_Load. Clear deletes the stored keys first and
 * empties the list in memory only when that worked.
 */
#include "ui/dialogs/BanListEditor.h"

#include "channel/ProfileLists.h"
#include "core/Globals.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/EnterKey.h"
#include "ui/dialogs/ListHeadings.h"
#include "ui/dialogs/ProfileListSteps.h"
#include "ui/dialogs/Twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

BanListEditor::BanListEditor(const BanListTexts& texts, QWidget* parent)
    : QDialog(parent), entryName_(texts.entryName), listKey_(texts.listKey),
      clearQuestion_(texts.clearQuestion), clearTitle_(texts.clearTitle) {
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(QLatin1String(texts.caption));
    SetDialogFont(*this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    list = new QTreeWidget(this);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(texts.columns);
    Label1 = new ListHeadings(*list, texts.headings, *this);
    outer->addLayout(Label1->Row());
    outer->addWidget(list, 1);

    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(new QLabel(QLatin1String(texts.entryLabel), this));
    entryBox = MakeTextBox(this, texts.entryBox);
    entryRow->addWidget(entryBox, 1);
    cmdAdd = MakeButton(this, "cmdAdd", texts.addCaption);
    cmdRemove = MakeButton(this, "cmdRemove", texts.removeCaption);
    entryRow->addWidget(cmdAdd);
    entryRow->addWidget(cmdRemove);
    outer->addLayout(entryRow);
    outer->addWidget(MakeSeparator(this));

    buttonRow = new QHBoxLayout;
    cmdClear = MakeButton(this, texts.clearName, texts.clearCaption);
    cmdClone = MakeButton(this, "cmdClone", texts.copyCaption);
    cmdDone = MakeButton(this, "cmdDone", "Close");
    for (QPushButton* button : {cmdClear, cmdClone, cmdDone})
        buttonRow->addWidget(button);
    outer->addLayout(buttonRow);
    // The texts give the whole window's height; the caption and borders are taken off, as the
    // fixed size covers the client area only.
    setFixedSize(TwipsToPixels(texts.widthTwips),
                 TwipsToPixels(texts.heightTwips - CaptionAndBordersTwips));

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdClone, &QPushButton::clicked, this, [this] { cmdClone_Click(); });
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { List_DblClick(); });
    EnterInBoxPresses(*entryBox, *cmdAdd);
}

void BanListEditor::Form_Load() {
    // Sorting is off while the rows go in and is restored after, so the list sorts once, not on
    // each insert; the first row then becomes current for Remove.
    const bool sorted = list->isSortingEnabled();
    list->setSortingEnabled(false);
    list->clear();
    for (const BanListRow& row : Rows())
        new QTreeWidgetItem(list, QStringList{row.entry, row.addedBy, row.addedTime});
    list->setSortingEnabled(sorted);
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

bool BanListEditor::Listed(const QString& entry) const {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0).compare(entry, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool BanListEditor::HaveProfile() {
    // The refusal names the kind of entry: with "phrase ban" it reads "Unable to edit phrase bans
    // when no profile is loaded."
    return ProfileLoadedOrClose(*this,
                                "Unable to edit " + entryName_ + "s when no profile is loaded.");
}

void BanListEditor::cmdAdd_Click() {
    if (!HaveProfile())
        return;
    const QString entry = entryBox->text();
    if (const std::optional<Refusal> refusal = CheckNew(entry)) {
        Prompts().MessageBox(refusal->text, PromptButtons::Ok,
                             refusal->exclamation ? PromptIcon::Exclamation : PromptIcon::None,
                             refusal->title);
        return;
    }
    // An edit the store did not take is reported, and the list is then neither written nor
    // reloaded.
    if (AddEntry(entry).Unsaved()) {
        RefuseAsNotSaved(entry, "was not added");
        return;
    }
    WriteList(); // with the entries that commands added in memory only
    Form_Load();
}

void BanListEditor::cmdRemove_Click() {
    if (!HaveProfile())
        return;
    const QTreeWidgetItem* row = list->currentItem();
    if (!row)
        return;
    const QString entry = row->text(0);
    if (RemoveEntry(entry).Unsaved()) {
        RefuseAsNotSaved(entry, "was not removed");
        return;
    }
    WriteList();
    Form_Load();
    list->setFocus();
}

// A double-click removes the current row through the same checks as Remove.
void BanListEditor::List_DblClick() {
    cmdRemove_Click();
}

// Every entry goes: the stored ones with their keys, and those only in memory (added by a
// command since the list was last written) with them.
void BanListEditor::cmdClear_Click() {
    if (!HaveProfile())
        return;
    // Any answer other than Yes leaves the list alone; No is the default.
    if (Prompts().MessageBox(clearQuestion_, PromptButtons::YesNoDefaultNo, PromptIcon::Question,
                             clearTitle_) != PromptAnswer::Yes)
        return;
    QStringList stored;
    // Only the keys found in the store are deleted; the list in memory is emptied only when the
    // deletion reports success, and the rows are rebuilt either way.
    RegistryAccess->EnumKeys(ProfileListKey(listKey_), stored);
    const bool deleted = DeleteProfileListEntries(listKey_, stored);
    if (deleted)
        ClearEntries();
    else
        ::RefuseAsNotSaved("The " + entryName_ + "s were not cleared");
    Form_Load();
}

// Builds, for example, "The phrase ban spam was not added" and passes it to the free function of
// the same name, which the global qualifier reaches past this member.
void BanListEditor::RefuseAsNotSaved(const QString& entry, const QString& notDone) {
    ::RefuseAsNotSaved("The " + entryName_ + " " + entry + " " + notDone);
}

void BanListEditor::cmdDone_Click() {
    close();
}
