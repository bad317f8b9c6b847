// Where this user's settings live: $QUORVANEL_HOME, else $XDG_CONFIG_HOME/quorvanel,
// else ~/.config/quorvanel. The folder is created (mode 0700) on first use, and an existing
// folder of ours that others may enter is narrowed to 0700.
#pragma once

#include <QString>

QString SettingsFolder();

// Narrows an existing file or folder that group or others may use to owner-only (0600 for a
// file, 0700 for a folder). False when it cannot be narrowed.
bool NarrowToOwner(const QString& path);
