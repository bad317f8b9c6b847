/*
 * Builds the moderation settings dialog: a bold blue list of twelve page names above twelve group
 * boxes that all sit at the same place, with only the chosen one shown and Save placed under it.
 * PageBuilder lays out each page, and each Box call records the check box under its setting switch
 * in boxes_. FillFromSettings, the "Check/Uncheck All" handler and the store steps all reach the
 * bound boxes through that one map. The constructor builds the pages, fills the list, shows the
 * first page and then the named one, and fills the controls from the settings. Save needs a loaded
 * profile and a capacity that fits 32 bits, then stores every setting inside one
 * StoreSettingsChange and closes with accept only when that succeeded.
 */
#include "ui/dialogs/frmEditModeration.h"

#include "core/Globals.h"
#include "core/ProfileRequired.h"
#include "core/SettingsChange.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/NumberText.h"
#include "ui/dialogs/ProfileListSteps.h"
#include "ui/dialogs/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>
#include <span>

namespace {

// One list entry: name is both the list text and the frame's caption, frame is the index into fr
// that holds the page, and heightTwips is the frame's height, which also sets the window's height
// while the page is shown.
struct Page {
    const char* name;
    int frame;
    int heightTwips;
};

// The list's items in its (alphabetical) order, with the frame that holds each page.
constexpr Page Pages[] = {
    {"Ban Rotation", 0, 1935},  {"Channel Lockdown", 10, 1455},  {"Clan Banning", 8, 1695},
    {"Clan Security", 2, 1575}, {"Client Banning", 1, 4335},     {"Flood Banning", 4, 3975},
    {"Idle Kicking", 5, 2895},  {"Massload Banning", 3, 1935},   {"Phrase Banning", 7, 1695},
    {"Ping Banning", 6, 3015},  {"Safelist Checking", 11, 1215}, {"Stats Banning", 9, 3735},
};
// The table must have one entry per element of fr; the frame numbers above run 0 to 11 once each,
// so BuildPages gives every element of fr a box before cboOption_Click hides them all.
static_assert(std::size(Pages) == frmEditModeration::PageCount);

// Layout measures in twips, turned into pixels by TwipRect. Save's left edge is 5775 - 120 - 1215
// = 4440 and its right edge 5655, which is where a frame starting at 120 with width 5535 ends, so
// Save lines up with the frame's right edge.
constexpr int InnerWidthTwips = 5775;
constexpr int MarginTwips = 120;
constexpr int ListTopTwips = 120;
constexpr int ListHeightTwips = 315;
constexpr int FrameTopTwips = 480;
constexpr int FrameWidthTwips = 5535;
constexpr int SaveWidthTwips = 1215;
constexpr int SaveHeightTwips = 375;
constexpr int SaveGapTwips = 80;

// Caption colour for "Check/Uncheck All", which has no setting behind it.
const QColor GreyText(128, 128, 128);

using Switch = clsSettings::Switch;

// A check box bound to a setting.
struct BoundBox {
    const char* name;
    const char* caption;
    // The setting the box is read from in FillFromSettings and written to in StoreEverySetting.
    Switch which;
};

// The clients' boxes, which "Check/Uncheck All" sets together.
constexpr BoundBox ClientBoxes[] = {
    {"chkClientSTAR", "StarCraft", Switch::ClientSTAR},
    {"chkClientSEXP", "StarCraft: BroodWar", Switch::ClientSEXP},
    {"chkClientD2DV", "Diablo II", Switch::ClientD2DV},
    {"chkClientD2XP", "Diablo II: Lord of Destruction", Switch::ClientD2XP},
    {"chkClientW2BN", "WarCraft II", Switch::ClientW2BN},
    {"chkClientWAR3", "WarCraft III", Switch::ClientWAR3},
    {"chkClientW3XP", "WarCraft III: Frozen Throne", Switch::ClientW3XP},
    {"chkClientSQ", "Squelched Icon", Switch::BanSquelched},
};

// Each of the four values is converted separately, so the pixel width does not depend on the left
// edge.
QRect TwipRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

} // namespace

