// The profile editor's four secrets (the passwords and the CD keys): which field and value
// each is, which of them a Save writes, and what becomes of them when the key that protects
// them is lost.
#pragma once

#include "core/SettingsTree.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <type_traits>

class QLineEdit;
class clsRegistryAccess;

// One secret field of the editor.
struct SecretField {
    QLineEdit* field;
    QString valueName;
    QString shown; // the text the field was filled with
};

// A secret of some profile values, with its field's label and its value's name.
template <typename Plain> struct LabelledSecret {
    const char* label;
    const char* valueName;
    Plain* plain;
};

// The four secrets of the values, in the order of the editor's secret fields.
template <typename Values> auto SecretsOf(Values& v) {
    using Plain = std::remove_pointer_t<decltype(&v.Password)>;
    return std::array<LabelledSecret<Plain>, 4>{{
        {"Password:", SecretValuePassword, &v.Password},
        {"New Password:", SecretValueNewPassword, &v.NewPassword},
        {"Cdkey:", SecretValueCdkey, &v.CDKey},
        {"Expansion Cdkey:", SecretValueExpansionCdkey, &v.ExpansionCdkey},
    }};
}
using EditedSecrets = std::array<LabelledSecret<std::optional<QString>>, 4>;

// The field's text, or nothing when the secret stored at the configuration path is to stay as
// it is.
std::optional<QString> SecretToWrite(clsRegistryAccess& store, const SecretField& secret,
                                     const QString& configurationPath);
// Leaves out of the secrets (their places in leftOut) those that cannot be protected, after
// asking about a new key when one was typed; false when the Save ends here (said in a box of
// that title).
bool ProtectableSecrets(clsRegistryAccess& store, const EditedSecrets& secrets,
                        const QList<SecretField>& fields, QList<int>& leftOut,
                        const QString& refusalTitle);
