// Where this user's settings live: $QUORVANEL_HOME, else $XDG_CONFIG_HOME/quorvanel,
// else ~/.config/quorvanel. The folder is created (mode 0700) on first use.
#pragma once

#include <QString>

QString SettingsFolder();
