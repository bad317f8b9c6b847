// What the connection reads from the loaded profile, read afresh at every use, and the one
// write it makes to it (the new password after a change).
#pragma once

#include <QString>
#include <QtGlobal>

struct LogonSettings {
    QString Profile;
    QString Server;
    QString bnlsServer;
    bool UseProxy = false;
    QString ProxyServer;
    qint32 ProxyPort = 0;
    QString ProductID;
    qint32 Verbyte = 0;
    qint32 Ping = 0;
    QString HashPath;
    QString CDKey;
    QString ExpansionCdkey;
    QString UserName;
    QString Password;
    QString NewPassword;
    bool ResetPassword = false;
    QString EMail;
    QString NewEmail;
    QString Channel;
    bool LocalHashing = false; // the tick of "Use Local Hashing"
    bool AccountData = false;  // the tick of "Show Account Information"
    bool News = false;         // the tick of "Show Battle.net news"
};

class IConnectionSettings {
public:
    virtual ~IConnectionSettings() = default;
    virtual LogonSettings Read() const = 0;
    // Makes the new password the profile's password, in memory and in the store, and empties
    // the new password; false when the store could not keep the change (memory has it still).
    virtual bool AdoptNewPassword() = 0;
};
