/*
 * Edits the configuration profiles listed under the profiles key. The combo box lists the
 * profiles, choosing one reads its configuration subkey into the fields, and Save checks, protects
 * and writes every value in one batch. Form_Load picks the window height: the empty height shows
 * only the profile row, the filled height shows the fields too. Each secret field remembers the
 * text it was filled with, so a Save writes only secrets that changed or that are still stored as
 * plain text. Creating, deleting and renaming a profile use the shared profile steps and keep the
 * loaded settings and the root profile value in step.
 */
#include "ui/dialogs/frmEditConfig.h"

#include "channel/ProfileLoading.h"
#include "core/Globals.h"
#include "core/ProfileRequired.h"
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"
#include "ui/dialogs/DialogLook.h"
#include "ui/dialogs/NumberText.h"
#include "ui/dialogs/ProfileListSteps.h"
#include "ui/dialogs/ProfileSecrets.h"
#include "ui/dialogs/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <array>
#include <limits>

namespace {

// Built once at static initialisation and appended to each of the three null-profile refusals
// below.
const QString NullProfileHint = LoadProfileHint();
const QString NullSave = QStringLiteral("Unable to save a null profile.") + NullProfileHint;
const QString NullLoad = QStringLiteral("Unable to load a null profile.") + NullProfileHint;
const QString NullCreate = QStringLiteral("Unable to create a null profile.") + NullProfileHint;
const QString SaveTitle = QStringLiteral("Unable to Save!");
const QString LoadTitle = QStringLiteral("Unable to Load!");
const QString RenameTitle = QStringLiteral("Unable to Rename!");
const QString ExistsRefusal = QStringLiteral("Unable to add profile, it already exists.");
const QString NotStored = QStringLiteral(
    "Unable to save this profile, the settings could not be written. Nothing was saved.");

// Texts for Command1's question. Renaming never asks for a name, it only checks the typed one, so
// NewName leaves the prompt and the title empty.
const NewProfileTexts NewProfile{QStringLiteral("Enter name for new configuration profile"),
                                 QStringLiteral("New Configuration Profile"), NullCreate,
                                 ExistsRefusal};
const NewProfileTexts NewName{QString(), QString(),
                              QStringLiteral("Unable to rename a profile to an empty name."),
                              ExistsRefusal};

// These are outer heights. Filled gives (9135 - 455 + 7) / 15 = 579 pixels and empty gives (1410 -
// 455 + 7) / 15 = 64 pixels; the width of 6600 twips converts whole to 440 pixels.
constexpr int FilledHeightTwips = 9135;
constexpr int EmptyHeightTwips = 1410;
constexpr int WidthTwips = 6600;

struct Product {
    const char* name;
    const char* code;
};

// In the order of the product list; a position is what IndexToClient and ClientToIndex map.
constexpr Product Products[] = {
    {"Diablo II", "D2DV"},
    {"Diablo II: Lord of Destruction", "D2XP"},
    {"StarCraft", "STAR"},
    {"StarCraft: BroodWar", "SEXP"},
    {"WarCraft II", "W2BN"},
    {"WarCraft III", "WAR3"},
    {"WarCraft III: Frozen Throne", "W3XP"},
};

// A position of this list is the ping mode the loaded profile spoofs.
const char* const PingItems[] = {"Normal", "0ms", "-1ms"};

// The values shown when a profile stores no verbyte or no proxy port.
constexpr qint32 DefaultVerbyte = 0xCF;
constexpr qint32 DefaultProxyPort = 1080;

// The configuration subkey of the profile. Every value of the editor is read from and written to
// this path.
QString ConfigurationPath(const QString& profile) {
    return ProfileSubkey(profile, ConfigurationKey);
}

QString ReadText(const QString& path, const QString& valueName) {
    return RegistryAccess->ReadString(path, valueName, QString());
}

// A missing value reads as 0, which is off; any value other than zero counts as on.
bool ReadFlag(const QString& path, const QString& valueName) {
    return RegistryAccess->ReadDWORD(path, valueName, 0) != 0;
}

qint32 Flag(bool on) {
    return on ? 1 : 0;
}

struct LabelledText {
    const char* label;
    const QString* text;
};

// The only bounds are those of qint32, so 0 and negative numbers pass. Only text that is no whole
// number, or one outside that range, fails.
std::optional<qint32> ProxyPortNumber(const QString& text) {
    return WholeNumberWithin(text, std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max());
}

// The refusal of a value the store cannot hold, naming its field.
QString Unstorable(const char* label, const QString& why) {
    // For example, Unstorable("Verbyte:", "needs more than 8 hexadecimal digits") gives: The value
    // of "Verbyte:" needs more than 8 hexadecimal digits, so it cannot be stored. Nothing was
    // saved.
    return QStringLiteral("The value of \"%1\" %2, so it cannot be stored. Nothing was saved.")
        .arg(QLatin1String(label), why);
}

} // namespace

