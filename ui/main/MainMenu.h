// The main window's menu bar: every menu and item with its caption and shortcut. The items
// are the shared named actions of core/MenuItems.h, so the settings tick them from the core.
#pragma once

class QMainWindow;

// Builds the whole menu bar into the window, which adopts the items.
void BuildMainMenu(QMainWindow& window);
