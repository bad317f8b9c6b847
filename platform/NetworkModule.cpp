#include "platform/NetworkModule.h"

#include <dlfcn.h>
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
    // Found through the run path of the program, which names the folder the module is built in.
    const char* fileName = QUORVANEL_NETWORK_MODULE;
    bool started = false;
    network::INetwork* network = nullptr;
    std::thread thread;
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

// The module stays loaded for the rest of the process: its sockets may live to the end.
network::INetwork* Load(const char* fileName) {
    void* module = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return nullptr;
    auto entry = reinterpret_cast<network::INetwork* (*)()>(dlsym(module, QUORVANEL_NETWORK_ENTRY));
    return entry ? entry() : nullptr;
}

} // namespace

void StartLoadingNetworkModule() {
    Loader& loader = TheLoader();
    if (loader.started)
        return;
    try {
        loader.thread = std::thread([&loader] { loader.network = Load(loader.fileName); });
        loader.started = true;
    } catch (const std::system_error&) {
        // Without a thread the first connection or fetch loads the module.
    }
}

network::INetwork* Network() {
    Loader& loader = TheLoader();
    if (!loader.started) {
        loader.started = true;
        loader.network = Load(loader.fileName);
    }
    loader.Wait();
    return loader.network;
}

void SetNetworkModuleFile(const char* fileName) {
    TheLoader().fileName = fileName;
}
