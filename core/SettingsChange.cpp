/*
 * Makes a settings change all-or-nothing. The settings and logon settings are copied first, then
 * the setters run inside one store batch, with chat lines collected through Told and moderation
 * actions held. After a commit both kinds of work run; after a refusal the copies and their menu
 * states return.
 */
#include "core/SettingsChange.h"

#include "core/Globals.h"
#include "core/SettingsActions.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "core/clsSettings.h"

#include <QList>
#include <utility>

namespace {

// What the setters of the change in progress told, if one is in progress.
QList<std::function<void()>>* Told = nullptr;

} // namespace

void RunOnceKept(const std::function<void()>& work) {
    if (Told)
        Told->append(work);
    else
        work();
}

bool StoreSettingsChange(const std::function<void()>& change, bool* tooLong) {
    const clsSettings settingsBefore = *Settings;
    const clsConfig configBefore = *Config;
    bool stored = false;
    QList<std::function<void()>> told;
    {
        HeldSettingsActions actions;
        {
            QList<std::function<void()>>* const outer = std::exchange(Told, &told);
            clsRegistryAccess::Batch batch(*RegistryAccess);
            change();
            Told = outer;
            stored = batch.Commit();
            if (tooLong)
                *tooLong = batch.RefusedTooLong();
        }
        if (stored) {
            // Told was put back before the commit, so these lines go through RunOnceKept and join
            // an outer change's list when one is running.
            for (const std::function<void()>& work : told)
                RunOnceKept(work);
            actions.RunHeld();
        }
    }
    if (!stored) {
        *Settings = settingsBefore;
        *Config = configBefore;
        Settings->TickMenuItems();
        Config->EnableMenuItems();
    }
    return stored;
}