// The window starts at the empty height; Form_Load later sets the height from whether any profile
// is listed.
frmEditConfig::frmEditConfig(IProfileWindow& window, QWidget* parent)
    : QDialog(parent), window_(window) {
    setObjectName("frmEditConfig");
    setWindowTitle("Quorvanel - Edit Configuration");
    SetFixedDialogFrame(*this, MinimizeBox::With);
    SetDialogFont(*this);
    SetupControls();
    SetHeightTwips(EmptyHeightTwips);
}

// Index 0, and any index out of range (such as -1 when nothing is selected), gives the first
// product's code. For example, 5 gives "WAR3".
QString frmEditConfig::IndexToClient(qint16 Index) {
    if (Index < 1 || Index >= qint16(std::size(Products)))
        return QLatin1String(Products[0].code);
    return QLatin1String(Products[Index].code);
}

// An unknown or empty code maps to 0, so a profile that stores no product shows the first product.
int frmEditConfig::ClientToIndex(const QString& code) {
    for (int i = 0; i < int(std::size(Products)); ++i)
        if (code == QLatin1String(Products[i].code))
            return i;
    return 0;
}

void frmEditConfig::SetupControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    const ProfileRow profileRow = AddProfileRow(this, outer, "Configuration Profile:");
    cboProfiles = profileRow.cboProfiles;
    Command1 = profileRow.Command1;
    Command2 = profileRow.Command2;
    outer->addWidget(MakeNote(this, "Configuration profiles allow you to manage many configuration "
                                    "settings to allow the bot to be able to load several "
                                    "different profiles by loading new exe's."));

    fields_ = new QWidget(this);
    auto* fieldsLayout = new QVBoxLayout(fields_);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->setSpacing(3);
    fieldsLayout->addWidget(MakeSeparator(fields_));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    int row = 0;
    // Each call fills the next grid row. A null tip leaves the control without a tooltip.
    const auto addRow = [&](const char* label, QWidget* control, const char* tip) {
        grid->addWidget(new QLabel(QLatin1String(label), fields_), row, 0);
        grid->addWidget(control, row++, 1);
        if (tip)
            control->setToolTip(QLatin1String(tip));
    };
    const auto text = [&](const char* name) { return MakeTextBox(fields_, name); };
    // Appends to secrets_ in call order: password, new password, CD key, expansion CD key. This is
    // the order of SecretsOf, which FieldValues and cmdSave_Click rely on when they pair the two
    // lists by index.
    const auto secret = [&](const char* name, const QString& valueName) {
        QLineEdit* box = MakeTextBox(fields_, name);
        box->setEchoMode(QLineEdit::Password);
        secrets_.append({box, valueName, QString()});
        return box;
    };
    addRow("Profile Name:", txtProfile = text("txtProfile"), "Name of the Configuration Profile");
    addRow("Username:", txtUsername = text("txtUsername"),
           "The account you want to log onto Battle.Net with");
    addRow("Password:", txtPassword = secret("txtPassword", SecretValuePassword),
           "The password to the account");
    addRow("New Password:", txtNewPassword = secret("txtNewPassword", SecretValueNewPassword),
           "If this is filled out it will change your password to this account.");
    chkResetPassword = MakeCheckBox(fields_, "chkResetPassword", "-- Requires E-mail field");
    addRow("Reset Password:", chkResetPassword, "If you check this it will reset your password");
    addRow("E-mail:", txtEmail = text("txtEmail"),
           "This will bind your account to this e-mail address during registration");
    addRow("New E-mail:", txtNewEmail = text("txtNewEmail"), "Change the binded email to this one");
    addRow("Server:", txtServer = text("txtServer"), "Battle.Net server to connect to");
    addRow("BNLS Server:", txtBNLS = text("txtBNLS"), "BNLS server to connect to");
    cboProduct = MakeChoiceList(fields_, "cboProduct");
    addRow("Product:", cboProduct, "Product to use for login");
    addRow("Verbyte:", txtVerbyte = text("txtVerbyte"), "Version byte of the current Product");
    addRow("Hash Path:", txtHashPath = text("txtHashPath"),
           "Hash path for Diablo II and WarCraft III only");
    addRow("Cdkey:", txtCdkey = secret("txtCdkey", SecretValueCdkey),
           "Cdkey to connect the product with");
    addRow("Expansion Cdkey:",
           txtExpansionCdkey = secret("txtExpansionCdkey", SecretValueExpansionCdkey),
           "Only required if you are using D2XP or W3XP");
    addRow("Channel:", txtChannel = text("txtChannel"), "Channel to join apon logon");
    addRow("Trigger:", txtTrigger = text("txtTrigger"),
           "The trigger determines if the message is a command or just a message");
    auto* pingRow = new QWidget(fields_);
    auto* pingLayout = new QHBoxLayout(pingRow);
    pingLayout->setContentsMargins(0, 0, 0, 0);
    cboPing = MakeChoiceList(pingRow, "cboPing");
    cboPing->setToolTip("Spoof ping to one of these pings.");
    chkLagPlug = MakeCheckBox(pingRow, "chkLagPlug", "Use lag plug");
    pingLayout->addWidget(cboPing, 1);
    pingLayout->addWidget(chkLagPlug, 1);
    addRow("Ping:", pingRow, nullptr);
    fieldsLayout->addLayout(grid);

    fieldsLayout->addWidget(MakeSeparator(fields_));
    Check1 = MakeCheckBox(fields_, "Check1", "Use a proxy to connect to Battle.Net");
    fieldsLayout->addWidget(Check1);
    auto* proxyRow = new QHBoxLayout;
    proxyRow->addWidget(new QLabel("Proxy:", fields_));
    txtProxy = text("txtProxy");
    txtProxy->setToolTip("Proxy server to use when logging onto Battle.Net");
    proxyRow->addWidget(txtProxy, 3);
    proxyRow->addWidget(new QLabel(":", fields_));
    txtProxyPort = text("txtProxyPort");
    txtProxyPort->setMaxLength(6);
    txtProxyPort->setToolTip("Port for proxy");
    proxyRow->addWidget(txtProxyPort, 1);
    fieldsLayout->addLayout(proxyRow);

    fieldsLayout->addWidget(MakeSeparator(fields_));
    auto* buttons = new QHBoxLayout;
    cmdSave = MakeButton(fields_, "cmdSave", "Save Profile");
    Command3 = MakeButton(fields_, "Command3", "Load Profile");
    cmdClose = MakeButton(fields_, "cmdClose", "Close");
    for (QPushButton* button : {cmdSave, Command3, cmdClose})
        buttons->addWidget(button);
    fieldsLayout->addLayout(buttons);
    outer->addWidget(fields_);
    outer->addStretch(1);

    // Form_Load refills the combo with signals blocked, so this slot runs only when the operator
    // changes the choice or ChooseProfile moves it.
    connect(cboProfiles, &QComboBox::currentIndexChanged, this, [this] { cboProfiles_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The filter catches the name box losing focus, which is when a rename is offered.
    txtProfile->installEventFilter(this);
}

bool frmEditConfig::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window takes the focus too; that asks nothing.
    if (watched == txtProfile && event->type() == QEvent::FocusOut && isVisible())
        txtProfile_LostFocus();
    // Passes the event on to the base filter, so focus changes proceed as usual.
    return QDialog::eventFilter(watched, event);
}

