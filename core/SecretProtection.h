// Protection of the operator's secrets (passwords and CD keys) at rest: AES-256-GCM under a
// random per-user key kept owner-only in the settings folder. Every writer of a secret
// protects it here and every reader unprotects it here.
#pragma once

#include <QString>
#include <optional>

class clsRegistryAccess;

// Starts every protected value; a stored value without it is plain text.
inline const QString ProtectedValueMarker = QStringLiteral("{QVSEC1}");
// The longest secret, in UTF-8 bytes, whose protected form still reads back whole.
constexpr int MaxSecretBytes = 155;

bool IsProtectedValue(const QString& stored);

// The protected form of plain, creating the user's key on first use. Nothing (after one
// ColorError line naming valueName) when the key cannot be had or the secret is too long.
std::optional<QString> ProtectSecret(const QString& plain, const QString& valueName);

// The secret behind a stored value: a value without the marker is returned unchanged; a
// protected value that does not decrypt (another key, damaged text) reads as the empty text
// after one ColorError line naming valueName.
QString UnprotectSecret(const QString& stored, const QString& valueName);

// A secret value read from and written to the store, protected on the way in.
QString ReadSecret(clsRegistryAccess& store, const QString& path, const QString& valueName);
bool WriteSecret(clsRegistryAccess& store, const QString& path, const QString& valueName,
                 const QString& plain);
