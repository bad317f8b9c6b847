// Points the libcrypto load at another file for as long as it lives, so that a test sees the
// program without libcrypto; the real library is back afterwards.
#pragma once

#include "platform/CryptoLibrary.h"

namespace testsupport {

class CryptoLibraryFrom {
public:
    explicit CryptoLibraryFrom(const char* fileName) { LoadCryptoLibraryFrom(fileName); }
    ~CryptoLibraryFrom() { LoadCryptoLibraryFrom(CryptoLibraryFileName); }
    CryptoLibraryFrom(const CryptoLibraryFrom&) = delete;
    CryptoLibraryFrom& operator=(const CryptoLibraryFrom&) = delete;
};

} // namespace testsupport
