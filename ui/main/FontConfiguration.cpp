#include "ui/main/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <system_error>
#include <thread>

namespace {

// Joined at the latest when the program's objects are destroyed, should main end early.
struct Loader {
    ~Loader() { Wait(); }
    void Wait() {
        if (thread.joinable())
            thread.join();
    }
    std::thread thread;
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

} // namespace

void StartLoadingFontConfiguration() {
    Loader& loader = TheLoader();
    if (loader.thread.joinable())
        return;
    try {
        loader.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // Without a thread the first font reads the configuration, as it would anyway.
    }
}

void WaitForFontConfiguration() {
    TheLoader().Wait();
}
