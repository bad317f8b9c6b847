// Logon settings of the loaded configuration profile: account, servers, keys, proxy, product,
// trigger, home channel, the loaded profile's name and the selected queue profile's name.
// Some setters write their value to the profile's "Configuration" key at once; the others
// only store it until WriteConfigValues. While no profile is loaded nothing is written below
// a profile (the queue profile's name, kept in the "Queues" key, is still written).
#pragma once

#include "core/SettingsTree.h"

#include <QString>
#include <variant>

class clsConfig {
public:
    qint32 ProxyPort() const { return proxyPort_; }
    void SetProxyPort(qint32 port); // writes at once
    bool UseProxy() const { return useProxy_; }
    void SetUseProxy(bool on); // writes at once
    QString ProxyServer() const { return proxyServer_; }
    void SetProxyServer(const QString& address); // writes at once
    QString UserName() const { return userName_; }
    void SetUserName(const QString& name); // writes at once
    bool ResetPassword() const { return resetPassword_; }
    void SetResetPassword(bool on) { resetPassword_ = on; }
    QString Password() const { return password_; }
    void SetPassword(const QString& secret) { password_ = secret; }
    QString bnlsServer() const { return bnlsServer_; }
    void SetbnlsServer(const QString& host) { bnlsServer_ = host; }
    QString Server() const { return server_; }
    void SetServer(const QString& host); // writes at once
    QString HashPath() const { return hashPath_; }
    void SetHashPath(const QString& folder) { hashPath_ = folder; }
    QString Channel() const { return channel_; }
    void SetChannel(const QString& channel); // writes at once
    QString EMail() const { return eMail_; }
    void SetEMail(const QString& address) { eMail_ = address; }
    QString NewPassword() const { return newPassword_; }
    void SetNewPassword(const QString& secret) { newPassword_ = secret; }
    QString NewEmail() const { return newEmail_; }
    void SetNewEmail(const QString& address) { newEmail_ = address; }
    // Keeps only the first character; writes that character at once.
    QString Trigger() const { return trigger_; }
    void SetTrigger(const QString& trigger);
    // Kept upper-cased; switches the Clan menu for WarCraft III products; written as passed.
    QString ProductID() const { return productId_; }
    void SetProductID(const QString& product);
    // Enables each menu item that follows a setting by that setting, writing nothing.
    void EnableMenuItems() const;
    // The loaded profile's name, empty while none is loaded; only stores it.
    QString Profile() const { return profile_; }
    void SetProfile(const QString& name) { profile_ = name; }
    // The selected queue profile; says so in the chat window and writes it at once.
    QString QProfile() const { return qProfile_; }
    void SetQProfile(const QString& name);
    QString CDKey() const { return cdKey_; }
    void SetCDKey(const QString& secret) { cdKey_ = secret; }
    QString ExpansionCdkey() const { return expansionCdkey_; }
    void SetExpansionCdkey(const QString& secret) { expansionCdkey_ = secret; }
    qint32 Ping() const { return ping_; }
    void SetPing(qint32 mode) { ping_ = mode; }
    qint32 Verbyte() const { return verbyte_; }
    void SetVerbyte(qint32 verbyte) { verbyte_ = verbyte; }

private:
    // "...\Profiles\<Profile>\Configuration", or nothing while no profile is loaded.
    QString ConfigurationPath() const;
    // Writes a value at once under the name ConfigFields gives the value that `get` reads.
    template <typename Getter, typename Value>
    void WriteAtOnce(Getter get, const Value& value) const;

    qint32 proxyPort_ = 0;
    bool useProxy_ = false;
    QString proxyServer_;
    QString userName_;
    bool resetPassword_ = false;
    QString password_;
    QString bnlsServer_;
    QString server_;
    QString hashPath_;
    QString channel_;
    QString eMail_;
    QString newPassword_;
    QString newEmail_;
    QString trigger_;
    QString productId_;
    QString profile_;
    QString qProfile_;
    QString cdKey_;
    QString expansionCdkey_;
    qint32 ping_ = 0;
    qint32 verbyte_ = 0;
};

