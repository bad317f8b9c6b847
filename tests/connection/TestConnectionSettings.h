// Logon settings held in memory for tests, with the password change applied in place.
#pragma once

#include "connection/ConnectionSettings.h"

class TestConnectionSettings : public IConnectionSettings {
public:
    LogonSettings Read() const override { return cfg; }
    bool AdoptNewPassword() override {
        cfg.Password = cfg.NewPassword;
        cfg.NewPassword.clear();
        ++adopted;
        return !storeFails;
    }
    LogonSettings cfg;
    int adopted = 0;
    bool storeFails = false; // the change is made in memory only
};

// A WarCraft III profile named Test that logs on through the chat and BNLS servers at `address`
// with the account and key of fakes::AcceptTestAccount.
inline void SetTestLogon(LogonSettings& cfg, const QString& address) {
    cfg.Profile = "Test";
    cfg.Server = cfg.bnlsServer = address;
    cfg.ProductID = "WAR3";
    cfg.UserName = "Quorvanel";
    cfg.Password = "Secret";
    cfg.CDKey = "1234567890123";
}
