/*
 * Builds one copy window from a ListCopyKind description: a source list and a destination list of
 * profiles, with Copy and Close buttons. Form_Load fills both lists from the store, each item
 * carrying the entry count of that profile's list. Copy reads the profile names back out of the
 * chosen items, lets MayCopy refuse, then runs the deletion of the destination's entries and the
 * writing of the source's as one StoreAsOne step, with key creation switched on only for that
 * span. Whatever the outcome, the kind's reload runs and both lists are refilled.
 */
#include "ui/dialogs/ListCopyWindow.h"

#include "channel/ProfileLists.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/Version.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/ProfileListSteps.h"
#include "ui/dialogs/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The client area in twips, turned into pixels by TwipsToPixels when the size is fixed.
constexpr int InnerWidthTwips = 4695;
constexpr int InnerHeightTwips = 1455;

// The profile an item names: its text up to its last " (".
QString ProfileOfItem(const QString& item) {
    // The last " (" is used, so a name holding " (" keeps it: "My (old) (3)" gives "My (old)".
    const qsizetype open = item.lastIndexOf(" (");
    return open < 0 ? item : item.left(open);
}

QLabel* Heading(QWidget* parent, const char* text) {
    auto* label = new QLabel(QLatin1String(text), parent);
    SetBold(label);
    SetTextColour(label, QColor(0, 0, 255));
    return label;
}

// Key deletion takes a path below the current user's hive.
QString BelowCurrentUser(const QString& path) {
    // Drops as many leading characters as "HKCU\" has, so the path must begin with it.
    return path.mid(QStringLiteral("HKCU\\").size());
}

} // namespace

ListCopyWindow::ListCopyWindow(ListCopyKind kind, QWidget* parent)
    : QDialog(parent), kind_(std::move(kind)) {
    setObjectName(QLatin1String(kind_.objectName));
    setWindowTitle(QLatin1String(kind_.caption));
    SetFixedDialogFrame(*this);
    SetDialogFont(*this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* grid = new QGridLayout;
    grid->addWidget(Heading(this, "Source:"), 0, 0);
    grid->addWidget(Heading(this, "Destination:"), 0, 1);
    Combo1 = MakeChoiceList(this, "Combo1");
    Combo2 = MakeChoiceList(this, "Combo2");
    grid->addWidget(Combo1, 1, 0);
    grid->addWidget(Combo2, 1, 1);
    outer->addLayout(grid);
    outer->addWidget(MakeSeparator(this));
    auto* buttons = new QHBoxLayout;
    cmdCloneReset = MakeButton(this, "cmdCloneReset", "Copy");
    cmdClose = MakeButton(this, "cmdClose", "Close");
    buttons->addStretch(1);
    buttons->addWidget(cmdCloneReset);
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);
    setFixedSize(TwipsToPixels(InnerWidthTwips), TwipsToPixels(InnerHeightTwips));

    connect(cmdCloneReset, &QPushButton::clicked, this, [this] { cmdCloneReset_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

QString ListCopyWindow::ListKeyOf(const QString& profile) const {
    return ProfileSubkey(profile, kind_.listKey);
}

void ListCopyWindow::Form_Load() {
    Combo1->clear();
    Combo2->clear();
    for (const QString& profile : ListedProfiles(ProfilesKeyPrefix)) {
        // A negative count shows as 0.
        const int count = qMax(0, RegistryAccess->CountSubkeys(ListKeyOf(profile)));
        const QString item = profile + " (" + QString::number(count) + ")";
        Combo1->addItem(item);
        Combo2->addItem(item);
    }
    // A list with items shows its first.
}

// Every refusal comes before the first deletion, so a refused copy leaves the destination as
// it was.
bool ListCopyWindow::MayCopy(const QString& source, const QString& destination) {
    // Compared exactly, so names that differ only in letter case are not refused here.
    if (source == destination) {
        Prompts().MessageBox(kind_.sameProfileRefusal, PromptButtons::Ok, PromptIcon::Exclamation,
                             "Cannot Copy");
        return false;
    }
    if (!RegistryAccess->KeyExists(ListKeyOf(source))) {
        // The missing source key is created when the kind asks for it, yet the copy is still
        // refused.
        if (kind_.createsMissingSource)
            RegistryAccess->CreateKey(ListKeyOf(source));
        Prompts().MessageBox(kind_.emptySourceRefusal, PromptButtons::Ok, PromptIcon::Exclamation,
                             ProgramTitle);
        return false;
    }
    return true;
}

void ListCopyWindow::DeleteEntries(const QString& profile) {
    QStringList entries;
    // A negative result is taken as a missing list: there is nothing to delete, and the key is
    // made only if the kind asks.
    if (RegistryAccess->EnumKeys(ListKeyOf(profile), entries) < 0) {
        if (kind_.createsMissingDestination)
            RegistryAccess->CreateKey(ListKeyOf(profile));
        return;
    }
    RegistryAccess->DeleteSubkeys(BelowCurrentUser(ListKeyOf(profile)), entries);
}

// The source is read once the destination's entries are gone: names that differ only in
// letter case name the same profile.
void ListCopyWindow::CopyEntries(const QString& source, const QString& destination) {
    QList<clsRegistryAccess::SubkeyTexts> entries;
    RegistryAccess->EnumSubkeyTexts(ListKeyOf(source), entries);
    QList<clsRegistryAccess::SubkeyWrite> copies;
    copies.reserve(entries.size());
    for (const clsRegistryAccess::SubkeyTexts& entry : entries) {
        clsRegistryAccess::SubkeyWrite& copy = copies.emplace_back();
        copy.name = entry.name;
        // When set, each copy also carries its own entry name under that value.
        if (!kind_.keyNameValue.isEmpty())
            copy.texts.append({kind_.keyNameValue, entry.name});
        for (const QString& value : kind_.copiedValues)
            copy.texts.append({value, entry.Text(value)});
    }
    RegistryAccess->WriteSubkeyTexts(ListKeyOf(destination), copies);
}

void ListCopyWindow::cmdCloneReset_Click() {
    // When either list has no item, as with no profiles stored, nothing happens and nothing is
    // reloaded.
    if (Combo1->currentIndex() < 0 || Combo2->currentIndex() < 0)
        return;
    const QString source = ProfileOfItem(Combo1->currentText());
    const QString destination = ProfileOfItem(Combo2->currentText());
    if (MayCopy(source, destination)) {
        // The caller's create setting is kept and put back afterwards, so only the copy's writes
        // create missing keys.
        const bool createdKeys = RegistryAccess->CreateKeyIfDoesntExists();
        RegistryAccess->SetCreateKeyIfDoesntExists(true);
        // copied is false when StoreAsOne reports that the two steps could not be stored; a box
        // then names what was not copied.
        const bool copied = StoreAsOne([&] {
            DeleteEntries(destination);
            CopyEntries(source, destination);
        });
        RegistryAccess->SetCreateKeyIfDoesntExists(createdKeys);
        if (!copied)
            RefuseAsNotSaved(kind_.notCopied);
    }
    // Also after a refusal: the loaded profile's list is what the store holds.
    kind_.reload();
    // Refilling updates the counts after a copy and puts both lists back on their first items.
    Form_Load();
}

void ListCopyWindow::cmdClose_Click() {
    close();
}
