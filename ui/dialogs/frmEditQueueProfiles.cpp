/*
 * Edits the queue profiles listed under QueuesKeyPrefix. Each profile has eight timing fields and
 * two switches; they are read whenever a profile is chosen and written together in one registry
 * batch on Save. Form_Load shows the profile in use and then fills the list. "Use Queue" stores
 * the shown name as the profile in use through StoreSettingsChange. New and Delete go through the
 * shared profile steps and then run Form_Load again. "Save & Close" closes only when the save
 * succeeded.
 */
#include "ui/dialogs/frmEditQueueProfiles.h"

#include "core/Globals.h"
#include "core/SettingsChange.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/NumberText.h"
#include "ui/dialogs/ProfileListSteps.h"
#include "ui/dialogs/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <limits>

namespace {

constexpr int InnerWidthTwips = 6375;
constexpr int InnerHeightTwips = 4455;

// The prompt, title and two refusals that AskNewProfileName shows when creating a queue profile.
const NewProfileTexts NewQueueProfile{
    QStringLiteral("Enter name for new queue profile"), QStringLiteral("New Queue Profile"),
    QStringLiteral("Unable to create a null queue profile."),
    QStringLiteral("Unable to add queue profile, it already exists.")};

// What a refusal calls each timing field, in the order of QueueTiming.
const char* const TimingNames[] = {
    "base delay after lines of at most 100 characters",
    "base delay after lines of 101 to 200 characters",
    "base delay after lines of over 200 characters",
    "character delay after lines of at most 100 characters",
    "character delay after lines of 101 to 200 characters",
    "character delay after lines of over 200 characters",
    "number of constant sends",
    "extra wait after constant sends",
};
static_assert(std::size(TimingNames) == QueueTimingCount);

// What the fields show for a missing value, in the order of QueueTiming. Two differ from what
// the queue itself uses then: the third base delay (2300 there) and "Do not double send" (off
// there), so a queue profile saved untouched stores the editor's values.
constexpr qint16 EditorTimingDefaults[] = {1600, 1800, 3200, 40, 40, 40, 16, 4000};
static_assert(std::size(EditorTimingDefaults) == QueueTimingCount);
constexpr bool EditorRemovesDuplicates = true;
constexpr bool EditorRemovesBanned = false;

// Bold blue column heading.
QLabel* Heading(QWidget* parent, const char* text) {
    auto* label = new QLabel(QLatin1String(text), parent);
    SetBold(label);
    SetTextColour(label, NoteBlue);
    return label;
}

} // namespace

frmEditQueueProfiles::frmEditQueueProfiles(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEditQueueProfiles");
    setWindowTitle("Quorvanel - Edit Queue Profiles");
    SetFixedDialogFrame(*this);
    setModal(true);
    SetDialogFont(*this);
    SetupControls();
    setFixedSize(TwipsToPixels(InnerWidthTwips), TwipsToPixels(InnerHeightTwips));
}

