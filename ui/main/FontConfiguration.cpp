#include "ui/main/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <system_error>
#include <thread>

namespace {

std::thread& Loader() {
    static std::thread loader;
    return loader;
}

} // namespace

void StartLoadingFontConfiguration() {
    if (Loader().joinable())
        return;
    try {
        Loader() = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a thread the first font reads the configuration, as it would anyway.
    }
}

void WaitForFontConfiguration() {
    if (Loader().joinable())
        Loader().join();
}