void frmEditConfig::SetHeightTwips(int twips) {
    heightTwips_ = twips;
    // The fields show only at exactly the filled height.
    fields_->setVisible(twips == FilledHeightTwips);
    setFixedSize(TwipsToPixels(WidthTwips), TwipsToPixels(twips - CaptionAndBordersTwips));
}

QString frmEditConfig::ChosenProfile() const {
    return cboProfiles->currentText();
}

// Refills the product and ping lists every time. The ping set to index 0 here is replaced by the
// value ShowProfile reads.
void frmEditConfig::Form_Load() {
    cboProduct->clear();
    for (const Product& product : Products)
        cboProduct->addItem(QLatin1String(product.name));
    cboPing->clear();
    for (const char* item : PingItems)
        cboPing->addItem(QLatin1String(item));
    cboPing->setCurrentIndex(0);

    const QStringList profiles = ListedProfiles(ProfilesKeyPrefix);
    {
        // The blocker stops the combo's index change from reaching cboProfiles_Click while the
        // list is cleared and refilled. After addItems the first profile is current, and the
        // explicit call below shows it once.
        const QSignalBlocker quiet(cboProfiles);
        cboProfiles->clear();
        cboProfiles->addItems(profiles);
    }
    SetHeightTwips(profiles.isEmpty() ? EmptyHeightTwips : FilledHeightTwips);
    if (!profiles.isEmpty())
        cboProfiles_Click();
}