void frmEditQueueProfiles::SetupControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    const ProfileRow profileRow = AddProfileRow(this, outer, "Queue Profile:");
    cboProfiles = profileRow.cboProfiles;
    Command1 = profileRow.Command1;
    Command2 = profileRow.Command2;
    outer->addWidget(MakeSeparator(this));
    outer->addWidget(MakeText(this,
                              "Length of last message warrants a different base delay and per "
                              "character delay..."));

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    grid->addWidget(Heading(this, "Length:"), 0, 0);
    grid->addWidget(Heading(this, "Base delay:"), 0, 1);
    grid->addWidget(Heading(this, "Char delay:"), 0, 2);
    // Row i holds the base and character delays for one length band, named txtBase1 to txtBase3
    // and txtChar1 to txtChar3.
    QLineEdit** base[] = {&txtBase1, &txtBase2, &txtBase3};
    QLineEdit** chars[] = {&txtChar1, &txtChar2, &txtChar3};
    const char* const rows[] = {"<101", ">100", ">200"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QLatin1String(rows[i]), this), i + 1, 0);
        *base[i] = MakeTextBox(this, QStringLiteral("txtBase%1").arg(i + 1).toLatin1());
        *chars[i] = MakeTextBox(this, QStringLiteral("txtChar%1").arg(i + 1).toLatin1());
        grid->addWidget(*base[i], i + 1, 1);
        grid->addWidget(*chars[i], i + 1, 2);
    }
    outer->addLayout(grid);

    auto* sends = new QHBoxLayout;
    txtSends = MakeTextBox(this, "txtSends");
    txtSendsDelay = MakeTextBox(this, "txtSendsDelay");
    // Only the count gets a fixed width; the delay field takes the rest of the row.
    txtSends->setFixedWidth(TwipsToPixels(600));
    sends->addWidget(new QLabel("Every", this));
    sends->addWidget(txtSends);
    sends->addWidget(new QLabel("constant sends wait an extra", this));
    sends->addWidget(txtSendsDelay, 1);
    outer->addLayout(sends);

    // Check1 is read from and written to QueueValueRemoveBanned, and Check2
    // QueueValueRemoveDuplicates, everywhere below.
    Check1 =
        MakeCheckBox(this, "Check1", "Do not double ban (remove already banned users from queue)");
    Check2 = MakeCheckBox(this, "Check2", "Do not double send");
    outer->addWidget(Check1);
    outer->addWidget(Check2);
    outer->addStretch(1);
    outer->addWidget(MakeSeparator(this));

    auto* buttons = new QHBoxLayout;
    Command4 = MakeButton(this, "Command4", "Use Queue");
    Command3 = MakeButton(this, "Command3", "Save");
    cmdClose = MakeButton(this, "cmdClose", "Save && Close");
    for (QPushButton* button : {Command4, Command3, cmdClose})
        buttons->addWidget(button);
    outer->addLayout(buttons);

    connect(cboProfiles, &QComboBox::currentIndexChanged, this, [this] { cboProfiles_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Takes 0 to QueueTimingCount - 1, in the order of QueueTiming: the three base delays, the three
// character delays, the send count and the extra wait.
QLineEdit* frmEditQueueProfiles::TimingField(int timing) const {
    const std::array<QLineEdit*, QueueTimingCount> fields = {
        txtBase1, txtBase2, txtBase3, txtChar1, txtChar2, txtChar3, txtSends, txtSendsDelay};
    return fields[size_t(timing)];
}

void frmEditQueueProfiles::Form_Load() {
    // These values for the profile in use and the switches from the settings in memory stay on
    // screen only when no profile is listed; otherwise the profile shown below replaces them.
    const QString inUse = Config->QProfile();
    for (int i = 0; i < QueueTimingCount; ++i)
        TimingField(i)->setText(QString::number(ReadQueueTiming(inUse, QueueTiming(i))));
    Check1->setChecked(Settings->QRemBanned());
    Check2->setChecked(Settings->QRemDupe());

    const QStringList profiles = ListedProfiles(QueuesKeyPrefix);
    {
        // Blocked so that clearing and refilling the list do not run cboProfiles_Click partway; it
        // runs once below instead.
        const QSignalBlocker quiet(cboProfiles);
        cboProfiles->clear();
        cboProfiles->addItems(profiles);
    }
    if (profiles.isEmpty())
        return;
    // MatchFixedString is case-insensitive, so "fast" finds "Fast".
    const int named = cboProfiles->findText(inUse, Qt::MatchFixedString);
    // Index 0 is already current after the fill, so setting it would emit nothing. That case, and
    // a name not found (-1), call cboProfiles_Click directly, which shows the first profile.
    if (named > 0)
        cboProfiles->setCurrentIndex(named); // shows it
    else
        cboProfiles_Click();
}

// A missing value shows the editor's default; a timing outside 16 bits the nearest limit.
void frmEditQueueProfiles::cboProfiles_Click() {
    const QString profile = cboProfiles->currentText();
    for (int i = 0; i < QueueTimingCount; ++i)
        TimingField(i)->setText(QString::number(
            ReadQueueTiming(profile, QueueTiming(i), EditorTimingDefaults[size_t(i)])));
    Check2->setChecked(
        ReadQueueSwitch(profile, QueueValueRemoveDuplicates, EditorRemovesDuplicates));
    Check1->setChecked(ReadQueueSwitch(profile, QueueValueRemoveBanned, EditorRemovesBanned));
}

bool frmEditQueueProfiles::SaveShownProfile() {
    const QString profile = cboProfiles->currentText();
    // Empty when no profile is listed.
    if (profile.isEmpty()) {
        RefuseWithBox("Unable to save a null queue profile.", "Unable to Save!");
        return false;
    }
    std::array<qint16, QueueTimingCount> timings{};
    // All eight fields are checked before anything is written. For example, 40000 in the first
    // character delay names "character delay after lines of at most 100 characters" and stops the
    // save.
    for (int i = 0; i < QueueTimingCount; ++i) {
        const std::optional<qint32> value =
            WholeNumberWithin(TimingField(i)->text(), std::numeric_limits<qint16>::min(),
                              std::numeric_limits<qint16>::max());
        if (!value) {
            RefuseWithBox(QStringLiteral("The %1 must be a whole number from -32768 to 32767. "
                                         "Nothing was saved.")
                              .arg(QLatin1String(TimingNames[i])),
                          "Unable to Save!");
            return false;
        }
        // The value lies within qint16's range, so the narrowing keeps it unchanged.
        timings[size_t(i)] = qint16(*value);
    }
    const QString key = QueueProfileKey(profile);
    clsRegistryAccess::Batch batch(*RegistryAccess); // all ten values or none
    RegistryAccess->CreateKey(key);
    for (int i = 0; i < QueueTimingCount; ++i)
        RegistryAccess->WriteDWORD(key, QueueTimingName(QueueTiming(i)), timings[size_t(i)]);
    RegistryAccess->WriteDWORD(key, QueueValueRemoveDuplicates, Check2->isChecked() ? 1 : 0);
    RegistryAccess->WriteDWORD(key, QueueValueRemoveBanned, Check1->isChecked() ? 1 : 0);
    // When the commit fails, none of the ten values is written.
    if (!batch.Commit()) {
        RefuseWithBox("Unable to save this queue profile, the settings could not be written. "
                      "Nothing was saved.",
                      "Unable to Save!");
        return false;
    }
    return true;
}

void frmEditQueueProfiles::Command3_Click() {
    // Keeps the window open whether or not the save succeeds.
    SaveShownProfile();
}

void frmEditQueueProfiles::cmdClose_Click() {
    if (SaveShownProfile())
        accept();
}

void frmEditQueueProfiles::Command4_Click() {
    const QString profile = cboProfiles->currentText();
    // Stores the name without saving the fields first; with an empty list, DefaultProfileName is
    // stored.
    if (!StoreSettingsChange(
            [&] { Config->SetQProfile(profile.isEmpty() ? DefaultProfileName : profile); }))
        RefuseWithBox("Unable to use this queue profile, the choice could not be written. "
                      "Nothing was changed.",
                      "Unable to Save!");
}

void frmEditQueueProfiles::Command1_Click() {
    if (const std::optional<QString> name =
            AskNewProfileName(ListedProfiles(QueuesKeyPrefix), NewQueueProfile)) {
        RegistryAccess->CreateKey(QueueProfileKey(*name));
        // Form_Load shows the profile in use, so the new profile is shown only if it has the name
        // of the profile in use.
        Form_Load();
    }
}

void frmEditQueueProfiles::Command2_Click() {
    const QString profile = cboProfiles->currentText();
    const DeleteOutcome outcome = ConfirmAndDeleteProfile(
        profile, QueueProfileKey(profile), "Are you sure you want to delete this queue profile?");
    // Reloads when the profile is gone either way; any other outcome leaves the window as it was.
    if (outcome == DeleteOutcome::AlreadyDeleted || outcome == DeleteOutcome::Deleted)
        Form_Load();
}
