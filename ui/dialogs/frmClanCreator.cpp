/*
 * A two-step wizard for creating a clan. A tag check goes out through the requests interface, and
 * the replies come back through ShowAvailability and ShowInvitations. A successful check fills the
 * candidate list and opens step 2. SetHeightTwips hides the step 2 panel unless it is given the
 * step 2 height, so Step1 and Step2 are the only switches between the steps. The checked tag waits
 * in the static AvailabilityTag until the invitations go out.
 */
#include "ui/dialogs/frmClanCreator.h"

#include "connection/ClanEvents.h"
#include "core/Version.h"
#include "platform/Prompts.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/DialogRequests.h"
#include "ui/dialogs/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The inner width is WidthTwips less the side borders: 6735 - 120 = 6615 twips, which
// TwipsToPixels rounds as (6615 + 7) / 15 = 441 pixels.
constexpr int WidthTwips = 6735;
constexpr int SideBordersTwips = 120;
// These are outer heights; SetHeightTwips subtracts the caption and borders. Step 1 gives (2505 -
// 455 + 7) / 15 = 137 pixels, and step 2 gives (6720 - 455 + 7) / 15 = 418 pixels.
constexpr int Step1HeightTwips = 2505;
constexpr int Step2HeightTwips = 6720;
// Caps the tag box, so no more than four characters can be typed or sent.
constexpr int TagLength = 4;

const QColor Succeeded(0, 255, 0);
const QColor Failed(255, 0, 0);
const QColor Working(0, 0, 0);

QLabel* StepHeading(QWidget* parent, const char* text) {
    QLabel* label = MakeNote(parent, text);
    SetBold(label);
    return label;
}

// A result label starts out red, so text set on it without a colour reads as a failure.
QLabel* ResultLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    SetTextColour(label, Failed);
    return label;
}

// Sets the text before the colour. Each call replaces the label's colour, whatever it held before.
void ShowResult(QLabel* label, const QString& text, const QColor& colour) {
    label->setText(text);
    SetTextColour(label, colour);
}

} // namespace

frmClanCreator::frmClanCreator(IClanWindowRequests& requests, QWidget* parent)
    : QDialog(parent), requests_(requests) {
    setObjectName("frmClanCreator");
    setWindowTitle("Clan Creator");
    SetFixedDialogFrame(*this);
    SetDialogFont(*this);
    SetupControls();
}

