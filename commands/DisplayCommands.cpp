#include "commands/DisplayCommands.h"

#include "commands/CommandReplies.h"
#include "commands/WindowControl.h"
#include "core/Globals.h"
#include "core/clsSettings.h"

namespace {

void SetAndReply(const CommandSpeaker& speaker, void (clsSettings::*set)(bool), bool on,
                 const QString& reply) {
    (Settings.get()->*set)(on);
    Reply(speaker, reply);
}

// No tray window means no tray icon to take away.
bool UnloadTray() {
    ITrayControl* tray = InstalledTrayControl();
    return !tray || tray->Unload();
}

bool HideMainWindow() {
    IMainWindowControl* window = InstalledMainWindowControl();
    return window && window->TakeFocus() && UnloadTray() && window->Hide();
}

bool ShowMainWindow() {
    IMainWindowControl* window = InstalledMainWindowControl();
    return window && UnloadTray() && window->Show();
}

} // namespace

void HideNewsCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, &clsSettings::SetNews, false, "Battle.Net news is now hidden.");
}

void ShowNewsCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, &clsSettings::SetNews, true, "Battle.Net news is now shown.");
}

void HideJoinsCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, &clsSettings::SetJoinLeave, false,
                "Join, leave & here user events are now hidden.");
}

void ShowJoinsCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, &clsSettings::SetJoinLeave, true,
                "Join, leave & here user events are now shown.");
}

void LockWindowCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, &clsSettings::SetLockWindow, true, "Chat window is now locked.");
}

void UnlockWindowCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, &clsSettings::SetLockWindow, false, "Chat window is now unlocked.");
}

// Where the bot cannot go to the tray, it does not claim it went.
void TrayCommand(const CommandSpeaker& speaker, const QString&) {
    ITrayControl* tray = InstalledTrayControl();
    if (tray && tray->SendToTray())
        Reply(speaker, "Bot minimized to tray.");
    else
        Reply(speaker, "Bot is unable to be minimized to tray right now.");
}

void HideCommand(const CommandSpeaker& speaker, const QString&) {
    if (HideMainWindow())
        Reply(speaker, "Bot is now hidden.");
    else
        Reply(speaker, "Bot is unable to be hidden right now, another form may be open.");
}

void UnhideCommand(const CommandSpeaker& speaker, const QString&) {
    if (ShowMainWindow())
        Reply(speaker, "Bot is no longer hidden.");
    else
        Reply(speaker, "Bot is unable to be shown right now, another form may be open.");
}
