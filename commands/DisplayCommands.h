// Commands that switch the chat window's options, and that hide, show or send the main window
// to the tray. Each changes the setting or the window first and replies after, so a reply to
// the console follows the new setting (a locked window does not show it).
#pragma once

#include "commands/CommandSpeaker.h"

#include <QString>

void HideNewsCommand(const CommandSpeaker& speaker, const QString& argument);
void ShowNewsCommand(const CommandSpeaker& speaker, const QString& argument);
void HideJoinsCommand(const CommandSpeaker& speaker, const QString& argument);
void ShowJoinsCommand(const CommandSpeaker& speaker, const QString& argument);
void LockWindowCommand(const CommandSpeaker& speaker, const QString& argument);
void UnlockWindowCommand(const CommandSpeaker& speaker, const QString& argument);

void TrayCommand(const CommandSpeaker& speaker, const QString& argument);
// Focuses the main window, unloads the tray window and hides the main window; the first step
// that fails skips the rest and gives the "unable" reply. The main window cannot take the
// focus while a modal window is open or while it is hidden already.
void HideCommand(const CommandSpeaker& speaker, const QString& argument);
// Unloads the tray window and shows the main window, with the same rule on failure.
void UnhideCommand(const CommandSpeaker& speaker, const QString& argument);
