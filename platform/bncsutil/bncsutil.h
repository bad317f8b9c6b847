// The hashing library's C-style interface: version check, executable information, password
// hashes, CD-key decoding and the NLS (SRP) logon. Every call reports failure by its result
// (0, -1) and never trusts what it is handed: texts from a server, files on disk, CD keys and
// handles are all checked before use.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The library's version, major * 10000 + minor * 100 + patch.
uint32_t bncsutil_getVersion(void);
// Writes the version text and its NUL into a buffer of at least 12 bytes; the count of
// characters written (without the NUL), 0 when the buffer is missing.
int bncsutil_getVersionString(char* outBuffer);

// Nonzero when the CD-key decoder passed its self-test and is ready, libcrypto (which it and
// the NLS logon hash with) loaded.
int kd_init(void);

// The number 0..7 carried by a version-check archive name ("ver-IX86-3.mpq", "IX86ver3.mpq"),
// or a negative value when the name carries none.
int extractMPQNumber(const char* mpqName);

// Runs the server's version-check formula over the three files; 1 on success with the result
// in *checksum, 0 on any failure (bad formula, bad MPQ number, unreadable file).
int checkRevisionFlat(const char* formula, const char* file1, const char* file2, const char* file3,
                      int mpqNumber, uint32_t* checksum);

// Writes "<name> MM/DD/YY hh:mm:ss <size>" (NUL-terminated, cut to the buffer) and stores the
// executable's product version. Returns 0 on failure, else the buffer size the text needs,
// its NUL included; a result above bufferSize means the text was cut. Platform 1 (x86 PE) only.
uint32_t getExeInfo(const char* fileName, char* exeInfo, size_t bufferSize, uint32_t* version,
                    int platform);

// Old logon system: the 20-byte broken-SHA-1 password hash, and the hash of both tokens with it.
// Nonzero on success.
int doubleHashPassword(const char* password, uint32_t clientToken, uint32_t serverToken,
                       char* outBuffer);
int hashPassword(const char* password, char* outBuffer);

// CD-key decoders. kd_create gives a handle, or -1 when the key is not valid.
int kd_create(const char* cdkey, int keyLength);
// Computes the key hash over both tokens; its length in bytes (20), 0 on failure.
int kd_calculateHash(int decoder, uint32_t clientToken, uint32_t serverToken);
// Copies the hash computed by kd_calculateHash; nonzero on success.
int kd_getHash(int decoder, char* outBuffer);
// The key's product and public values, 0 for a handle that is not valid.
uint32_t kd_product(int decoder);
uint32_t kd_val1(int decoder);
// The length of the key as decoded, without dashes and blanks (13, 16 or 26); 0 for a handle
// that is not valid.
int kd_length(int decoder);
// Releases a decoder; nonzero when the handle was valid.
int kd_free(int decoder);

// NLS logon state for one account and password; 0 on failure.
uint32_t nls_init(const char* username, const char* password);
// Writes the 32-byte public value A; nonzero on success.
int nls_get_A(uint32_t nls, char* out);
// Writes salt (32), verifier (32), the account name and a NUL; the count of bytes written,
// 0 when the buffer is too small or the handle is not valid.
int nls_account_create(uint32_t nls, char* buffer, size_t bufferSize);
// Writes the 20-byte proof M1 for the server's 32-byte B and salt and keeps what the check of
// M2 needs; nonzero on success.
int nls_get_M1(uint32_t nls, char* out, const char* B, const char* salt);
// Nonzero when the server's 20-byte M2 is right. With B and salt both null, the values kept by
// the last nls_get_M1 are used.
int nls_check_M2(uint32_t nls, const char* M2, const char* B, const char* salt);
// Writes the 84-byte password-change proof (M1 of the current password, a new salt, the new
// verifier) and gives a new NLS handle for the new password, or 0; the old handle stays valid.
uint32_t nls_account_change_proof(uint32_t nls, char* buffer, const char* newPassword,
                                  const char* B, const char* salt);
// Releases an NLS state; nonzero when the handle was valid.
int nls_free(uint32_t nls);

#ifdef __cplusplus
}
#endif
