#include "platform/NetworkModule.h"

#include <dlfcn.h>

namespace {

struct Loader {
    // Where the build puts the module.
    const char* fileName = QUORVANEL_NETWORK_MODULE;
    bool loaded = false;
    network::INetwork* network = nullptr;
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

network::INetwork* Network() {
    Loader& loader = TheLoader();
    if (!loader.loaded) {
        loader.loaded = true;
        loader.network = Load(loader.fileName);
    }
    return loader.network;
}

void SetNetworkModuleFile(const char* fileName) {
    TheLoader().fileName = fileName;
}