// Lays out one page's controls from the top down: its description, a separator, then each
// control in turn.
class frmEditModeration::PageBuilder {
public:
    // The page's controls sit on a panel of the dialog's own colours, so that only the frame's
    // caption is blue.
    PageBuilder(frmEditModeration& dialog, QGroupBox* frame, const char* description)
        : dialog_(dialog), frame_(new QWidget(frame)), layout_(new QVBoxLayout(frame_)) {
        // The group box's own layout holds only the inner panel; every control goes into layout_
        // on that panel.
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(4, 0, 4, 2);
        frameLayout->addWidget(frame_);
        SetTextColour(frame_, dialog.palette().color(QPalette::WindowText));
        layout_->setContentsMargins(2, 0, 2, 0);
        layout_->setSpacing(1);
        // Every page starts with its description and a separator, before any control the caller
        // adds.
        Text(description);
        Separator();
    }
    // The trailing stretch keeps a page's controls packed at the top, so the builder must leave
    // scope only after its last control is added; each page in BuildPages has its own block for
    // this.
    ~PageBuilder() { layout_->addStretch(1); }

    QLabel* Text(const char* text) {
        QLabel* label = MakeText(frame_, text);
        layout_->addWidget(label);
        return label;
    }
    void Separator() { layout_->addWidget(MakeSeparator(frame_)); }
    // A box bound to a setting.
    QCheckBox* Box(const char* name, const char* caption, Switch which) {
        QCheckBox* box = Unbound(name, caption);
        // Keyed by switch, so a second Box for the same switch would replace the first in the map.
        dialog_.boxes_[which] = box;
        return box;
    }
    void Boxes(std::span<const BoundBox> boxes) {
        for (const BoundBox& box : boxes)
            Box(box.name, box.caption, box.which);
    }
    // Not recorded in boxes_, so the box is never filled from the settings and never stored.
    QCheckBox* Unbound(const char* name, const char* caption) {
        QCheckBox* box = MakeCheckBox(frame_, name, caption);
        layout_->addWidget(box);
        return box;
    }
    // Writes the three buttons into the caller's array. They share the panel as their parent, so
    // Qt's auto-exclusive radio buttons act as one group on each page.
    void Options(QRadioButton* (&options)[3], const char* const (&names)[3],
                 const char* const (&captions)[3]) {
        for (int i = 0; i < 3; ++i) {
            options[i] = MakeOption(frame_, names[i], captions[i]);
            layout_->addWidget(options[i]);
        }
    }
    // The trailing stretch keeps the widgets at the row's left.
    void Row(std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout;
        for (QWidget* widget : widgets)
            row->addWidget(widget);
        row->addStretch(1);
        layout_->addLayout(row);
    }
    // The panel, for use as the parent of widgets made outside the builder, such as the ban-limit
    // box.
    QWidget* Frame() const { return frame_; }

private:
    frmEditModeration& dialog_;
    QWidget* frame_;
    QVBoxLayout* layout_;
};

frmEditModeration::frmEditModeration(const QString& modMode, QWidget* parent) : QDialog(parent) {
    setObjectName("frmEditModeration");
    setWindowTitle("Quorvanel - Moderation Settings");
    SetFixedDialogFrame(*this);
    setModal(true);
    SetDialogFont(*this);

    cboOption = MakeChoiceList(this, "cboOption");
    QFont bold = font();
    bold.setBold(true);
    cboOption->setFont(bold);
    SetTextColour(cboOption, NoteBlue);
    cboOption->setGeometry(TwipRect(MarginTwips, ListTopTwips, FrameWidthTwips, ListHeightTwips));
    BuildPages();
    // Made after the pages, so that Tab goes from the list through the page shown to Save.
    cmdSave = MakeButton(this, "cmdSave", "Save");
    cmdSave->setToolTip("Save All Changes");

    for (const Page& page : Pages)
        cboOption->addItem(QLatin1String(page.name));
    // The items were added before this connection, so the list already stands at index 0. Setting
    // index 0 again emits no change; the direct call that follows shows the first page and sizes
    // the window.
    connect(cboOption, &QComboBox::currentIndexChanged, this, [this] { cboOption_Click(); });
    cboOption->setCurrentIndex(0);
    cboOption_Click();
    // The match is exact and case-sensitive: "flood banning" finds nothing, so the list stays on
    // "Ban Rotation". A match changes the index, and the signal then shows that page.
    const int named = cboOption->findText(modMode, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!modMode.isEmpty() && named >= 0)
        cboOption->setCurrentIndex(named);
    // Runs after BuildPages, whose Box calls filled boxes_.
    FillFromSettings();

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
}

