/*
 * Supplies the phrase-ban details to the shared BanListEditor: the window texts and captions, the
 * rows read from PhraseList, the checks on a new phrase, and the add, remove, write and clear
 * steps, each passed to a phrase-ban function. The constructor gives the base editor's list, entry
 * box and clear button this window's own names.
 */
#include "ui/dialogs/frmEditPhrasebans.h"

#include "channel/BanLists.h"
#include "channel/ListPersistence.h"
#include "channel/ProfileLists.h"
#include "core/SettingsTree.h"
#include "core/Version.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/SingleWindow.h"
#include "ui/dialogs/frmCopyPhrasebans.h"

#include <QTreeWidget>

namespace {
const BanListTexts Texts{"frmEditPhrasebans",
                         "Quorvanel - Edit Phrasebans",
                         8175,
                         4935,
                         {"Phrase", "Added By", "Added Time"},
                         {" Phrase:", "  Added By:", "  Added Date/Time:"},
                         " Phrase:",
                         "txtPhrase",
                         "Add Phrase",
                         "Remove Phrase",
                         "cmdClearPB",
                         "Clear Phrasebans",
                         "Copy Phrasebans",
                         "Are you sure you want to delete all phrases from this profile?",
                         "Delete Phrasebans?",
                         PhrasebansKey,
                         "phrase ban"};
} // namespace

frmEditPhrasebans::frmEditPhrasebans(QWidget* parent) : BanListEditor(Texts, parent) {
    SetFixedDialogFrame(*this, MinimizeBox::With);
    lvPhrases = list;
    lvPhrases->setObjectName("lvPhrases");
    txtPhrase = entryBox;
    cmdClearPB = cmdClear;
}

QList<BanListRow> frmEditPhrasebans::Rows() const {
    QList<BanListRow> rows;
    for (const PhraseBanEntry& entry : PhraseList())
        rows.append({entry.Phrase, entry.AddedBy, entry.AddedTime});
    return rows;
}

// Checks run in this order and the first that applies is reported, so "spam", which is not yet
// listed, is refused for lacking an asterisk.
std::optional<Refusal> frmEditPhrasebans::CheckNew(const QString& phrase) const {
    if (phrase.isEmpty())
        return Refusal{"Cannot add null phraseban.", "Cannot Add Phraseban"};
    if (Listed(phrase))
        return Refusal{"Cannot add phrase it already exists.", ProgramTitle};
    if (!phrase.contains('*'))
        return Refusal{"Cannot add phrase it must contain an asterisk (*) wildcard.", ProgramTitle,
                       false};
    if (!IsStorableEntryName(phrase))
        return Refusal{"Cannot add phrase: a phrase" + UnstorableNameReason(),
                       "Cannot Add Phraseban"};
    return std::nullopt;
}

ListEdit frmEditPhrasebans::AddEntry(const QString& phrase) {
    // The adder and the time are left empty in the entry handed to StorePhraseBan.
    return StorePhraseBan({phrase, {}, {}});
}

void frmEditPhrasebans::WriteList() {
    WritePhraseValues();
}

ListEdit frmEditPhrasebans::RemoveEntry(const QString& phrase) {
    return RemovePhraseBan(phrase);
}

void frmEditPhrasebans::ClearEntries() {
    ClearPhraseBans();
}

void frmEditPhrasebans::cmdClone_Click() {
    // The copy window takes this editor's parent when it has one, and this editor otherwise.
    ShowSingleWindow<frmCopyPhrasebans>(parentWidget() ? parentWidget() : this);
}
