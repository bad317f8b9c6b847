#include "core/clsConfig.h"

#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SecretProtection.h"
#include "core/SettingsTree.h"
#include "core/clsRegistryAccess.h"

namespace {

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

// The first character, a surrogate pair counting as one.
QString FirstCharacter(const QString& text) {
    return text.left(!text.isEmpty() && text[0].isHighSurrogate() ? 2 : 1);
}

bool IsWarcraftIII(const QString& upperProduct) {
    return upperProduct == QLatin1String("WAR3") || upperProduct == QLatin1String("W3XP");
}

} // namespace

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
    WriteNumber(ConfigValueProxyPort, port);
}

void clsConfig::SetUseProxy(bool on) {
    useProxy_ = on;
    WriteNumber(ConfigValueUseProxy, on ? 1 : 0);
}

void clsConfig::SetProxyServer(const QString& address) {
    proxyServer_ = address;
    WriteText(ConfigValueProxyIP, address);
}

void clsConfig::SetUserName(const QString& name) {
    userName_ = name;
    WriteText(ConfigValueUsername, name);
}

void clsConfig::SetServer(const QString& host) {
    server_ = host;
    WriteText(ConfigValueServer, host);
}

void clsConfig::SetChannel(const QString& channel) {
    channel_ = channel;
    WriteText(ConfigValueChannel, channel);
}

void clsConfig::SetTrigger(const QString& trigger) {
    trigger_ = FirstCharacter(trigger);
    WriteText(ConfigValueTrigger, trigger_);
}

void clsConfig::SetProductID(const QString& product) {
    productId_ = product.toUpper();
    SetMenuEnabled(ClanMenu, IsWarcraftIII(productId_));
    WriteText(ConfigValueProductID, product);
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
    config.SetChannel(reg.ReadString(path, ConfigValueChannel, DefaultChannel));
    config.SetEMail(reg.ReadString(path, ConfigValueEmail, QString()));
    config.SetNewEmail(reg.ReadString(path, ConfigValueNewEmail, QString()));
    config.SetNewPassword(ReadSecret(reg, path, SecretValueNewPassword));
    config.SetPassword(ReadSecret(reg, path, SecretValuePassword));
    config.SetPing(reg.ReadDWORD(path, ConfigValuePing, 0));
    config.SetProductID(reg.ReadString(path, ConfigValueProductID, DefaultProduct));
    config.SetServer(reg.ReadString(path, ConfigValueServer, DefaultServer));
    config.SetbnlsServer(reg.ReadString(path, ConfigValueBnlsServer, DefaultBnlsServer));
    config.SetTrigger(reg.ReadString(path, ConfigValueTrigger, DefaultTrigger));
    config.SetUserName(reg.ReadString(path, ConfigValueUsername, QString()));
    config.SetVerbyte(reg.ReadDWORD(path, ConfigValueVerbyte, DefaultVerbyte));
    config.SetCDKey(ReadSecret(reg, path, SecretValueCdkey));
    config.SetExpansionCdkey(ReadSecret(reg, path, SecretValueExpansionCdkey));
    config.SetResetPassword(reg.ReadDWORD(path, ConfigValueResetPassword, 0) != 0);
    config.SetUseProxy(reg.ReadDWORD(path, ConfigValueUseProxy, 0) != 0);
    config.SetProxyServer(reg.ReadString(path, ConfigValueProxyIP, QString()));
    config.SetProxyPort(reg.ReadDWORD(path, ConfigValueProxyPort, DefaultProxyPort));
    config.SetHashPath(reg.ReadString(path, ConfigValueHashPath, QString()));
}

void WriteConfigValues() {
    if (!Config || !RegistryAccess || Config->Profile().isEmpty()) {
        AppendChatLine(ColorError, NullProfileWrite);
        return;
    }
    clsRegistryAccess& reg = *RegistryAccess;
    const clsConfig& config = *Config;
    const QString path = ProfileSubkey(config.Profile(), ConfigurationKey);
    reg.WriteString(path, ConfigValueChannel, config.Channel());
    reg.WriteString(path, ConfigValueEmail, config.EMail());
    reg.WriteString(path, ConfigValueNewEmail, config.NewEmail());
    WriteSecret(reg, path, SecretValueNewPassword, config.NewPassword());
    WriteSecret(reg, path, SecretValuePassword, config.Password());
    reg.WriteDWORD(path, ConfigValuePing, config.Ping());
    reg.WriteString(path, ConfigValueProductID, config.ProductID());
    reg.WriteString(path, ConfigValueServer, config.Server());
    reg.WriteString(path, ConfigValueBnlsServer, config.bnlsServer());
    reg.WriteString(path, ConfigValueTrigger, config.Trigger());
    reg.WriteString(path, ConfigValueUsername, config.UserName());
    reg.WriteDWORD(path, ConfigValueVerbyte, config.Verbyte());
    WriteSecret(reg, path, SecretValueCdkey, config.CDKey());
    WriteSecret(reg, path, SecretValueExpansionCdkey, config.ExpansionCdkey());
    reg.WriteDWORD(path, ConfigValueResetPassword, config.ResetPassword() ? 1 : 0);
    reg.WriteDWORD(path, ConfigValueUseProxy, config.UseProxy() ? 1 : 0);
    reg.WriteDWORD(path, ConfigValueProxyPort, config.ProxyPort());
    reg.WriteString(path, ConfigValueProxyIP, config.ProxyServer());
    reg.WriteString(path, ConfigValueHashPath, config.HashPath());
}
