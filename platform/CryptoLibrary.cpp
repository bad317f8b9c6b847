#include "platform/CryptoLibrary.h"

#include "platform/StartupThread.h"

#include <dlfcn.h>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER
#endif
#endif

namespace {

// Binds libcrypto's few thousand references to its own symbols within libcrypto, instead of
// looking each up through every library the program loaded before it: the load then takes half
// the time. The address sanitizer refuses this, as libcrypto would bypass its allocator.
#if defined(RTLD_DEEPBIND) && !defined(QV_ADDRESS_SANITIZER)
constexpr int OwnSymbolsFirst = RTLD_DEEPBIND;
#else
constexpr int OwnSymbolsFirst = 0;
#endif

// Every function or none.
bool Resolve(void* library, CryptoFunctions& functions) {
    bool all = true;
#define QV_CRYPTO_RESOLVE(name)                                                                    \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, #name));            \
    all = all && functions.name != nullptr;
    QV_CRYPTO_FUNCTIONS(QV_CRYPTO_RESOLVE)
#undef QV_CRYPTO_RESOLVE
    return all;
}

// Loaded libraries stay: the functions handed out must stay callable until the process ends.
bool Load(const char* fileName, CryptoFunctions& functions) {
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL | OwnSymbolsFirst);
    if (library == nullptr)
        return false;
    CryptoFunctions found{};
    if (!Resolve(library, found)) {
        dlclose(library);
        return false;
    }
    functions = found;
    return true;
}

// The thread and the outcome in one object, so that the thread is joined before what it writes
// goes.
struct Loader {
    ~Loader() { thread.Join(); }
    StartupThread thread;
    std::mutex lock; // held while loading: a caller waits for the load
    const char* fileName = CryptoLibraryFileName;
    bool tried = false;
    bool loaded = false;
    CryptoFunctions functions{};
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

} // namespace

void StartLoadingCryptoLibrary() {
    TheLoader().thread.Start([] { CryptoLibrary(); });
}

const CryptoFunctions* CryptoLibrary() {
    Loader& loader = TheLoader();
    std::lock_guard guard(loader.lock);
    if (!loader.tried) {
        loader.loaded = Load(loader.fileName, loader.functions);
        loader.tried = true;
    }
    return loader.loaded ? &loader.functions : nullptr;
}

void LoadCryptoLibraryFrom(const char* fileName) {
    Loader& loader = TheLoader();
    std::lock_guard guard(loader.lock);
    loader.fileName = fileName;
    loader.tried = false;
    loader.loaded = false;
}
