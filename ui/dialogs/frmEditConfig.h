// The configuration profile editor: lists the profiles in the store, shows and edits the
// logon settings of one, creates, renames and deletes profiles, and loads one into the running
// program. It works on the store's copy of a profile; the settings in memory change only by a
// load. Modeless: the bot goes on working while it is open.
#pragma once

#include "ui/dialogs/ProfileSecrets.h"

#include <QDialog>
#include <optional>

class IProfileWindow;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class frmEditConfig : public QDialog {
    Q_OBJECT
public:
    // The window's caption, menu items and layout take part in every load it starts.
    explicit frmEditConfig(IProfileWindow& window, QWidget* parent = nullptr);

    // The product code at a position of the product list; any position but 1 to 6 gives
    // "D2DV".
    static QString IndexToClient(qint16 Index);
    // The position of the product whose code equals the text exactly; any other text gives 0.
    static int ClientToIndex(const QString& code);

    // What the editor writes to a profile's "Configuration" key.
    struct ProfileValues {
        QString UserName;
        std::optional<QString> Password; // the four secrets: left out, the stored one stays
        QString EMail;
        QString Channel;
        QString Trigger;
        QString Server;
        qint32 Verbyte = 0;
        qint32 Ping = -1;
        std::optional<QString> NewPassword;
        QString NewEmail;
        std::optional<QString> CDKey;
        std::optional<QString> ExpansionCdkey;
        QString ProductID;
        bool ResetPassword = false;
        bool LagPlug = false;
        QString bnlsServer;
        QString ProxyServer;
        QString ProxyPort; // read as a decimal number
        bool UseProxy = false;
        QString HashPath;
    };
    // The reason, naming the field, when a value cannot be stored (too long, a port beyond 32
    // bits); nothing when all can.
    static std::optional<QString> CheckStorable(const ProfileValues& values);
    // Writes the values in one store transaction, creating the key, the secrets protected.
    // When a value cannot be stored (CheckStorable, or a secret that cannot be protected)
    // nothing is written and the reason, naming the field, is returned; when the store cannot
    // be written, nothing is kept and that is returned.
    static std::optional<QString> SaveProfile(const QString& Profile, const ProfileValues& values);

    // Refreshes the window from the store: the two fixed lists, the profile list with its
    // first profile shown, and the window's height.
    void Form_Load();
    void cboProfiles_Click();
    void cmdSave_Click();
    void Command3_Click();
    void cmdClose_Click();
    void Command1_Click();
    void Command2_Click();
    void txtProfile_LostFocus();

    // The outer height the window has now, in twips: every control while a profile is listed,
    // only the profile row and the note while none is.
    int HeightTwips() const { return heightTwips_; }

    QComboBox* cboProfiles = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* txtProfile = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtNewPassword = nullptr;
    QCheckBox* chkResetPassword = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtNewEmail = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtBNLS = nullptr;
    QComboBox* cboProduct = nullptr;
    QLineEdit* txtVerbyte = nullptr;
    QLineEdit* txtHashPath = nullptr;
    QLineEdit* txtCdkey = nullptr;
    QLineEdit* txtExpansionCdkey = nullptr;
    QLineEdit* txtChannel = nullptr;
    QLineEdit* txtTrigger = nullptr;
    QComboBox* cboPing = nullptr;
    QCheckBox* chkLagPlug = nullptr;
    QCheckBox* Check1 = nullptr;
    QLineEdit* txtProxy = nullptr;
    QLineEdit* txtProxyPort = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Secret = SecretField;

    void SetupControls();
    QString ChosenProfile() const;
    void CaptionLoadButton();
    void ShowProfile(const QString& profile);
    // The fields as Save writes them; nothing (after a box) when the verbyte does not fit.
    std::optional<ProfileValues> FieldValues() const;
    void LoadChosenProfile();
    void ForgetDeletedProfile(const QString& profile);
    void RenameProfile(const QString& from, const QString& to);
    void ChooseProfile(const QString& profile);
    void SetHeightTwips(int twips);

    IProfileWindow& window_;
    QWidget* fields_ = nullptr; // every control below the note
    QList<Secret> secrets_;
    int heightTwips_ = 0;
    bool askingRename_ = false;
};
