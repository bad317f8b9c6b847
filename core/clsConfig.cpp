#include "core/clsConfig.h"

#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

namespace {

// Values of a profile's "Configuration" key.
const QString ValueChannel = QStringLiteral("Channel");
const QString ValueEmail = QStringLiteral("Email");
const QString ValueNewEmail = QStringLiteral("NewEmail");
const QString ValuePing = QStringLiteral("Ping");
const QString ValueProductID = QStringLiteral("ProductID");
const QString ValueServer = QStringLiteral("Server");
const QString ValueBnlsServer = QStringLiteral("bnlsServer");
const QString ValueTrigger = QStringLiteral("Trigger");
const QString ValueUsername = QStringLiteral("Username");
const QString ValueVerbyte = QStringLiteral("Verbyte");
const QString ValueResetPassword = QStringLiteral("ResetPassword");
const QString ValueUseProxy = QStringLiteral("UseProxy");
const QString ValueProxyIP = QStringLiteral("ProxyIP");
const QString ValueProxyPort = QStringLiteral("ProxyPort");
const QString ValueHashPath = QStringLiteral("HashPath");

// Loader defaults where the value is missing.
const QString DefaultChannel = QStringLiteral("Clan Vy");
const QString DefaultProduct = QStringLiteral("STAR");
const QString DefaultServer = QStringLiteral("useast.battle.net");
const QString DefaultBnlsServer = QStringLiteral("bnls.bnetdocs.org");
const QString DefaultTrigger = QStringLiteral(".");
constexpr qint32 DefaultVerbyte = 205;
constexpr qint32 DefaultProxyPort = -1;

const QString ClanMenu = QStringLiteral("mnuClan");

const QString NullProfileLoad = QStringLiteral(
    "Cannot load null configuration profile. A profile needs to be loaded in order for this bot "
    "to function press Ctrl+O to create/load a profile.");
const QString NullProfileWrite = QStringLiteral(
    "Cannot write to null configuration profile. A profile needs to be loaded in order for this "
    "bot to function press Ctrl+O to create/load a profile.");

bool IsWarcraftIII(const QString& upperProduct) {
    return upperProduct == QLatin1String("WAR3") || upperProduct == QLatin1String("W3XP");
}

} // namespace

QString FirstCharacter(const QString& text) {
    return text.left(!text.isEmpty() && text[0].isHighSurrogate() ? 2 : 1);
}

QString clsConfig::ConfigurationPath() const {
    return profile_.isEmpty() ? QString() : ProfileSubkey(profile_, ConfigurationKey);
}

// With no profile loaded the path would name a profile without a name; nothing is written.
void clsConfig::WriteText(const QString& valueName, const QString& text) const {
    const QString path = ConfigurationPath();
    if (!path.isEmpty() && RegistryAccess)
        RegistryAccess->WriteString(path, valueName, text);
}

void clsConfig::WriteNumber(const QString& valueName, qint32 number) const {
    const QString path = ConfigurationPath();
    if (!path.isEmpty() && RegistryAccess)
        RegistryAccess->WriteDWORD(path, valueName, number);
}

void clsConfig::SetProxyPort(qint32 port) {
    proxyPort_ = port;
    WriteNumber(ValueProxyPort, port);
}

void clsConfig::SetUseProxy(bool on) {
    useProxy_ = on;
    WriteNumber(ValueUseProxy, on ? 1 : 0);
}

void clsConfig::SetProxyServer(const QString& address) {
    proxyServer_ = address;
    WriteText(ValueProxyIP, address);
}

void clsConfig::SetUserName(const QString& name) {
    userName_ = name;
    WriteText(ValueUsername, name);
}

void clsConfig::SetServer(const QString& host) {
    server_ = host;
    WriteText(ValueServer, host);
}

void clsConfig::SetChannel(const QString& channel) {
    channel_ = channel;
    WriteText(ValueChannel, channel);
}

void clsConfig::SetTrigger(const QString& trigger) {
    trigger_ = FirstCharacter(trigger);
    WriteText(ValueTrigger, trigger_);
}

void clsConfig::SetProductID(const QString& product) {
    productId_ = product.toUpper();
    SetMenuEnabled(ClanMenu, IsWarcraftIII(productId_));
    WriteText(ValueProductID, product);
}

