// The handlers of the menu bar's items, one file for each kind of command; the main window
// wires them to their items once its menu bar is built.
#pragma once

#include <functional>

class frmMain;

// Runs the handler on each click of the named item, for as long as the window lives.
void OnClick(frmMain& window, const char* item, std::function<void()> handler);

void WireDisplaySwitches(frmMain& window);  // DisplaySwitches.cpp
void WireEditorItems(frmMain& window);      // EditorItems.cpp
void WireClanCommands(frmMain& window);     // ClanCommands.cpp
void WireWindowCommands(frmMain& window);   // WindowCommands.cpp
void WireModerationStatus(frmMain& window); // ModerationStatusReport.cpp
void WireExportItems(frmMain& window);      // ExportCommands.cpp
