/*
 * Builds the refusal wording; NoProfileRefusal is the reason followed by the hint.
 */
#include "core/ProfileRequired.h"

#include "core/Globals.h"
#include "core/clsConfig.h"

bool ProfileLoaded() {
    // With no Config instance at all, as after ResetGlobalInstances, no profile counts as loaded.
    return Config && !Config->Profile().isEmpty();
}

QString LoadProfileHint() {
    return QStringLiteral(" A profile needs to be loaded in order for this bot to function press "
                          "Ctrl+O to create/load a profile.");
}

QString NoProfileReason(const QString& notDone) {
    return notDone + QStringLiteral(": no configuration profile is loaded.");
}

QString NoProfileRefusal(const QString& notDone) {
    return NoProfileReason(notDone) + LoadProfileHint();
}
