// Loading the configuration profile named by Config->Profile(): the logon settings, the
// switches and the three lists read from the store and written straight back, each step
// announced in the chat window. The main window takes part through IProfileWindow.
#pragma once

#include <QString>

// The steps of a load that belong to the main window.
class IProfileWindow {
public:
    virtual ~IProfileWindow() = default;
    virtual void SetCaption(const QString& caption) = 0;
    // Shows the eight menu items that need a loaded profile.
    virtual void ShowProfileMenuItems() = 0;
    // The loaded profile is gone (deleted): the caption names no profile, and the items that
    // are hidden until a profile is loaded are hidden again.
    virtual void ShowNoProfile() = 0;
    virtual void LayoutMainWindow() = 0;
    // The load has ended (also one refused, which leaves no profile loaded), or the loaded
    // profile was deleted: the list editors still open show the loaded profile's lists, or
    // close without one.
    virtual void ListsLoaded() {}
};

// "Quorvanel", a blank, the build suffix, " -- Profile: " and the profile's name.
QString ProfileCaption(const QString& profile);
// "Quorvanel", a blank and the build suffix: the caption while no profile is loaded.
QString NoProfileCaption();

// With reconnect (another profile is being loaded) the lists of the running channel and
// connection are emptied too; without it (the same profile read again) they stay.
void LoadConfigurationProfile(bool reconnect, IProfileWindow& window);
