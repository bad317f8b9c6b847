// The keys of the channel pane's client and status icons, in their fixed order, and the
// choice of a user's client and lag icons.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

constexpr int IconModerator = 1;
constexpr int IconBlizzard = 2;
constexpr int IconSquelched = 3;
constexpr int IconLag1 = 16;
constexpr int IconLag6 = 21;
constexpr int IconPlug = 22;
constexpr int IconUnknown = 23;

// "Moderator", "Blizzard", "Squelched", the client codes, "Lag1" to "Lag6", "Plug", "Unknown".
const QStringList& ClientIconKeys();

struct UserIcons {
    int lag = 0; // 0: no lag icon
    int client = IconUnknown;
    bool operator==(const UserIcons&) const = default;
};

UserIcons GetClientAndLagIcons(qint32 ping, quint32 flags, const QString& statstring);