void frmEditConfig::CaptionLoadButton() {
    // Config can be null while no profile is loaded. The comparison here is exact and
    // case-sensitive.
    const bool loaded = Config && ChosenProfile() == Config->Profile();
    Command3->setText(loaded ? "Reload Profile" : "Load Profile");
}

void frmEditConfig::cboProfiles_Click() {
    const QString profile = ChosenProfile();
    if (profile.isEmpty())
        return;
    CaptionLoadButton();
    // A profile that has vanished from the store is refused, and Form_Load lists the profiles
    // again, which shows the first one left or the empty height.
    if (!RegistryAccess->KeyExists(ProfileKey(profile))) {
        RefuseWithBox("Unable to load configuration profile, it seems it no longer exists!",
                      LoadTitle);
        Form_Load();
        return;
    }
    ShowProfile(profile);
}

// Each secret's shown text is recorded as its field is filled. Later Saves compare the field
// against that text.
void frmEditConfig::ShowProfile(const QString& profile) {
    const QString path = ConfigurationPath(profile);
    txtProfile->setText(profile);
    txtUsername->setText(ReadText(path, ConfigValueUsername));
    SecretReader reader(*RegistryAccess, path); // names every unreadable secret in one line
    for (Secret& secret : secrets_) {
        secret.shown = reader.Read(secret.valueName);
        secret.field->setText(secret.shown);
    }
    reader.Report();
    txtTrigger->setText(ReadText(path, ConfigValueTrigger));
    txtChannel->setText(ReadText(path, ConfigValueChannel));
    txtEmail->setText(ReadText(path, ConfigValueEmail));
    txtVerbyte->setText(
        HexText(RegistryAccess->ReadDWORD(path, ConfigValueVerbyte, DefaultVerbyte)));
    // A missing ping reads as -1. Any value outside 0 to 2 leaves the list with no selection
    // (index -1), and a later Save writes that -1 back.
    const qint32 ping = RegistryAccess->ReadDWORD(path, ConfigValuePing, -1);
    cboPing->setCurrentIndex(ping >= 0 && ping < int(std::size(PingItems)) ? ping : -1);
    txtNewEmail->setText(ReadText(path, ConfigValueNewEmail));
    txtServer->setText(ReadText(path, ConfigValueServer));
    txtBNLS->setText(ReadText(path, ConfigValueBnlsServer));
    txtProxy->setText(ReadText(path, ConfigValueProxyIP));
    // The proxy port shows in decimal, while the verbyte above shows through HexText with 0xCF as
    // its default.
    txtProxyPort->setText(
        QString::number(RegistryAccess->ReadDWORD(path, ConfigValueProxyPort, DefaultProxyPort)));
    txtHashPath->setText(ReadText(path, ConfigValueHashPath));
    Check1->setChecked(ReadFlag(path, ConfigValueUseProxy));
    cboProduct->setCurrentIndex(ClientToIndex(ReadText(path, ConfigValueProductID)));
    chkResetPassword->setChecked(ReadFlag(path, ConfigValueResetPassword));
    chkLagPlug->setChecked(ReadFlag(path, ConfigValueLagPlug));
}