// The clsConfig members that hold one configuration value, by the value's kind.
struct ConfigText {
    QString (clsConfig::*get)() const;
    void (clsConfig::*set)(const QString&);
};
struct ConfigNumber {
    qint32 (clsConfig::*get)() const;
    void (clsConfig::*set)(qint32);
};
struct ConfigSwitch {
    bool (clsConfig::*get)() const;
    void (clsConfig::*set)(bool);
};

// One value of a profile's "Configuration" key: its name in the store, the members that hold
// it, its loader default where the value is missing, and whether it is a secret (text that is
// stored only protected).
struct ConfigField {
    const char* valueName;
    std::variant<ConfigText, ConfigNumber, ConfigSwitch> member;
    const char* textDefault = "";
    qint32 numberDefault = 0; // a switch's is 0 or 1
    bool secret = false;
};

// Every configuration value, in the order a load reads them and a write writes them.
inline constexpr ConfigField ConfigFields[] = {
    {ConfigValueChannel, ConfigText{&clsConfig::Channel, &clsConfig::SetChannel}, "Clan Vy"},
    {ConfigValueEmail, ConfigText{&clsConfig::EMail, &clsConfig::SetEMail}},
    {ConfigValueNewEmail, ConfigText{&clsConfig::NewEmail, &clsConfig::SetNewEmail}},
    {SecretValueNewPassword, ConfigText{&clsConfig::NewPassword, &clsConfig::SetNewPassword}, "", 0,
     true},
    {SecretValuePassword, ConfigText{&clsConfig::Password, &clsConfig::SetPassword}, "", 0, true},
    {ConfigValuePing, ConfigNumber{&clsConfig::Ping, &clsConfig::SetPing}},
    {ConfigValueProductID, ConfigText{&clsConfig::ProductID, &clsConfig::SetProductID}, "STAR"},
    {ConfigValueServer, ConfigText{&clsConfig::Server, &clsConfig::SetServer}, "useast.battle.net"},
    {ConfigValueBnlsServer, ConfigText{&clsConfig::bnlsServer, &clsConfig::SetbnlsServer},
     "bnls.bnetdocs.org"},
    {ConfigValueTrigger, ConfigText{&clsConfig::Trigger, &clsConfig::SetTrigger}, "."},
    {ConfigValueUsername, ConfigText{&clsConfig::UserName, &clsConfig::SetUserName}},
    {ConfigValueVerbyte, ConfigNumber{&clsConfig::Verbyte, &clsConfig::SetVerbyte}, "", 205},
    {SecretValueCdkey, ConfigText{&clsConfig::CDKey, &clsConfig::SetCDKey}, "", 0, true},
    {SecretValueExpansionCdkey,
     ConfigText{&clsConfig::ExpansionCdkey, &clsConfig::SetExpansionCdkey}, "", 0, true},
    {ConfigValueResetPassword,
     ConfigSwitch{&clsConfig::ResetPassword, &clsConfig::SetResetPassword}},
    {ConfigValueUseProxy, ConfigSwitch{&clsConfig::UseProxy, &clsConfig::SetUseProxy}},
    {ConfigValueProxyIP, ConfigText{&clsConfig::ProxyServer, &clsConfig::SetProxyServer}},
    {ConfigValueProxyPort, ConfigNumber{&clsConfig::ProxyPort, &clsConfig::SetProxyPort}, "", -1},
    {ConfigValueHashPath, ConfigText{&clsConfig::HashPath, &clsConfig::SetHashPath}},
};
// The first character of a text, a surrogate pair counting as one: what a trigger keeps.
QString FirstCharacter(const QString& text);

// Fill Config from the loaded profile's "Configuration" key (the secrets unprotected), and
// write it back (the secrets protected). With no profile loaded each prints its refusal.
void ReadConfigValues();
void WriteConfigValues();
// Writes Config's one value of that name to the loaded profile, a secret protected; nothing
// while no profile is loaded or for a name that is no configuration value. True when the store
// took it.
bool WriteConfigValue(const QString& valueName);