void frmEditModeration::BuildPages() {
    for (const Page& page : Pages) {
        QGroupBox* frame = new QGroupBox(QLatin1String(page.name), this);
        // Named "fr" plus the frame number, and hidden until cboOption_Click shows it.
        frame->setObjectName(QStringLiteral("fr%1").arg(page.frame));
        frame->setToolTip(QLatin1String(page.name));
        SetTextColour(frame, NoteBlue);
        frame->setGeometry(TwipRect(MarginTwips, FrameTopTwips, FrameWidthTwips, page.heightTwips));
        frame->hide();
        // Stored by frame number, not list position: "Channel Lockdown", second in the list, goes
        // into fr[10].
        fr[page.frame] = frame;
    }
    {
        PageBuilder p(*this, fr[0],
                      "Ban rotation allows the bot to determine when the ban limit is reached, it "
                      "can then remove the first users that were banned from each bots ban queue "
                      "to make these bots able to be banned once more. This should be used in "
                      "unison with 'Don't Double-Ban'");
        p.Box("chkBanRotation", "Enabled", Switch::BanRotation);
        // Parented to the panel but placed by Row, between its two labels.
        txtBanLimit_ = MakeTextBox(p.Frame(), "txtBanLimit");
        txtBanLimit_->setToolTip("Enter a value");
        txtBanLimit_->setFixedWidth(TwipsToPixels(600));
        p.Row({new QLabel("The ban-limit capacity for each bot is ", p.Frame()), txtBanLimit_,
               new QLabel("users.", p.Frame())});
    }
    {
        PageBuilder p(*this, fr[1],
                      "Client Banning allows you to ban users depending on the client they are "
                      "logged into. This can be useful when being attacked by a massload or "
                      "flood, or simply when you only want a particular client in the channel.");
        QCheckBox* enable = p.Box("chkClientBans", "Enable Client Banning", Switch::ClientBanning);
        // Made directly rather than through Box, so it is not in boxes_ and is never stored.
        chkAllClients_ = MakeCheckBox(p.Frame(), "chkAllClients", "Check/Uncheck All");
        SetTextColour(chkAllClients_, GreyText);
        p.Row({enable, chkAllClients_});
        p.Boxes(ClientBoxes);
        // clicked fires only on a user click, not on setChecked, so FillFromSettings clearing this
        // box leaves the client boxes alone.
        connect(chkAllClients_, &QCheckBox::clicked, this, [this] { chkAllClients_Click(); });
    }
    {
        PageBuilder p(*this, fr[2],
                      "Clan security allows you to determine how secure you want the clan channel "
                      "to be in the face of potential attacks.");
        p.Unbound("chkClanSecurity", "Enable Clan Security"); // no setting lies behind it
        p.Box("chkClanOutsider", "Ban users from other clans (outsiders)", Switch::OutsiderClanBan);
    }
    {
        PageBuilder p(*this, fr[3],
                      "Massload banning allows you to enable some certain filters that are "
                      "usually only done by massloads or floods.");
        p.Box("chkMassloadBans", "Enable Massload Banning", Switch::MassloadBanning);
        p.Box("chkMassJoin", "Ban a group of users when they join together (>5 users)",
              Switch::MassloadJoins);
        p.Box("chkMassNum", "Ban users that appear with # or numbers in their account",
              Switch::MassloadNumbers);
    }
    {
        PageBuilder p(*this, fr[4],
                      "Flood banning determines whether a user is flooding based on their "
                      "activity in the channel. It does this by determining how long they have "
                      "been in the channel against the first time they talk or the time the "
                      "leave.");
        p.Box("chkFloodBanning", "Enable Flood Banning", Switch::FloodBanning);
        p.Text("The time check can be changed to be more aggressive by using one of these "
               "settings:");
        // Buttons 0, 1 and 2 stand for the values 0, 1 and 2 that FillFromSettings reads and
        // StoreEverySetting writes.
        p.Options(optFlood_, {"optFloodLow", "optFloodNorm", "optFloodHi"},
                  {"Low sensitivity (500ms)", "Normal sensitivity (1000ms)",
                   "High sensitivity (2500ms)"});
        p.Separator();
        p.Box("chkFloodSpam", "Enable Spam Banning", Switch::SpamFloodBanning);
        p.Text("Bans users determining on the frequency that they talk.");
    }
    {
        PageBuilder p(*this, fr[5],
                      "Idle kicking allows you to empty the channel of non-safelisted inactive "
                      "users, this can be handy when you have a channel that is full a lot.");
        p.Box("chkIdleKicking", "Enable Idle Kicking", Switch::IdleKicking);
        p.Text("The time settings can be modified to determine how long a user has to be "
               "inactive before they are kicked:");
        // Same mapping as the flood options: 15, 30 and 60 minutes are stored as 0, 1 and 2.
        p.Options(optIdle_, {"optIdle15", "optIdle30", "optIdle60"},
                  {"15 minutes", "30 minutes", "60 minutes"});
    }
    {
        PageBuilder p(*this, fr[6],
                      "Ping banning allows you to ban users depending on their ping at login, "
                      "this can be useful in massloads or floods that have high or spoofed "
                      "pings.");
        p.Box("chkPingBanning", "Enable Ping Banning", Switch::PingBanning);
        p.Box("chkPing0", "Ban users with a ping of 0ms", Switch::Ping0);
        p.Box("chkPing1", "Ban users with a ping of -1ms", Switch::Ping1);
        p.Box("chkPing300", "Ban users whose ping exceeds 300ms", Switch::Ping300);
        p.Box("chkPing500", "Ban users whose ping exceeds 500ms", Switch::Ping500);
        p.Box("chkPingPlug", "Ban users who are using a lag plug", Switch::PingUDP);
    }
    // The list editors open from the main window's menu; these buttons have no action.
    {
        PageBuilder p(*this, fr[7],
                      "Phrase banning allows you to ban users who say messages containing a "
                      "phrase that you have added.");
        p.Box("chkPhraseBans", "Enable Phrase Banning", Switch::PhraseBanning);
        p.Row({MakeButton(p.Frame(), "cmdEditPhrase", "Edit Phrasebans"),
               MakeButton(p.Frame(), "cmdCopyPhrase", "Copy Phrasebans")});
    }
    {
        PageBuilder p(*this, fr[8],
                      "Clan banning allows you to ban users who are members of a clan that you "
                      "have added to the clan ban list.");
        p.Box("chkClanBans", "Enable Clan Banning", Switch::ClanBanning);
        p.Row({MakeButton(p.Frame(), "cmdEditClan", "Edit Clanbans"),
               MakeButton(p.Frame(), "cmdCopyClan", "Copy Clanbans")});
    }
    {
        PageBuilder p(*this, fr[9],
                      "Stats banning allows you to ban users that have no stats or don't have the "
                      "required stats on their client, can be useful in attacks or recruiting.");
        p.Box("chkStatsBans", "Enable Stats Banning", Switch::StatsBanning);
        p.Box("chkStatsSTAR", "0 wins on StarCraft", Switch::StatsSTAR);
        p.Box("chkStatsSEXP", "0 wins on StarCraft: BroodWar", Switch::StatsSEXP);
        p.Box("chkStatsW2BN", "0 wins on WarCraft II", Switch::StatsW2BN);
        p.Box("chkStatsD2DV", "Open Character on Diablo II", Switch::StatsD2DV);
        p.Box("chkStatsD2XP", "Open Character on Diablo II: Lord of Destruction",
              Switch::StatsD2XP);
        p.Box("chkStatsWAR3", "Peons on WarCraft III", Switch::StatsWAR3);
        p.Box("chkStatsW3XP", "Peons on WarCraft III: Frozen Throne", Switch::StatsW3XP);
    }
    {
        PageBuilder p(*this, fr[10],
                      "Channel lockdown will ban all users that attempt to enter the channel.");
        p.Box("chkChannelLock", "Enable Channel Lockdown", Switch::LockDown);
        // Disabled and unbound, so it never changes and nothing is stored for it.
        p.Unbound("chkLockdownIgnore", "Ignore users as well")->setEnabled(false);
    }
    {
        PageBuilder p(*this, fr[11],
                      "Safelist checking will remove moderation actions for safelisted users "
                      "from the queue, it will also unban and unignore users who are "
                      "safelisted.");
        // Checking this box stores ByPassSafelist as on.
        p.Box("chkSafelist", "Disable Safelist Checking", Switch::ByPassSafelist);
    }
}

