// The moderation work that some behaviour setters start at once. The channel code installs
// these when it exists; until then a setter stores, ticks and writes, and nothing more runs.
#pragma once

#include <QList>
#include <QString>
#include <functional>

struct SettingsActions {
    // Asks for the lockdown sweep, which bans every channel user without a Friend rank, while the
    // bot is a channel operator. Called when the lockdown switch is set on.
    std::function<void()> RequestLockDownSweep;
    // Asks for the client sweep of one product code ("STAR"), which bans users whose statstring
    // starts with the code reversed, leaving Friend ranks alone, while the bot is a channel
    // operator.
    std::function<void(const QString& client)> RequestClientSweep;
    // Asks for one run of the idle-protection timer's work (lockdown bans and idle kicks).
    std::function<void()> RequestIdleProtectPass;
};

// The installed actions; empty functions until the channel code sets them.
SettingsActions& InstalledSettingsActions();

// While one lives, the actions that setters ask for are held back instead of run. RunHeld runs
// them in the order asked; ended without it, the holder drops them. Either way the installed
// actions are back.
class HeldSettingsActions {
public:
    HeldSettingsActions();
    ~HeldSettingsActions();
    HeldSettingsActions(const HeldSettingsActions&) = delete;
    HeldSettingsActions& operator=(const HeldSettingsActions&) = delete;

    void RunHeld();

private:
    const SettingsActions installed_;
    QList<std::function<void()>> pending_;
};