// The verbyte is parsed first. A refusal here shows its own box and returns nothing, whereas
// CheckStorable only returns its text. Each secret becomes the field's text, or nothing when
// SecretToWrite keeps the stored value.
std::optional<frmEditConfig::ProfileValues> frmEditConfig::FieldValues() const {
    const std::optional<qint32> verbyte = HexNumberOfText(txtVerbyte->text());
    if (!verbyte) {
        RefuseWithBox(Unstorable("Verbyte:", "needs more than 8 hexadecimal digits"), SaveTitle);
        return std::nullopt;
    }
    const QString profile = ChosenProfile();
    ProfileValues v;
    v.UserName = txtUsername->text();
    // The secret entries point into v, so the assignment below fills v's own members in the order
    // of secrets_.
    const auto secrets = SecretsOf(v);
    for (size_t i = 0; i < secrets.size(); ++i)
        *secrets[i].plain =
            SecretToWrite(*RegistryAccess, secrets_[int(i)], ConfigurationPath(profile));
    v.EMail = txtEmail->text();
    v.Channel = txtChannel->text();
    v.Trigger = txtTrigger->text();
    v.Server = txtServer->text();
    v.Verbyte = *verbyte;
    v.Ping = cboPing->currentIndex();
    v.NewEmail = txtNewEmail->text();
    // No selection (-1) maps through IndexToClient to the first product's code.
    v.ProductID = IndexToClient(qint16(cboProduct->currentIndex()));
    v.ResetPassword = chkResetPassword->isChecked();
    v.LagPlug = chkLagPlug->isChecked();
    v.bnlsServer = txtBNLS->text();
    v.ProxyServer = txtProxy->text();
    v.ProxyPort = txtProxyPort->text();
    v.UseProxy = Check1->isChecked();
    v.HashPath = txtHashPath->text();
    return v;
}

// Text values are limited in characters. Secrets are measured in UTF-8 bytes, and only those about
// to be written count: for example "äöü" is 3 characters but 6 bytes. The proxy port is checked
// last.
std::optional<QString> frmEditConfig::CheckStorable(const ProfileValues& v) {
    const LabelledText texts[] = {
        {"Username:", &v.UserName},      {"E-mail:", &v.EMail},        {"Channel:", &v.Channel},
        {"Product:", &v.ProductID},      {"Trigger:", &v.Trigger},     {"Server:", &v.Server},
        {"BNLS Server:", &v.bnlsServer}, {"New E-mail:", &v.NewEmail}, {"Proxy:", &v.ProxyServer},
        {"Hash Path:", &v.HashPath},
    };
    for (const LabelledText& t : texts)
        if (t.text->size() > clsRegistryAccess::MaxTextLength)
            return Unstorable(t.label, QStringLiteral("is longer than %1 characters")
                                           .arg(clsRegistryAccess::MaxTextLength));
    for (const auto& s : SecretsOf(v))
        if (*s.plain && (*s.plain)->toUtf8().size() > MaxSecretBytes)
            return Unstorable(s.label,
                              QStringLiteral("is longer than %1 bytes").arg(MaxSecretBytes));
    if (!ProxyPortNumber(v.ProxyPort))
        return Unstorable("Proxy port", QStringLiteral("is beyond a 32-bit number"));
    return std::nullopt;
}

