// The main window's menu items, one QAction per item name, shared by the settings (which keep
// each item's tick equal to its switch) and the main window (which places the items in its
// menu bar). Qt Gui only: the core never needs widgets to tick an item.
#pragma once

#include <QString>

class QAction;

// The item of that name (its objectName), created on first use; it lives until the
// application ends, or until the window that adopted it is destroyed.
QAction* MenuItem(const QString& name);

// An item's tick, set only through this call: a click on the item never changes it.
void SetMenuTick(const QString& name, bool on);
bool MenuTick(const QString& name);
void SetMenuEnabled(const QString& name, bool on);

// Drops every item, so that a test starts from fresh ones.
void ResetMenuItems();
