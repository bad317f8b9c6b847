/*
 * The display commands either flip one of three stated switches through SetAndReply or drive the
 * tray and the main window through their installed control interfaces. Each switch pairs a
 * clsSettings setter and getter with the wording of its replies. The window commands reply with
 * success only when every step of their chain succeeded.
 */
#include "commands/DisplayCommands.h"

#include "commands/CommandReplies.h"
#include "commands/WindowControl.h"
#include "core/Globals.h"
#include "core/clsSettings.h"

namespace {

// HideNewsCommand sets this false and replies "Battle.Net news is now hidden."; if the store does
// not keep the change, the reply instead tells the state it still has, such as "Battle.Net news is
// still shown".
const StatedSwitch News{&clsSettings::SetNews,
                        &clsSettings::News,
                        "Battle.Net news is",
                        " now ",
                        "shown",
                        "hidden",
                        ""};
const StatedSwitch JoinLeave{&clsSettings::SetJoinLeave,
                             &clsSettings::JoinLeave,
                             "Join, leave & here user events are",
                             " now ",
                             "shown",
                             "hidden",
                             ""};
// Here on means locked: LockWindowCommand passes true and replies "Chat window is now locked."
const StatedSwitch LockWindow{&clsSettings::SetLockWindow,
                              &clsSettings::LockWindow,
                              "Chat window is",
                              " now ",
                              "locked",
                              "unlocked",
                              ""};

// No tray window means no tray icon to take away.
bool UnloadTray() {
    ITrayControl* tray = InstalledTrayControl();
    // A tray that fails to unload makes both hiding and showing fail.
    return !tray || tray->Unload();
}

bool HideMainWindow() {
    IMainWindowControl* window = InstalledMainWindowControl();
    // The && chain stops at the first failing step. The window takes focus before the tray is
    // unloaded, and the hide comes last, so a failed hide can leave the tray already unloaded.
    return window && window->TakeFocus() && UnloadTray() && window->Hide();
}

bool ShowMainWindow() {
    IMainWindowControl* window = InstalledMainWindowControl();
    // Showing skips the focus step that hiding needs, but still unloads the tray first.
    return window && UnloadTray() && window->Show();
}

} // namespace

void HideNewsCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, News, false);
}

void ShowNewsCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, News, true);
}

void HideJoinsCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, JoinLeave, false);
}

void ShowJoinsCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, JoinLeave, true);
}

void LockWindowCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, LockWindow, true);
}

void UnlockWindowCommand(const CommandSpeaker& speaker, const QString&) {
    SetAndReply(speaker, LockWindow, false);
}

// Where the bot cannot go to the tray, it does not claim it went.
void TrayCommand(const CommandSpeaker& speaker, const QString&) {
    ITrayControl* tray = InstalledTrayControl();
    // With no tray control installed, the reply is the refusal rather than a claim of success.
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
