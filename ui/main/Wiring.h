// The one place that installs hooks, sinks and panes into the layers below ui/. Nothing else
// in the program fills a hook of those layers or installs into them; tests install their own
// recorders and fakes in place of the window's.
//
// The file needs no widgets and is built apart from the rest of ui/main, so that the channel
// tests and the benchmarks wire the layers the way the program does without linking Qt Widgets.
#pragma once

#include <functional>

class ConnectionDriver;
class IChannelPane;
class IChatWriter;
class IClanPane;
class IMainWindowControl;
class ITrayControl;
class IPresencePane;
class IHttp;
class IWindowDialogs;
class IListDialogs;
class IPrompts;
class IQueueSettings;
struct SendBoxRoutes;

// The part that needs no window: the queue's settings and its sender to the chat server, the
// sweeps that settings start, the chat-event handlers and the clan messages that keep the
// member list. The settings must outlive the
// wiring; tests and benchmarks pass queue settings of their own.
void WireLayers(const IQueueSettings& queueSettings);
// As the program runs: the queue settings read from the loaded profile.
void WireLayers();
// Takes out everything WireLayers put in.
void UnwireLayers();

// What the main window hands to the layers below.
struct WindowParts {
    IChatWriter& chatWriter;             // the chat pane
    IPresencePane& presencePane;         // the channel pane
    IClanPane& clanPane;                 // the clan pane
    SendBoxRoutes& sendRoutes;           // where the send box's lines go
    IChannelPane& channelPane;           // the channel pane, recoloured by rank
    ConnectionDriver& connector;         // the window's sockets
    IMainWindowControl& mainWindow;      // the window itself, for the hide and show commands
    ITrayControl& tray;                  // the tray window, for the tray, hide and unhide commands
    std::function<void()> rejoinChannel; // the window's Rejoin Channel, for "rejoin"
    IWindowDialogs& dialogs;             // the dialogs the window opens and the replies they show
    IListDialogs& listDialogs;           // the list editors and viewers over the window
};

// The program's whole wiring: WireLayers() and the window's panes and sockets.
void WireWindow(const WindowParts& parts);
// Takes the window's panes out again, where nothing else has been installed over them since;
// the layers stay wired.
void UnwireWindow(const WindowParts& parts);

// The message, input and file boxes the program shows and the web fetches of the update
// check; they must outlive every window.
void WirePlatform(IPrompts& prompts, IHttp& http);
