// What the lists kept under the loaded profile share: an entry's text names its key in the
// store, the default adder and time of an entry, and the deletion of an entry's key.
#pragma once

#include <QString>

inline constexpr char BotConsoleName[] = "<Bot Console>";

// An entry's name becomes one key name below its list key, so it must not be empty, must not
// hold a backslash (which would address a key one level deeper, out of the loader's sight)
// and must fit the store's 254 characters (or the next load would lose it).
bool IsStorableEntryName(const QString& name);

// " must not be empty, be longer than 254 characters or contain a backslash."
QString UnstorableNameReason();

// The store path of a list key of the loaded profile, and of one entry's key below it.
QString ProfileListKey(const QString& listKey);
QString ProfileListEntryKey(const QString& listKey, const QString& name);

// Deletes the entry's key; a failure is not reported, as for every store write.
void DeleteProfileListEntry(const QString& listKey, const QString& name);

// An empty adder becomes "<Bot Console>", an empty time the present date and time.
void FillAddedDefaults(QString& addedBy, QString& addedTime);
