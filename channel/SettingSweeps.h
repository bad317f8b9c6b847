// The sweeps that switching lockdown or a client ban on starts at once, and the installation
// of them (with the idle pass) into the settings' setters.
#pragma once

#include <QString>

// Bans every channel user without a Friend rank, while the bot is a channel operator.
void LockDownSweep();
// Bans every channel user of the product (a code such as "STAR") without a Friend rank, while
// the bot is a channel operator.
void BanClientUsers(const QString& client);

void InstallSettingSweeps();
