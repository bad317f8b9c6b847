#include "platform/CryptoLibrary.h"

#include "platform/StartupThread.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>

namespace {

// dlerror()'s text of the last failed call, or a plain word when it has none.
std::string LoaderError() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}

template <class Function>
bool ResolveOne(void* library, const char* name, Function& function, std::string& error) {
    dlerror();
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (function != nullptr)
        return true;
    error = LoaderError();
    return false;
}

// Every function or none; on failure the error names the first one missing.
bool Resolve(void* library, CryptoFunctions& functions, std::string& error) {
#define QV_CRYPTO_RESOLVE(name) &&ResolveOne(library, #name, functions.name, error)
    return true QV_CRYPTO_FUNCTIONS(QV_CRYPTO_RESOLVE);
#undef QV_CRYPTO_RESOLVE
}

// Loaded libraries stay: the functions handed out must stay callable until the process ends.
bool Load(const char* fileName, CryptoFunctions& functions, std::string& error) {
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        error = LoaderError();
        return false;
    }
    CryptoFunctions found{};
    if (!Resolve(library, found, error)) {
        dlclose(library);
        return false;
    }
    functions = found;
    return true;
}

std::string FailureText(const char* fileName, const std::string& error) {
    return std::string("libcrypto (") + fileName + ") could not be loaded: " + error;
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
    std::string failure;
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
        std::string error;
        loader.loaded = Load(loader.fileName, loader.functions, error);
        loader.tried = true;
        loader.failure = loader.loaded ? std::string() : FailureText(loader.fileName, error);
        // Said once, as it happens; standard error is the program's log.
        if (!loader.loaded)
            std::fprintf(stderr, "Quorvanel: %s\n", loader.failure.c_str());
    }
    return loader.loaded ? &loader.functions : nullptr;
}

std::string CryptoLibraryFailure() {
    Loader& loader = TheLoader();
    std::lock_guard guard(loader.lock);
    return loader.failure;
}

void LoadCryptoLibraryFrom(const char* fileName) {
    Loader& loader = TheLoader();
    std::lock_guard guard(loader.lock);
    loader.fileName = fileName;
    loader.tried = false;
    loader.loaded = false;
    loader.failure.clear();
}
