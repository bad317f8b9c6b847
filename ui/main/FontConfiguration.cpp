/*
 * Runs FcInit on a function-local static StartupThread, so that Start and Join always act on the
 * same thread object.
 */
#include "ui/main/FontConfiguration.h"

#include "platform/StartupThread.h"

#include <fontconfig/fontconfig.h>

namespace {

StartupThread& TheLoader() {
    static StartupThread loader;
    return loader;
}

} // namespace

void StartLoadingFontConfiguration() {
    TheLoader().Start([] { FcInit(); });
}

void WaitForFontConfiguration() {
    TheLoader().Join();
}
