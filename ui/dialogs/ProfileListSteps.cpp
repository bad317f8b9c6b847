/*
 * Gathers the steps the profile editors share. These are refusal boxes, the check that a profile
 * is loaded (closing the editor when none is), and the listing of the profiles stored under a key.
 * It also checks a new profile name against the names already listed, then asks before deleting a
 * profile's key and the keys two levels below it.
 */
#include "ui/dialogs/ProfileListSteps.h"

#include "channel/ProfileLists.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/ProfileRequired.h"
#include "core/clsRegistryAccess.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QWidget>

namespace {

const QString NullDeleteRefusal = "Unable to delete null profile." + LoadProfileHint();
const QString AlreadyDeletedRefusal =
    QStringLiteral("Unable to delete this profile, it seems it was already deleted.");
const QString DeleteRefusalTitle = QStringLiteral("Unable to Delete!");
const QString HivePrefix = QStringLiteral("HKCU\\");

// DeleteKey takes the path below the current user's hive.
int DeleteBelowHive(const QString& key) {
    // The prefix is removed only when it is there, so a path already below the hive passes
    // unchanged.
    return RegistryAccess->DeleteKey(key.startsWith(HivePrefix) ? key.mid(HivePrefix.size()) : key);
}

// Each key goes to DeleteKey only after the keys enumerated under it: grandchildren first, then
// the child, then the key. Nothing deeper than grandchildren is enumerated.
void DeleteTwoLevelsDeep(const QString& key) {
    QStringList children;
    RegistryAccess->EnumKeys(key, children);
    for (const QString& child : children) {
        const QString childKey = key + QLatin1Char('\\') + child;
        QStringList grandchildren;
        RegistryAccess->EnumKeys(childKey, grandchildren);
        for (const QString& grandchild : grandchildren)
            DeleteBelowHive(childKey + QLatin1Char('\\') + grandchild);
        DeleteBelowHive(childKey);
    }
    DeleteBelowHive(key);
}

} // namespace

void RefuseWithBox(const QString& text, const QString& title) {
    Prompts().MessageBox(text, PromptButtons::Ok, PromptIcon::Exclamation, title);
}

void RefuseAsNotSaved(const QString& notDone) {
    RefuseWithBox(notDone + ": the change could not be saved.", QStringLiteral("Not Saved!"));
}

bool ProfileLoadedOrClose(QWidget& editor, const QString& refusal) {
    if (ProfileLoaded())
        return true;
    Prompts().MessageBox(refusal, PromptButtons::Ok, PromptIcon::Exclamation,
                         QStringLiteral("No Profile Loaded"));
    editor.close();
    return false;
}

// A list the store could not read is no empty one: the chat says so.
QStringList ListedProfiles(const QString& parentKey) {
    QStringList names;
    // ReadFailure is checked whether or not there were subkeys, so a failed read is reported even
    // when the list ends up empty.
    const bool some = RegistryAccess->HaveSubkey(parentKey);
    if (some)
        RegistryAccess->EnumKeys(parentKey, names);
    if (const QString why = RegistryAccess->ReadFailure(); !why.isEmpty())
        AppendChatLine(ColorError,
                       QString("The list of profiles could not be read from %1: %2.")
                           .arg(QDir::toNativeSeparators(clsRegistryAccess::StoreFile()), why));
    if (!some)
        return names;
    // Exactly one backslash joins the parent key and each name.
    const QString parent = parentKey.endsWith(QLatin1Char('\\')) ? parentKey : parentKey + '\\';
    names.removeIf([&parent](const QString& name) {
        // A name holding a backslash would not be a single key, and a name whose key does not
        // exist is dropped as well.
        return name.contains(QLatin1Char('\\')) || !RegistryAccess->KeyExists(parent + name);
    });
    return names;
}

bool IsListedIgnoringCase(const QStringList& listed, const QString& name, const QString& except) {
    for (const QString& entry : listed)
        if (entry != except && entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsStorableProfileName(const QString& name) {
    return !name.contains(QLatin1Char('\\')) && name.size() <= clsRegistryAccess::MaxTextLength;
}

std::optional<QString> CheckNewProfileName(const QString& name, const QStringList& listed,
                                           const NewProfileTexts& texts, const QString& nullTitle,
                                           const QString& except) {
    // Only the first failing check shows a box, in this order: empty, not storable, already
    // listed.
    if (name.isEmpty()) {
        RefuseWithBox(texts.nullRefusal, nullTitle);
        return std::nullopt;
    }
    if (!IsStorableProfileName(name)) {
        RefuseWithBox(QStringLiteral("A profile name can hold neither a backslash (\\) nor more "
                                     "than %1 characters.")
                          .arg(clsRegistryAccess::MaxTextLength),
                      nullTitle);
        return std::nullopt;
    }
    if (IsListedIgnoringCase(listed, name, except)) {
        RefuseWithBox(texts.existsRefusal, QStringLiteral("Already Exists!"));
        return std::nullopt;
    }
    return name;
}

std::optional<QString> AskNewProfileName(const QStringList& listed, const NewProfileTexts& texts) {
    const QString name =
        Prompts().InputBox(texts.prompt, texts.title, QString()).value_or(QString());
    return CheckNewProfileName(name, listed, texts, QStringLiteral("Unable to Create!"));
}

DeleteOutcome ConfirmAndDeleteProfile(const QString& chosen, const QString& key,
                                      const QString& question) {
    // Checked in this order: a profile is chosen, the answer is Yes, and the key still exists.
    if (chosen.isEmpty()) {
        RefuseWithBox(NullDeleteRefusal, DeleteRefusalTitle);
        return DeleteOutcome::NothingChosen;
    }
    if (Prompts().MessageBox(question, PromptButtons::YesNoDefaultNo, PromptIcon::Question,
                             QStringLiteral("Delete?")) != PromptAnswer::Yes)
        return DeleteOutcome::NotConfirmed;
    // The key is checked after the answer, so one removed while the question was open is reported
    // and not deleted.
    if (!RegistryAccess->KeyExists(key)) {
        RefuseWithBox(AlreadyDeletedRefusal, DeleteRefusalTitle);
        return DeleteOutcome::AlreadyDeleted;
    }
    DeleteTwoLevelsDeep(key);
    return DeleteOutcome::Deleted;
}