void frmEditModeration::FillFromSettings() {
    const clsSettings& settings = *Settings;
    // Covers every bound box across all twelve pages.
    for (const auto& [which, box] : boxes_)
        box->setChecked(settings.On(which));
    const qint64 capacity = settings.BanRotationCapacity();
    // A negative capacity is shown as its absolute value, so -40 shows as 40.
    txtBanLimit_->setText(QString::number(capacity < 0 ? -capacity : capacity));
    const auto choose = [](QRadioButton* const(&options)[3], qint32 value) {
        // 0 picks the first button and 2 the third; any other value, such as 1, 7 or -1, picks the
        // middle one.
        options[value == 0 ? 0 : value == 2 ? 2 : 1]->setChecked(true);
    };
    choose(optFlood_, settings.FloodSensitivity());
    choose(optIdle_, settings.IdleTimeMode());
    // Always starts unchecked, whatever the client boxes show.
    chkAllClients_->setChecked(false);
}

void frmEditModeration::cboOption_Click() {
    const QString chosen = cboOption->currentText();
    // Every page is hidden first. A text that matches no page leaves them all hidden, with Save
    // and the window size as they were.
    for (QGroupBox* frame : fr)
        frame->hide();
    for (const Page& page : Pages)
        if (chosen == QLatin1String(page.name))
            ShowPage(page.frame, page.heightTwips);
}

