// The program's windows as the "tray", "hide" and "unhide" commands reach them; commands/
// never sees a widget. The main window and the tray window each install their side through
// the wiring root. While a side is not installed, a step that needs it fails, except taking
// away a tray icon that nothing could have put there.
#pragma once

class IMainWindowControl {
public:
    virtual ~IMainWindowControl() = default;
    // Gives the main window the input focus; false while a modal window of the program is open
    // or the main window is hidden.
    virtual bool TakeFocus() = 0;
    virtual bool Hide() = 0;
    // Shows the main window, not modally.
    virtual bool Show() = 0;
};

class ITrayControl {
public:
    virtual ~ITrayControl() = default;
    // Adds the tray icon and minimises the main window without hiding it; false where that
    // cannot be done (the window then stays or becomes normal).
    virtual bool SendToTray() = 0;
    // Unloads the tray window, which takes its icon away.
    virtual bool Unload() = 0;
};

IMainWindowControl* InstalledMainWindowControl();
void SetMainWindowControl(IMainWindowControl* control);
ITrayControl* InstalledTrayControl();
void SetTrayControl(ITrayControl* control);