void frmClanCreator::SetupControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    outer->setSpacing(4);
    outer->addWidget(MakeText(this, "This wizard will help you create a WarCraft III clan in just "
                                    "a few simple steps:"));
    outer->addWidget(StepHeading(this, "Step1:"));
    outer->addWidget(MakeText(this, "Enter the clan channel you want to create then click 'Check "
                                    "Availability."));
    auto* tagRow = new QHBoxLayout;
    tagRow->addWidget(new QLabel("Clan", this));
    Text1 = MakeTextBox(this, "Text1");
    Text1->setMaxLength(TagLength);
    Text1->setFixedWidth(TwipsToPixels(900));
    tagRow->addWidget(Text1);
    Command1 = MakeButton(this, "Command1", "Check Availability");
    tagRow->addWidget(Command1);
    tagRow->addStretch(1);
    outer->addLayout(tagRow);
    Step1Result = ResultLabel(this, "Step1Result");
    outer->addWidget(Step1Result);

    // Holds every control of step 2, so one setVisible call shows or hides the whole step.
    step2_ = new QWidget(this);
    auto* second = new QVBoxLayout(step2_);
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(4);
    second->addWidget(MakeSeparator(step2_));
    second->addWidget(StepHeading(step2_, "Step2:"));
    second->addWidget(MakeText(step2_, "Enter a name for your clan (e.g. Clan Example)."));
    Text2 = MakeTextBox(step2_, "Text2");
    second->addWidget(Text2);
    second->addWidget(
        MakeText(step2_, "Select candidates from the list of potential members below:"));
    lvPotential = new QListWidget(step2_);
    lvPotential->setObjectName("lvPotential");
    second->addWidget(lvPotential, 1);
    Step2Result = ResultLabel(step2_, "Step2Result");
    Step2List = ResultLabel(step2_, "Step2List");
    second->addWidget(Step2Result);
    second->addWidget(Step2List);
    Command2 = MakeButton(step2_, "Command2", "Invite Candidates");
    second->addWidget(Command2, 0, Qt::AlignRight);
    outer->addWidget(step2_, 1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmClanCreator::SetHeightTwips(int twips) {
    // The panel shows only at exactly the step 2 height; any other value leaves step 1 alone on
    // screen.
    step2_->setVisible(twips == Step2HeightTwips);
    setFixedSize(TwipsToPixels(WidthTwips - SideBordersTwips),
                 TwipsToPixels(twips - CaptionAndBordersTwips));
}

// Clears candidates left over from an earlier check, so the list starts empty until a reply
// refills it.
void frmClanCreator::Form_Load() {
    lvPotential->clear();
    Step1();
}

void frmClanCreator::Step1() {
    SetHeightTwips(Step1HeightTwips);
}

void frmClanCreator::Step2() {
    SetHeightTwips(Step2HeightTwips);
}

// Reads the panel's own hidden flag, not isVisible, so the answer holds even while the dialog
// itself is not shown.
bool frmClanCreator::ShowsStep2() const {
    return !step2_->isHidden();
}

// A tag of zero or one character sends nothing and leaves the last result as it is. A longer one
// is stored in AvailabilityTag before the request, so the invitations later go out under the last
// tag sent, whatever its reply was. Step1 runs either way, which shrinks the window back to step 1
// even after a successful check.
void frmClanCreator::Command1_Click() {
    if (Text1->text().size() > 1) {
        AvailabilityTag = Text1->text();
        ShowResult(Step1Result, "Checking availability..", Working);
        requests_.CheckAvailability(AvailabilityTag);
    }
    Step1();
}

// Collects the names in list order. Items that are unchecked or partly checked are left out.
QStringList frmClanCreator::TickedCandidates() const {
    QStringList ticked;
    for (int i = 0; i < lvPotential->count(); ++i)
        if (lvPotential->item(i)->checkState() == Qt::Checked)
            ticked << lvPotential->item(i)->text();
    return ticked;
}

// With fewer than FewestCandidates ticked (for example eight), a box refuses and nothing is sent.
// The clan name in Text2 goes out unchecked, empty or not.
void frmClanCreator::Command2_Click() {
    const QStringList ticked = TickedCandidates();
    if (ticked.size() < FewestCandidates) {
        Prompts().MessageBox("You must check ATLEAST 9 candidates to invite to the clan!",
                             PromptButtons::Ok, PromptIcon::Exclamation, ProgramTitle);
        return;
    }
    requests_.InviteCandidates(Text2->text(), AvailabilityTag, ticked);
    ShowResult(Step2Result, "Inviting candidates..", Working);
}

// On failure the reason shows in red and the window returns to step 1, and the old candidate list
// stays. On success the list is replaced by the reply's names, each checkable and unticked, and
// step 2 opens.
void frmClanCreator::ShowAvailability(const ClanCreatorReply& reply) {
    if (!reply.succeeded) {
        ShowResult(Step1Result, reply.text, Failed);
        Step1();
        return;
    }
    ShowResult(Step1Result, reply.text, Succeeded);
    lvPotential->clear();
    for (const QString& name : reply.names) {
        auto* item = new QListWidgetItem(name, lvPotential);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    Step2();
}

void frmClanCreator::ShowInvitations(const ClanCreatorReply& reply) {
    ShowResult(Step2Result, reply.text, reply.succeeded ? Succeeded : Failed);
    // value(0) gives an empty string when the reply names nobody, so an old name is cleared rather
    // than left standing.
    Step2List->setText(reply.names.value(0));
}
