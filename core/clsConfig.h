// Logon settings of the loaded configuration profile.
#pragma once

#include <QString>

class clsConfig {
public:
    // The loaded profile's name; only stores it.
    QString Profile() const { return profile_; }
    void SetProfile(const QString& name) { profile_ = name; }

private:
    QString profile_;
};
