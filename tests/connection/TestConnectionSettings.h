// Logon settings held in memory for tests, with the password change applied in place.
#pragma once

#include "connection/ConnectionSettings.h"

class TestConnectionSettings : public IConnectionSettings {
public:
    LogonSettings Read() const override { return cfg; }
    void AdoptNewPassword() override {
        cfg.Password = cfg.NewPassword;
        cfg.NewPassword.clear();
        ++adopted;
    }
    LogonSettings cfg;
    int adopted = 0;
};
