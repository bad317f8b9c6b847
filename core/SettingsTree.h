// Where the program's settings live in the store: the root key with its two values, the
// prefixes of the configuration-profile and queue-profile keys, and the names of the keys
// and values below a profile that more than one part of the program uses.
#pragma once

#include <QString>
#include <optional>

class clsRegistryAccess;

inline const QString SettingsRootKey = QStringLiteral("HKCU\\Software\\Quorvanel");
// Followed by a profile name and a subkey such as "\Configuration".
inline const QString ProfilesKeyPrefix = QStringLiteral("HKCU\\Software\\Quorvanel\\Profiles\\");
// Followed by a queue profile name; the key itself holds the selected queue profile's name.
inline const QString QueuesKeyPrefix = QStringLiteral("HKCU\\Software\\Quorvanel\\Queues\\");

// Values of the root key, and the "Queues" key's name of the selected queue profile.
inline const QString RootValueProfile = QStringLiteral("Profile");
inline const QString RootValueApplicationPath = QStringLiteral("ApplicationPath");
// The host (and port, when not 80) of the server the hourly update check asks.
inline const QString RootValueUpdateServer = QStringLiteral("UpdateServer");
inline const QString DefaultUpdateServer = QStringLiteral("www.quorvanel.net");
inline const QString QueuesValueProfile = QStringLiteral("Profile");
inline const QString DefaultProfileName = QStringLiteral("Default");

// Subkeys of a profile key.
inline const QString ConfigurationKey = QStringLiteral("Configuration");
inline const QString DisplayKey = QStringLiteral("Display");
inline const QString ModerationKey = QStringLiteral("Moderation");
inline const QString PhrasebansKey = QStringLiteral("Phrasebans");
inline const QString ClanBansKey = QStringLiteral("ClanBans");
inline const QString DatabaseKey = QStringLiteral("Database");
inline const QString MailKey = QStringLiteral("Mail");

// Values of a list entry's key.
inline const QString EntryValuePhrase = QStringLiteral("Phrase");
inline const QString EntryValueRank = QStringLiteral("Rank");
inline const QString EntryValueAddedBy = QStringLiteral("AddedBy");
inline const QString EntryValueAddedTime = QStringLiteral("AddedTime");

// The other values of a profile's "Configuration" key that the loader and the profile editor
// share.
inline constexpr char ConfigValueUsername[] = "Username";
inline constexpr char ConfigValueEmail[] = "Email";
inline constexpr char ConfigValueNewEmail[] = "NewEmail";
inline constexpr char ConfigValueResetPassword[] = "ResetPassword";
inline constexpr char ConfigValueServer[] = "Server";
inline constexpr char ConfigValueBnlsServer[] = "bnlsServer";
inline constexpr char ConfigValueProductID[] = "ProductID";
inline constexpr char ConfigValueVerbyte[] = "Verbyte";
inline constexpr char ConfigValueHashPath[] = "HashPath";
inline constexpr char ConfigValueChannel[] = "Channel";
inline constexpr char ConfigValueTrigger[] = "Trigger";
inline constexpr char ConfigValuePing[] = "Ping";
inline constexpr char ConfigValueLagPlug[] = "Lag Plug"; // shown and kept, unused
inline constexpr char ConfigValueUseProxy[] = "UseProxy";
inline constexpr char ConfigValueProxyIP[] = "ProxyIP";
inline constexpr char ConfigValueProxyPort[] = "ProxyPort";

// The operator's secrets in a profile's "Configuration" key; they are stored only protected
// (core/SecretProtection.h). The secrets are the rows of ConfigFields (core/clsConfig.h) that
// say so.
inline constexpr char SecretValuePassword[] = "Password";
inline constexpr char SecretValueNewPassword[] = "NewPassword";
inline constexpr char SecretValueCdkey[] = "Cdkey";
inline constexpr char SecretValueExpansionCdkey[] = "ExpansionCdkey";
bool IsSecretValue(const QString& valueName);

// ProfilesKeyPrefix + profile, and that followed by "\" + subkey.
QString ProfileKey(const QString& profile);
QString ProfileSubkey(const QString& profile, const QString& subkey);
// QueuesKeyPrefix + the queue profile's name.
QString QueueProfileKey(const QString& queueProfile);

// Records the folder of the running program as the root value "ApplicationPath"; called at
// every start.
void WriteApplicationPath(clsRegistryAccess& store);

// The root value "Profile", the profile to load at start-up; "Default" when it is missing or
// empty. Nothing when the store could not be read (store.ReadFailure() says why), even when
// asked twice: a name read as missing then would load another profile in its place.
std::optional<QString> ReadLastProfile(clsRegistryAccess& store);
// The profile that the root value "Profile" as read names.
QString LastProfileOf(const QString& rootValue);
