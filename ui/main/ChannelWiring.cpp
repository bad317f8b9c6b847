// Connects the channel side to the main window and the connection: the pane the presence
// events keep, the queue's settings, the chat-event entry and the sweeps the settings start.
#include "channel/ChatEvents.h"
#include "channel/PresencePane.h"
#include "channel/ProfileQueueSettings.h"
#include "channel/SettingSweeps.h"
#include "connection/clsConnection.h"
#include "ui/main/frmMain.h"

void frmMain::InstallChannel() {
    static const ProfileQueueSettings queueSettings;
    SetQueueSettings(&queueSettings);
    SetPresencePane(this);
    InstallSettingSweeps();
    clsConnection::ChatEventHandler = DispatchChatEvent;
}
