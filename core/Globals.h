// The program-wide instances that live for the whole run: the logon settings, the behaviour
// settings and the settings store. Created in this order at start-up; tests reset them.
#pragma once

#include <QtGlobal>
#include <memory>

class clsConfig;
class clsSettings;
class clsRegistryAccess;

extern std::unique_ptr<clsConfig> Config;
extern std::unique_ptr<clsSettings> Settings;
extern std::unique_ptr<clsRegistryAccess> RegistryAccess;

// The tick at which start-up began; the uptime reply measures from it.
extern qint64 StartTick;

// Creates fresh instances of all three, replacing any that exist.
void CreateGlobalInstances();
// Replaces Config and Settings by empty instances (no profile loaded), every menu tick following
// the empty settings; the store stays.
void ReplaceProfileInstances();
// Drops all three (tests start from nothing).
void ResetGlobalInstances();
