/*
 * Adapts the shared ban-list editor to clan tags. The Texts table gives the base its window name,
 * title, columns, labels, button texts and the clear question. The overrides supply the rows from
 * the clan-ban list, check a new tag, and pass add, remove, write and clear on to the clan-ban
 * store functions. The constructor points the clan-named members at the base's widgets and puts a
 * Help button first in the button row. The copy button opens the single clan-ban copy window.
 */
#include "ui/dialogs/frmEditClanbans.h"

#include "channel/AddedTime.h"
#include "channel/BanLists.h"
#include "channel/ListPersistence.h"
#include "channel/ProfileLists.h"
#include "core/SettingsTree.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/SingleWindow.h"
#include "ui/dialogs/frmCopyClanbans.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
const BanListTexts Texts{"frmEditClanbans",
                         "Quorvanel - Edit Clanbans",
                         7215,
                         3975,
                         {"Clan", "Added By", "Added Time"},
                         {" Clan Tag:", " Added By:", " Added Date/Time:"},
                         " Clan Tag:",
                         "txtTag",
                         "Add Clanban",
                         "Remove Clanban",
                         "cmdClearCB",
                         "Clear Clanbans",
                         "Copy Clanbans",
                         "Are you sure you want to delete all clanbans from this profile?",
                         "Delete Clanbans?",
                         ClanBansKey,
                         "clan ban"};
} // namespace

frmEditClanbans::frmEditClanbans(QWidget* parent) : BanListEditor(Texts, parent) {
    SetFixedDialogFrame(*this);
    lvClan = list;
    lvClan->setObjectName("lvClan");
    txtTag = entryBox;
    // The box takes five characters while CheckNew accepts at most four, so a fifth character is
    // not cut off; it reaches CheckNew and gets the length refusal.
    txtTag->setMaxLength(5);
    cmdClearCB = cmdClear;
    cmdHelp = MakeButton(this, "cmdHelp", "Help?");
    // Inserting at position 0 puts Help before the base's buttons in the row.
    buttonRow->insertWidget(0, cmdHelp);
}

QList<BanListRow> frmEditClanbans::Rows() const {
    QList<BanListRow> rows;
    for (const ClanBanEntry& entry : ClanBanList())
        rows.append({entry.Tag, entry.AddedBy, entry.AddedTime});
    return rows;
}

// The checks run in order: length, then listed, then storable. A one-character tag such as "A"
// gets the length refusal even when it is already listed.
std::optional<Refusal> frmEditClanbans::CheckNew(const QString& tag) const {
    if (tag.size() < 2 || tag.size() > 4)
        return Refusal{"Clan tag must be between 2 and 4 characters long.", "Tag Invalid Length!"};
    if (Listed(tag))
        return Refusal{"Clan tag already exists in list!", "Tag Exists!"};
    if (!IsStorableEntryName(tag))
        return Refusal{"Cannot add clan tag: a tag" + UnstorableNameReason(), "Tag Invalid!"};
    return std::nullopt;
}

ListEdit frmEditClanbans::AddEntry(const QString& tag) {
    // Each new ban records the bot console as its adder and the current date and time as text.
    return StoreClanBan({tag, BotConsoleName, CurrentDateTimeText()});
}

void frmEditClanbans::WriteList() {
    WriteClanValues();
}

ListEdit frmEditClanbans::RemoveEntry(const QString& tag) {
    return RemoveClanBan(tag);
}

void frmEditClanbans::ClearEntries() {
    ClearClanBans();
}

// The copy window goes under the editor's parent when there is one, or else under the editor
// itself. ShowSingleWindow looks for an open copy among that widget's children only.
void frmEditClanbans::cmdClone_Click() {
    ShowSingleWindow<frmCopyClanbans>(parentWidget() ? parentWidget() : this);
}