void frmEditModeration::ShowPage(int frame, int heightTwips) {
    fr[frame]->show();
    // For "Ban Rotation" (1935): bottom is 480 + 1935 = 2415, so Save spans 2495 to 2870, and the
    // client height is 2415 + 120 + 375 + 80 = 2990, leaving 120 below Save.
    const int bottom = FrameTopTwips + heightTwips;
    cmdSave->setGeometry(TwipRect(InnerWidthTwips - MarginTwips - SaveWidthTwips,
                                  bottom + SaveGapTwips, SaveWidthTwips, SaveHeightTwips));
    // heightTwips_ includes CaptionAndBordersTwips as the outer height, and setFixedSize takes it
    // back off to get the client area.
    heightTwips_ = bottom + MarginTwips + CaptionAndBordersTwips + SaveHeightTwips + SaveGapTwips;
    setFixedSize(TwipsToPixels(InnerWidthTwips),
                 TwipsToPixels(heightTwips_ - CaptionAndBordersTwips));
}

void frmEditModeration::chkAllClients_Click() {
    const bool on = chkAllClients_->isChecked();
    // Sets every ClientBoxes entry, the squelched icon included, to the new state of the
    // "Check/Uncheck All" box; all of them were registered by Boxes on fr[1], so at finds each
    // one.
    for (const BoundBox& client : ClientBoxes)
        boxes_.at(client.which)->setChecked(on);
}

