// The main window's connection commands, wired to their menu items, and its keep-alive timer;
// the work itself is the connection driver's.
#include "connection/ConfigConnectionSettings.h"
#include "connection/ConnectionDriver.h"
#include "core/MenuItems.h"
#include "ui/main/frmMain.h"

#include <QAction>

void frmMain::SetupConnection() {
    static ConfigConnectionSettings settings;
    connector_ = new ConnectionDriver(settings, this);
    const auto wire = [this](const char* item, void (frmMain::*command)()) {
        connect(MenuItem(item), &QAction::triggered, this, command);
    };
    wire("mnuConnect", &frmMain::mnuConnect_Click);
    wire("mnuReconnect", &frmMain::mnuReconnect_Click);
    wire("mnuDisconnect", &frmMain::mnuDisconnect_Click);
    wire("mnuRejoinChannel", &frmMain::mnuRejoinChannel_Click);
}

void frmMain::mnuConnect_Click() {
    connector_->Connect();
}
void frmMain::mnuReconnect_Click() {
    connector_->Reconnect();
}
void frmMain::mnuDisconnect_Click() {
    connector_->Disconnect();
}
void frmMain::mnuRejoinChannel_Click() {
    connector_->RejoinChannel();
}

void frmMain::tmrAlive_Timer() {
    connector_->AliveTick();
}
