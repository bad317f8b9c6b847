/*
 * Both checks read global state: IsLoggedOn reads the logon tick and the socket, and
 * ProfileIsWarcraftIII reads the config's product code, compared in upper case.
 */
#include "ui/main/LogonState.h"

#include "connection/ConnectionDriver.h"
#include "core/BotState.h"
#include "core/Globals.h"
#include "core/clsConfig.h"

bool IsLoggedOn(const ConnectionDriver& connector) {
    return LoggedOnTick > 0 && connector.wsBNCS.IsConnected();
}

bool ProfileIsWarcraftIII() {
    // Without a Config the product is empty, so the check fails.
    const QString product = Config ? Config->ProductID().toUpper() : QString();
    return product == "WAR3" || product == "W3XP";
}