std::optional<qint32> frmEditModeration::TypedCapacity() const {
    // Any whole number in qint32's range is accepted, negatives included. When WholeNumberWithin
    // gives nothing, the box is shown here and the caller stores nothing.
    const std::optional<qint32> capacity =
        WholeNumberWithin(txtBanLimit_->text(), std::numeric_limits<qint32>::min(),
                          std::numeric_limits<qint32>::max());
    if (!capacity)
        RefuseWithBox("The ban-limit capacity is beyond a 32-bit number, so it cannot be stored. "
                      "Nothing was saved.",
                      "Unable to Save!");
    return capacity;
}

void frmEditModeration::Store(Switch which) {
    // at throws for a switch that has no bound box; every switch that StoreEverySetting passes was
    // registered by a Box call.
    Settings->Set(which, boxes_.at(which)->isChecked());
}

// Every setting is stored, changed or not, in one store transaction. The sweeps and the idle
// pass that setters ask for run once everything is stored, so they see the values of this same
// Save, and not at all when it could not be stored: then the settings in memory go back to what
// the store still holds.
void frmEditModeration::cmdSave_Click() {
    // The profile is checked before the capacity, so without a profile only the profile refusal
    // appears.
    if (!ProfileLoaded()) {
        RefuseWithBox(NoProfileRefusal("Unable to save the moderation settings"),
                      "Unable to Save!");
        return;
    }
    const std::optional<qint32> capacity = TypedCapacity();
    if (!capacity)
        return;
    // On failure the box is shown and the dialog stays open with the operator's choices intact.
    if (!StoreSettingsChange([&] { StoreEverySetting(*capacity); })) {
        RefuseWithBox("Unable to save the moderation settings, the settings could not be "
                      "written. Nothing was saved.",
                      "Unable to Save!");
        return;
    }
    // Closes the modal dialog only after the store succeeded.
    accept();
}

// A product switch sweeps only while client banning is on, and client banning sweeps by the
// product switches: switched on, it is stored after them, so that it sweeps by this Save's;
// switched off, before them, so that none of them sweeps.
void frmEditModeration::StoreEverySetting(qint32 capacity) {
    clsSettings& settings = *Settings;
    const auto chosen = [](QRadioButton* const(&options)[3]) {
        return options[0]->isChecked() ? 0 : options[2]->isChecked() ? 2 : 1;
    };
    // Read once, before any store, so the order chosen below follows the box as the operator left
    // it.
    const bool clientBanning = boxes_.at(Switch::ClientBanning)->isChecked();
    Store(Switch::BanRotation);
    // Stored as typed, negative values included.
    settings.SetBanRotationCapacity(capacity);
    // Between them these lists store each of the 35 bound boxes once.
    for (Switch which :
         {Switch::ClanBanning, Switch::PhraseBanning, Switch::StatsBanning, Switch::StatsSTAR,
          Switch::StatsSEXP, Switch::StatsD2DV, Switch::StatsD2XP, Switch::StatsW2BN,
          Switch::StatsWAR3, Switch::StatsW3XP, Switch::LockDown, Switch::ByPassSafelist})
        Store(which);
    if (!clientBanning)
        Store(Switch::ClientBanning);
    for (Switch which :
         {Switch::ClientSTAR, Switch::ClientSEXP, Switch::ClientD2DV, Switch::ClientD2XP,
          Switch::ClientW2BN, Switch::ClientWAR3, Switch::ClientW3XP, Switch::BanSquelched})
        Store(which);
    if (clientBanning)
        Store(Switch::ClientBanning);
    Store(Switch::FloodBanning);
    // The reverse of the mapping in FillFromSettings: the first button gives 0, the third gives 2,
    // and anything else gives 1.
    settings.SetFloodSensitivity(chosen(optFlood_));
    settings.SetIdleTimeMode(chosen(optIdle_));
    for (Switch which : {Switch::IdleKicking, Switch::MassloadBanning, Switch::MassloadJoins,
                         Switch::MassloadNumbers, Switch::PingBanning, Switch::Ping0, Switch::Ping1,
                         Switch::Ping300, Switch::Ping500, Switch::PingUDP, Switch::OutsiderClanBan,
                         Switch::SpamFloodBanning})
        Store(which);
}
