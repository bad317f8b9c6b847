#include "connection/ConfigConnectionSettings.h"

#include "core/Globals.h"
#include "core/MenuItems.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"

LogonSettings ConfigConnectionSettings::Read() const {
    LogonSettings s;
    if (Config) {
        const clsConfig& c = *Config;
        s.Profile = c.Profile();
        s.Server = c.Server();
        s.bnlsServer = c.bnlsServer();
        s.UseProxy = c.UseProxy();
        s.ProxyServer = c.ProxyServer();
        s.ProxyPort = c.ProxyPort();
        s.ProductID = c.ProductID();
        s.Verbyte = c.Verbyte();
        s.Ping = c.Ping();
        s.HashPath = c.HashPath();
        s.CDKey = c.CDKey();
        s.ExpansionCdkey = c.ExpansionCdkey();
        s.UserName = c.UserName();
        s.Password = c.Password();
        s.NewPassword = c.NewPassword();
        s.ResetPassword = c.ResetPassword();
        s.EMail = c.EMail();
        s.NewEmail = c.NewEmail();
        s.Channel = c.Channel();
    }
    s.LocalHashing = MenuTick("mnuUseLocalHashing");
    s.AccountData = MenuTick("mnuDisplayAccount");
    s.News = MenuTick("mnuDisplayNews");
    return s;
}

bool ConfigConnectionSettings::AdoptNewPassword() {
    if (!Config)
        return false;
    Config->SetPassword(Config->NewPassword());
    Config->SetNewPassword(QString());
    if (!RegistryAccess)
        return false;
    // Only one of the two kept would leave the profile with the old password and no new one. A
    // password that cannot be protected is refused before it reaches the store, which the
    // batch does not see: the new password is then left as it is.
    clsRegistryAccess::Batch batch(*RegistryAccess);
    const bool both =
        WriteConfigValue(SecretValuePassword) && WriteConfigValue(SecretValueNewPassword);
    return batch.Commit() && both;
}
