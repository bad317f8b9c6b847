// The profile editor's secrets: which are written, and what a lost key leaves of them.
#include "ui/dialogs/ProfileSecrets.h"

#include "core/SecretProtection.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"
#include "ui/dialogs/ProfileListSteps.h"

#include <QLineEdit>
#include <QStringList>

namespace {
const QString NewKeyTitle = QStringLiteral("Start a New Key?");
} // namespace

// A field left alone is written only to protect a secret still stored as plain text. One stored
// protected stays as it is: read, its text is unchanged; unreadable, the empty field would
// destroy it; stored anew meanwhile (a password change), the running program's value wins.
std::optional<QString> SecretToWrite(clsRegistryAccess& store, const SecretField& secret,
                                     const QString& configurationPath) {
    const QString typed = secret.field->text();
    if (typed != secret.shown)
        return typed;
    const QString stored = store.ReadString(configurationPath, secret.valueName, QString());
    if (stored.isEmpty() || IsProtectedValue(stored) || stored != secret.shown)
        return std::nullopt;
    return typed;
}

// With the key lost for good no secret can be protected: a secret typed anew asks, once for
// all of them, whether to start a new key. Left out of the Save, and so kept as stored, are then
// the typed ones after No and those left alone that wait to be protected.
bool ProtectableSecrets(clsRegistryAccess& store, const EditedSecrets& secrets,
                        const QList<SecretField>& fields, QList<int>& leftOut,
                        const QString& refusalTitle) {
    if (CanProtectSecrets(store))
        return true;
    QStringList typed;
    for (size_t i = 0; i < secrets.size(); ++i)
        if (*secrets[i].plain && !(*secrets[i].plain)->isEmpty() &&
            fields[int(i)].field->text() != fields[int(i)].shown)
            typed << secrets[i].valueName;
    if (!typed.isEmpty() &&
        Prompts().MessageBox(NewSecretKeyQuestion(typed), PromptButtons::YesNoDefaultNo,
                             PromptIcon::Exclamation, NewKeyTitle) == PromptAnswer::Yes) {
        if (const std::optional<QString> why = StartNewSecretKey(store)) {
            RefuseWithBox(*why + QStringLiteral(" The profile was not saved."), refusalTitle);
            return false;
        }
        return true;
    }
    for (size_t i = 0; i < secrets.size(); ++i) {
        if (*secrets[i].plain && !(*secrets[i].plain)->isEmpty()) {
            secrets[i].plain->reset();
            leftOut.append(int(i));
        }
    }
    return true;
}
