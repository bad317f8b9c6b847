/*
 * Helpers shared by the lists kept under the loaded profile. They check entry names, build store
 * paths from the profile loaded at call time, delete entry keys, and fill in a default adder and
 * time. LoadLeftovers holds refusals and unfilled entries from a load done away from the main
 * thread until Finish says and fills them there.
 */
#include "channel/ProfileLists.h"

#include "channel/AddedTime.h"
#include "core/ChatLine.h"
#include "core/Globals.h"
#include "core/SettingsTree.h"
#include "core/clsConfig.h"
#include "core/clsRegistryAccess.h"

namespace {
// Key deletion takes a path below the current user's hive, without the "HKCU\" prefix.
QString BelowCurrentUser(const QString& path) {
    // Drops as many leading characters as the prefix has, so the path must begin with "HKCU\".
    return path.mid(QStringLiteral("HKCU\\").size());
}
} // namespace

bool IsStorableEntryName(const QString& name) {
    return !name.isEmpty() && name.size() <= clsRegistryAccess::MaxTextLength &&
           !name.contains('\\');
}

QString UnstorableNameReason() {
    return QString(" must not be empty, be longer than %1 characters or contain a backslash.")
        .arg(clsRegistryAccess::MaxTextLength);
}

QString ProfileListKey(const QString& listKey) {
    // The profile name is read at each call, so a path built before a profile switch names the old
    // profile's key.
    return ProfileSubkey(Config->Profile(), listKey);
}

QString ProfileListEntryKey(const QString& listKey, const QString& name) {
    return ProfileListKey(listKey) + "\\" + name;
}

ListEdit RefusedRemoval(bool listed, const QString& listKey, const QString& name) {
    // Example: the store refused removing "bob"; if "bob" is still in memory or its key still
    // exists, the answer is NotSaved, and if neither holds it, NotMade.
    return listed || RegistryAccess->KeyExists(ProfileListEntryKey(listKey, name))
               ? ListEdit::NotSaved
               : ListEdit::NotMade;
}

bool DeleteProfileListEntry(const QString& listKey, const QString& name) {
    // Only StatusStoreFailed counts as failure; every other status, a missing key included,
    // answers true.
    return RegistryAccess->DeleteKey(BelowCurrentUser(ProfileListEntryKey(listKey, name))) !=
           clsRegistryAccess::StatusStoreFailed;
}

bool DeleteProfileListEntries(const QString& listKey, const QStringList& names) {
    // Any non-negative result from DeleteSubkeys counts as success.
    return RegistryAccess->DeleteSubkeys(BelowCurrentUser(ProfileListKey(listKey)), names) >= 0;
}

void FillAddedDefaults(QString& addedBy, QString& addedTime) {
    if (addedBy.isEmpty())
        addedBy = BotConsoleName;
    if (addedTime.isEmpty())
        addedTime = CurrentDateTimeText();
}

void LoadLeftovers::Refuse(LoadLeftovers* later, const QString& line) {
    // A null `later` means the caller is on the main thread, so the line is said at once.
    if (later)
        later->refusals.append(line);
    else
        AppendChatLine(ColorError, line);
}

void LoadLeftovers::SayRefusals() const {
    for (const QString& line : refusals)
        AppendChatLine(ColorError, line);
}
