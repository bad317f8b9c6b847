// The connection's settings as the program keeps them: the loaded profile's logon settings and
// the ticks of the menu items that stand for the local-hashing, account and news switches.
#pragma once

#include "connection/ConnectionSettings.h"

class ConfigConnectionSettings : public IConnectionSettings {
public:
    LogonSettings Read() const override;
    // The password and the empty new password are also written, protected, to the profile,
    // both or neither.
    bool AdoptNewPassword() override;
};