// Runs CheckStorable again, so SaveProfile alone never writes a value it refuses. That check also
// ensures the proxy port parses, which the dereference below relies on.
std::optional<QString> frmEditConfig::SaveProfile(const QString& Profile, const ProfileValues& v) {
    if (std::optional<QString> refusal = CheckStorable(v))
        return refusal;
    const auto secrets = SecretsOf(v);
    const qint32 port = *ProxyPortNumber(v.ProxyPort);
    // Protected first, so that a secret that cannot be protected leaves the profile untouched.
    std::optional<QString> protectedForm[std::size(secrets)];
    // A secret with nothing to write is skipped. Its protected form stays empty, so writeSecret
    // writes nothing for it and the stored value remains.
    for (size_t i = 0; i < std::size(secrets); ++i) {
        if (!*secrets[i].plain)
            continue;
        protectedForm[i] = ProtectSecret(*RegistryAccess, **secrets[i].plain, secrets[i].valueName);
        if (!protectedForm[i])
            return Unstorable(secrets[i].label, QStringLiteral("could not be protected"));
    }

    clsRegistryAccess& reg = *RegistryAccess;
    const QString path = ConfigurationPath(Profile);
    clsRegistryAccess::Batch batch(reg); // all of the profile or none of it
    // Creates the configuration subkey, so the writes have a key to go into even for a profile
    // Command1 has just created.
    reg.CreateKey(path);
    const auto writeSecret = [&](size_t i) {
        if (protectedForm[i])
            reg.WriteString(path, secrets[i].valueName, *protectedForm[i]);
    };
    // The secrets are written by index among the other values: 0 after the username, 1 after the
    // BNLS server, and 2 and 3 after the new e-mail.
    reg.WriteString(path, ConfigValueUsername, v.UserName);
    writeSecret(0);
    reg.WriteString(path, ConfigValueEmail, v.EMail);
    reg.WriteString(path, ConfigValueChannel, v.Channel);
    reg.WriteString(path, ConfigValueProductID, v.ProductID);
    reg.WriteString(path, ConfigValueTrigger, v.Trigger);
    reg.WriteString(path, ConfigValueServer, v.Server);
    reg.WriteString(path, ConfigValueBnlsServer, v.bnlsServer);
    writeSecret(1);
    reg.WriteString(path, ConfigValueNewEmail, v.NewEmail);
    writeSecret(2);
    writeSecret(3);
    reg.WriteDWORD(path, ConfigValuePing, v.Ping);
    reg.WriteDWORD(path, ConfigValueVerbyte, v.Verbyte);
    reg.WriteDWORD(path, ConfigValueResetPassword, Flag(v.ResetPassword));
    reg.WriteDWORD(path, ConfigValueLagPlug, Flag(v.LagPlug));
    reg.WriteDWORD(path, ConfigValueUseProxy, Flag(v.UseProxy));
    reg.WriteDWORD(path, ConfigValueProxyPort, port);
    reg.WriteString(path, ConfigValueProxyIP, v.ProxyServer);
    reg.WriteString(path, ConfigValueHashPath, v.HashPath);
    if (!batch.Commit())
        return NotStored;
    return std::nullopt;
}

// The Save goes to the profile chosen in the combo, not to the name typed in txtProfile.
// CheckStorable runs before ProtectableSecrets, so a value that cannot be stored is refused before
// any question about a new key is asked.
void frmEditConfig::cmdSave_Click() {
    const QString profile = ChosenProfile();
    if (profile.isEmpty()) {
        RefuseWithBox(NullSave, SaveTitle);
        return;
    }
    std::optional<ProfileValues> values = FieldValues();
    if (!values)
        return;
    if (const std::optional<QString> refusal = CheckStorable(*values)) {
        RefuseWithBox(*refusal, SaveTitle);
        return;
    }
    QList<int> leftOut;
    // The entries point into *values, so the secrets that ProtectableSecrets resets are left out
    // of this Save, and their stored values stay.
    if (!ProtectableSecrets(*RegistryAccess, SecretsOf(*values), secrets_, leftOut, SaveTitle))
        return;
    if (const std::optional<QString> refusal = SaveProfile(profile, *values)) {
        RefuseWithBox(*refusal, SaveTitle);
        return;
    }
    // The fields now hold what the store holds, which later saves compare against; a secret
    // typed but left out is still to be saved.
    for (int i = 0; i < secrets_.size(); ++i)
        if (!leftOut.contains(i))
            secrets_[i].shown = secrets_[i].field->text();
    // Saving the loaded profile reloads it, through LoadChosenProfile's same-profile branch.
    if (Config && profile == Config->Profile())
        LoadChosenProfile();
}

void frmEditConfig::Command3_Click() {
    if (ChosenProfile().isEmpty()) {
        RefuseWithBox(NullLoad, LoadTitle);
        return;
    }
    LoadChosenProfile();
}

// Switching to another profile sets it in Config and writes it as the root profile value before
// loading with true. Reloading the same profile loads with false. The load button's caption
// follows either way.
void frmEditConfig::LoadChosenProfile() {
    const QString profile = ChosenProfile();
    if (profile != Config->Profile()) {
        Config->SetProfile(profile);
        RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, profile);
        LoadConfigurationProfile(true, window_);
    } else {
        LoadConfigurationProfile(false, window_);
    }
    CaptionLoadButton();
}

void frmEditConfig::cmdClose_Click() {
    close();
}

// Only the profile's key is created; it holds no configuration values until a Save. Form_Load then
// shows the first listed profile, which need not be the new one.
void frmEditConfig::Command1_Click() {
    const QStringList listed = ListedProfiles(ProfilesKeyPrefix);
    if (const std::optional<QString> name = AskNewProfileName(listed, NewProfile)) {
        RegistryAccess->CreateKey(ProfileKey(*name));
        Form_Load();
    }
}

