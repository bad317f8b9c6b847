#include "channel/Mailbox.h"

#include "channel/ProfileLists.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"

namespace {
// A name that cannot be one key name would address the mail key itself or a key below it.
bool HasMailboxKey(const QString& user) {
    return RegistryAccess && Config && !Config->Profile().isEmpty() && IsStorableEntryName(user);
}
} // namespace

bool HasMail(const QString& user) {
    return HasMailboxKey(user) && RegistryAccess->KeyExists(ProfileListEntryKey(MailKey, user));
}

bool GetMail(const QString& user, QStringList& messages, QStringList& senders) {
    messages = QStringList{QString()};
    senders = QStringList{QString()};
    if (!HasMailboxKey(user))
        return false;
    const QString key = ProfileListEntryKey(MailKey, user);
    QStringList names, values;
    if (RegistryAccess->EnumValues(key, names, values, clsRegistryAccess::AnyType) <= 0)
        return false;
    messages = values;
    senders = names;
    return true;
}
