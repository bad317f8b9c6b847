#include "core/SettingsChange.h"

#include "core/Globals.h"
#include "core/SettingsActions.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"

bool StoreSettingsChange(const std::function<void()>& change, bool* tooLong) {
    const clsSettings settingsBefore = *Settings;
    const clsConfig configBefore = *Config;
    bool stored = false;
    {
        HeldSettingsActions actions;
        {
            clsRegistryAccess::Batch batch(*RegistryAccess);
            change();
            stored = batch.Commit();
            if (tooLong)
                *tooLong = batch.RefusedTooLong();
        }
        if (stored)
            actions.RunHeld();
    }
    if (!stored) {
        *Settings = settingsBefore;
        *Config = configBefore;
        Settings->TickMenuItems();
        Config->EnableMenuItems();
    }
    return stored;
}
