// The settings store's read-ahead: the lists a profile load will read, read on threads and
// connections of their own while the program does other work, and taken by the load's reads
// when nothing can have changed them since.
#pragma once

#include "core/StorePaths.h"
#include "core/clsRegistryAccess.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// What was read ahead for one path.
struct ReadAheadResult {
    QString path;
    KeyPath key;
    std::optional<QList<clsRegistryAccess::SubkeyTexts>> read;
    std::unique_ptr<clsRegistryAccess::PreparedSubkeys> prepared;
};

// The result read ahead for the path, once; none when it was not read or may have changed.
std::optional<ReadAheadResult> TakeReadAheadResult(const QString& path);
// Every write drops what was read ahead of it: a write at the path what was read at or above
// it, any other write (a deletion, a rename, a bulk write) all of it.
void ForgetReadAheadAbove(const QString& writtenPath);
void ForgetReadAhead();
