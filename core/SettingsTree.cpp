/*
 * Builds the store paths of profile and queue-profile keys from their prefixes, records the
 * program folder, tells secret value names apart, and reads which profile to load.
 */
#include "core/SettingsTree.h"

#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"
#include "platform/ProgramFiles.h"

#include <QDir>

bool IsSecretValue(const QString& valueName) {
    // Matched against every ConfigFields row flagged secret, ignoring case, so a value name in any
    // case counts as that secret.
    for (const ConfigField& field : ConfigFields)
        if (field.secret &&
            valueName.compare(QLatin1String(field.valueName), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ProfileKey(const QString& profile) {
    return ProfilesKeyPrefix + profile;
}

QString ProfileSubkey(const QString& profile, const QString& subkey) {
    return ProfileKey(profile) + QLatin1Char('\\') + subkey;
}

QString QueueProfileKey(const QString& queueProfile) {
    return QueuesKeyPrefix + queueProfile;
}

void WriteApplicationPath(clsRegistryAccess& store) {
    store.WriteString(SettingsRootKey, RootValueApplicationPath,
                      QDir::toNativeSeparators(ProgramFolder()));
}

// Deleting the loaded profile leaves the root value empty.
std::optional<QString> ReadLastProfile(clsRegistryAccess& store) {
    // Reads at most twice; the first read whose failure text is empty is used as it stands, even
    // when the value is missing.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString value = store.ReadString(SettingsRootKey, RootValueProfile, QString());
        if (store.ReadFailure().isEmpty())
            return LastProfileOf(value);
    }
    return std::nullopt;
}

// An empty value gives "Default"; any other name is returned unchanged.
QString LastProfileOf(const QString& rootValue) {
    return rootValue.isEmpty() ? DefaultProfileName : rootValue;
}
