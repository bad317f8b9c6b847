// libcrypto, loaded at run time instead of linked: a linked library is mapped and relocated
// before main runs, on every start, while nothing needs it until the first secret is read or
// the first logon is hashed. It loads on a thread of its own while the main window is built;
// every call goes through the table of its functions resolved here.
#pragma once

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <string>

// Every libcrypto function the program calls.
#define QV_CRYPTO_FUNCTIONS(X)                                                                     \
    X(BN_CTX_free)                                                                                 \
    X(BN_CTX_new)                                                                                  \
    X(BN_add)                                                                                      \
    X(BN_bin2bn)                                                                                   \
    X(BN_bn2lebinpad)                                                                              \
    X(BN_clear_free)                                                                               \
    X(BN_hex2bn)                                                                                   \
    X(BN_is_zero)                                                                                  \
    X(BN_lebin2bn)                                                                                 \
    X(BN_mod_exp)                                                                                  \
    X(BN_mod_sub)                                                                                  \
    X(BN_mul)                                                                                      \
    X(BN_new)                                                                                      \
    X(BN_nnmod)                                                                                    \
    X(BN_set_word)                                                                                 \
    X(CRYPTO_memcmp)                                                                               \
    X(EVP_CIPHER_CTX_ctrl)                                                                         \
    X(EVP_CIPHER_CTX_free)                                                                         \
    X(EVP_CIPHER_CTX_new)                                                                          \
    X(EVP_DecryptFinal_ex)                                                                         \
    X(EVP_DecryptInit_ex)                                                                          \
    X(EVP_DecryptUpdate)                                                                           \
    X(EVP_Digest)                                                                                  \
    X(EVP_EncryptFinal_ex)                                                                         \
    X(EVP_EncryptInit_ex)                                                                          \
    X(EVP_EncryptUpdate)                                                                           \
    X(EVP_aes_256_gcm)                                                                             \
    X(EVP_sha1)                                                                                    \
    X(OPENSSL_cleanse)                                                                             \
    X(RAND_bytes)                                                                                  \
    X(RAND_priv_bytes)

// The functions, each under its libcrypto name and with its libcrypto type.
struct CryptoFunctions {
#define QV_CRYPTO_POINTER(name) decltype(&::name) name;
    QV_CRYPTO_FUNCTIONS(QV_CRYPTO_POINTER)
#undef QV_CRYPTO_POINTER
};

inline constexpr const char* CryptoLibraryFileName = "libcrypto.so.3";

// Starts loading libcrypto on a thread of its own; once is enough. The main window starts it once
// the font configuration is read: beside the application object's start it would hold the
// dynamic loader while the platform plugin loads, and beside the font configuration's reading it
// slows that reading, which the window waits for. The thread is joined at the latest when the
// program's objects are destroyed.
void StartLoadingCryptoLibrary();

// The functions, waiting for the load started above, or loading on the calling thread when none
// was started. Nothing when the library cannot be loaded or lacks one of them. The first answer
// stays the answer, so that what found the library once finds it again. Safe from any thread.
const CryptoFunctions* CryptoLibrary();

// Why the last load failed, naming the library's file and giving the dynamic loader's text;
// empty when it loaded or was not tried. The same text goes to standard error when it fails.
std::string CryptoLibraryFailure();

// For tests, while nothing made with the library is alive: forgets what the last load found, so
// that the next CryptoLibrary() loads fileName (CryptoLibraryFileName puts the real one back).
// What was loaded stays loaded.
void LoadCryptoLibraryFrom(const char* fileName);
