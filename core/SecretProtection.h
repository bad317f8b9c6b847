// Protection of the operator's secrets (passwords and CD keys) at rest: AES-256-GCM under a
// random per-user key kept owner-only in the settings folder. Every writer of a secret
// protects it here and every reader unprotects it here.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class clsRegistryAccess;

// Starts every protected value; a stored value without it is plain text.
inline const QString ProtectedValueMarker = QStringLiteral("{QVSEC1}");
// The longest secret, in UTF-8 bytes, whose protected form still reads back whole.
constexpr int MaxSecretBytes = 155;

bool IsProtectedValue(const QString& stored);

// The protected form of plain for the store, creating the user's key on first use; the empty
// text for the empty secret, which needs no key. Nothing (after one ColorError line naming
// valueName) when the secret is too long or no key can be had: a missing key is never made
// anew while the store holds values protected with it.
std::optional<QString> ProtectSecret(clsRegistryAccess& store, const QString& plain,
                                     const QString& valueName);

// Whether a secret can be protected now: the key file reads, or it can be made. Says nothing.
bool CanProtectSecrets(clsRegistryAccess& store);

// The question put before StartNewSecretKey when the typed secrets (value names) cannot be
// protected: what a new key gives up, and what No keeps.
QString NewSecretKeyQuestion(const QStringList& valueNames);

// The way out of a key lost for good, once the operator agreed: every protected value in the
// store (none of which can be read without the key) is emptied in one store write, and a new
// key takes the place of the missing or damaged key file. Nothing is done while the key file
// reads. Nothing when the new key is in place, else why not (said whole, as a box says it);
// the protected values stay unless the store took their emptying.
std::optional<QString> StartNewSecretKey(clsRegistryAccess& store);

// Why a protected value cannot be read.
enum class SecretFailure { KeyMissing, KeyDamaged, WrongKeyOrDamaged };

// The secret behind a stored value: a value without the marker is returned unchanged; nothing
// (and why) for a protected value that does not decrypt.
std::optional<QString> TryUnprotectSecret(const QString& stored, SecretFailure* why = nullptr);

// The same, a value that does not decrypt reading as the empty text after one ColorError line
// naming valueName and why.
QString UnprotectSecret(const QString& stored, const QString& valueName);

// The ColorError text naming the values that cannot be read and why.
QString UnreadableSecretsLine(const QStringList& valueNames, SecretFailure why);

// A secret value read from and written to the store, protected on the way in. A write of the
// empty text leaves a stored value that cannot be decrypted as it is (it was read as empty),
// and no new key is made while the store holds values protected with a missing one.
QString ReadSecret(clsRegistryAccess& store, const QString& path, const QString& valueName);
bool WriteSecret(clsRegistryAccess& store, const QString& path, const QString& valueName,
                 const QString& plain);

// Reads the secrets of one key, naming all that cannot be read in one ColorError line.
class SecretReader {
public:
    SecretReader(clsRegistryAccess& store, QString path);
    // The secret, or the empty text when it cannot be read.
    QString Read(const QString& valueName);
    // The one line for every value that could not be read since the last report.
    void Report();

private:
    clsRegistryAccess& store_;
    QString path_;
    QStringList unreadable_;
    SecretFailure why_ = SecretFailure::WrongKeyOrDamaged;
};