// ConfirmAndDeleteProfile itself refuses an empty choice. The deletion leaves a key that has
// deeper subkeys, so the profile is forgotten only when its key is really gone. AlreadyDeleted
// only lists the profiles again.
void frmEditConfig::Command2_Click() {
    const QString profile = ChosenProfile();
    const DeleteOutcome outcome =
        ConfirmAndDeleteProfile(profile, ProfileKey(profile),
                                "Are you sure you want to delete this configuration profile?");
    if (outcome == DeleteOutcome::NothingChosen || outcome == DeleteOutcome::NotConfirmed)
        return;
    if (outcome == DeleteOutcome::Deleted && !RegistryAccess->KeyExists(ProfileKey(profile)))
        ForgetDeletedProfile(profile);
    Form_Load();
}

// Nothing may go on naming a deleted profile: not the settings in memory, and not the root
// value, which the next start would load (and so write a fresh empty profile of that name).
void frmEditConfig::ForgetDeletedProfile(const QString& profile) {
    // Only when the deleted profile is the loaded one, compared case-sensitively.
    if (Config && profile == Config->Profile()) {
        ReplaceProfileInstances();
        window_.ShowNoProfile();
        window_.ListsLoaded(); // the list editors still open close, as after a refused load
    }
    // The root value is compared without regard to case, so "Main" there is cleared when "main" is
    // deleted.
    const QString last = RegistryAccess->ReadString(SettingsRootKey, RootValueProfile, QString());
    if (last.compare(profile, Qt::CaseInsensitive) == 0)
        RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, QString());
}

void frmEditConfig::txtProfile_LostFocus() {
    const QString chosen = ChosenProfile();
    const QString typed = txtProfile->text();
    // The rename question's box takes the focus and fires another FocusOut; askingRename_ stops
    // that from asking again. Nothing is asked when no profile is listed or when the text is
    // unchanged. The rollback clears the flag on every return.
    if (askingRename_ || cboProfiles->count() == 0 || typed == chosen)
        return;
    const QScopedValueRollback asking(askingRename_, true);
    const PromptAnswer answer =
        Prompts().MessageBox("Rename profile from \"" + chosen + "\" to \"" + typed + "\" ?",
                             PromptButtons::YesNoCancel, PromptIcon::None, "Rename Profile?");
    // No and Cancel both put the chosen name back into the box.
    if (answer == PromptAnswer::Yes)
        RenameProfile(chosen, typed);
    else
        txtProfile->setText(chosen);
}

void frmEditConfig::RenameProfile(const QString& from, const QString& to) {
    // Passes the old name as the exception, so a change of letter case alone, such as "Main" to
    // "main", is not refused as already listed.
    if (!CheckNewProfileName(to, ListedProfiles(ProfilesKeyPrefix), NewName, RenameTitle, from)) {
        txtProfile->setText(from);
        return;
    }
    // LastWriteFailed tells a store that could not be written apart from a profile that has
    // vanished. Either way the list is refreshed.
    if (!RegistryAccess->RenameKey(ProfileKey(from), to)) {
        RefuseWithBox(
            RegistryAccess->LastWriteFailed()
                ? "Unable to rename this profile, the settings store could not be written."
                : "Unable to rename this profile, it seems it no longer exists!",
            RenameTitle);
        Form_Load();
        return;
    }
    if (Config && from == Config->Profile()) {
        Config->SetProfile(to);
        window_.SetCaption(ProfileCaption(to));
    }
    // The root value is compared without regard to case, so the next start loads the profile under
    // its new name.
    const QString last = RegistryAccess->ReadString(SettingsRootKey, RootValueProfile, QString());
    if (last.compare(from, Qt::CaseInsensitive) == 0)
        RegistryAccess->WriteString(SettingsRootKey, RootValueProfile, to);
    // Form_Load shows the first listed profile, so ChooseProfile moves the choice back to the
    // renamed one.
    Form_Load();
    ChooseProfile(to);
}

void frmEditConfig::ChooseProfile(const QString& profile) {
    // Looks for an exact, case-sensitive match. When none is found the selection stays where
    // Form_Load left it. Moving the index runs cboProfiles_Click through the signal.
    const int index = cboProfiles->findText(profile, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        cboProfiles->setCurrentIndex(index);
}