void clsConfig::SetQProfile(const QString& name) {
    qProfile_ = name;
    AppendChatLine(ColorInfo, QStringLiteral("Using Queue Profile: ") + name);
    if (RegistryAccess)
        RegistryAccess->WriteString(QueuesKeyPrefix, QueuesValueProfile, name);
}

void ReadConfigValues() {
    if (!Config || !RegistryAccess || Config->Profile().isEmpty()) {
        AppendChatLine(ColorError, NullProfileLoad);
        return;
    }
    clsRegistryAccess& reg = *RegistryAccess;
    clsConfig& config = *Config;
    const QString path = ProfileSubkey(config.Profile(), ConfigurationKey);
    config.SetChannel(reg.ReadString(path, ValueChannel, DefaultChannel));
    config.SetEMail(reg.ReadString(path, ValueEmail, QString()));
    config.SetNewEmail(reg.ReadString(path, ValueNewEmail, QString()));
    config.SetNewPassword(ReadSecret(reg, path, SecretValueNewPassword));
    config.SetPassword(ReadSecret(reg, path, SecretValuePassword));
    config.SetPing(reg.ReadDWORD(path, ValuePing, 0));
    config.SetProductID(reg.ReadString(path, ValueProductID, DefaultProduct));
    config.SetServer(reg.ReadString(path, ValueServer, DefaultServer));
    config.SetbnlsServer(reg.ReadString(path, ValueBnlsServer, DefaultBnlsServer));
    config.SetTrigger(reg.ReadString(path, ValueTrigger, DefaultTrigger));
    config.SetUserName(reg.ReadString(path, ValueUsername, QString()));
    config.SetVerbyte(reg.ReadDWORD(path, ValueVerbyte, DefaultVerbyte));
    config.SetCDKey(ReadSecret(reg, path, SecretValueCdkey));
    config.SetExpansionCdkey(ReadSecret(reg, path, SecretValueExpansionCdkey));
    config.SetResetPassword(reg.ReadDWORD(path, ValueResetPassword, 0) != 0);
    config.SetUseProxy(reg.ReadDWORD(path, ValueUseProxy, 0) != 0);
    config.SetProxyServer(reg.ReadString(path, ValueProxyIP, QString()));
    config.SetProxyPort(reg.ReadDWORD(path, ValueProxyPort, DefaultProxyPort));
    config.SetHashPath(reg.ReadString(path, ValueHashPath, QString()));
}

void WriteConfigValues() {
    if (!Config || !RegistryAccess || Config->Profile().isEmpty()) {
        AppendChatLine(ColorError, NullProfileWrite);
        return;
    }
    clsRegistryAccess& reg = *RegistryAccess;
    const clsConfig& config = *Config;
    const QString path = ProfileSubkey(config.Profile(), ConfigurationKey);
    reg.WriteString(path, ValueChannel, config.Channel());
    reg.WriteString(path, ValueEmail, config.EMail());
    reg.WriteString(path, ValueNewEmail, config.NewEmail());
    WriteSecret(reg, path, SecretValueNewPassword, config.NewPassword());
    WriteSecret(reg, path, SecretValuePassword, config.Password());
    reg.WriteDWORD(path, ValuePing, config.Ping());
    reg.WriteString(path, ValueProductID, config.ProductID());
    reg.WriteString(path, ValueServer, config.Server());
    reg.WriteString(path, ValueBnlsServer, config.bnlsServer());
    reg.WriteString(path, ValueTrigger, config.Trigger());
    reg.WriteString(path, ValueUsername, config.UserName());
    reg.WriteDWORD(path, ValueVerbyte, config.Verbyte());
    WriteSecret(reg, path, SecretValueCdkey, config.CDKey());
    WriteSecret(reg, path, SecretValueExpansionCdkey, config.ExpansionCdkey());
    reg.WriteDWORD(path, ValueResetPassword, config.ResetPassword() ? 1 : 0);
    reg.WriteDWORD(path, ValueUseProxy, config.UseProxy() ? 1 : 0);
    reg.WriteDWORD(path, ValueProxyPort, config.ProxyPort());
    reg.WriteString(path, ValueProxyIP, config.ProxyServer());
    reg.WriteString(path, ValueHashPath, config.HashPath());
}
