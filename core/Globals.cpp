/*
 * Holds the three global instances, which each function sets or drops together.
 */
#include "core/Globals.h"

#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"

qint64 StartTick = 0;
std::unique_ptr<clsConfig> Config;
std::unique_ptr<clsSettings> Settings;
std::unique_ptr<clsRegistryAccess> RegistryAccess;

void CreateGlobalInstances() {
    Config = std::make_unique<clsConfig>();
    Settings = std::make_unique<clsSettings>();
    RegistryAccess = std::make_unique<clsRegistryAccess>();
}

void ReplaceProfileInstances() {
    Config = std::make_unique<clsConfig>();
    Settings = std::make_unique<clsSettings>();
    // Ticks the menu items to match the fresh Settings instead of the replaced profile's.
    Settings->TickMenuItems();
}

void ResetGlobalInstances() {
    Config.reset();
    Settings.reset();
    RegistryAccess.reset();
}
