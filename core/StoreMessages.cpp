/*
 * Turns a failed SQLite operation into a short English reason, and wraps such reasons in the
 * sentences shown for a change that was not saved. StoreFailureReason first checks for a failed
 * read. For a file-level code it then maps the system error number to a WriteObstacle, and when
 * that gives nothing it asks FindWriteObstacle about the file. Only after that does it fall back
 * to fixed wording per primary result code. ObstacleWords holds the phrase for each obstacle.
 */
#include "core/StoreMessages.h"

#include "platform/WriteObstacle.h"

#include <cerrno>
#include <sqlite3.h>

namespace {

// EDQUOT, a used-up disk quota, counts as a full disk; any other number, including 0 when none is
// known, gives Unknown.
WriteObstacle ObstacleOfSystemError(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return WriteObstacle::DiskFull;
    case EFBIG:
        return WriteObstacle::FileSizeLimit;
    case EROFS:
        return WriteObstacle::DiskReadOnly;
    default:
        return WriteObstacle::Unknown;
    }
}

QString ObstacleWords(WriteObstacle obstacle) {
    switch (obstacle) {
    case WriteObstacle::DiskFull:
        return QStringLiteral("the disk is full");
    case WriteObstacle::DiskReadOnly:
        return QStringLiteral("the disk is read-only");
    case WriteObstacle::FileSizeLimit:
        return QStringLiteral("the file is too large");
    case WriteObstacle::FolderReadOnly:
        return QStringLiteral("the folder is read-only");
    case WriteObstacle::FileReadOnly:
        return QStringLiteral("the file is read-only");
    case WriteObstacle::Unknown:
        break;
    }
    // Unknown gets an empty phrase; StoreFailureReason only passes an obstacle that is not
    // Unknown.
    return QString();
}

// The codes of a failure to write or open the file, whose cause lies outside SQLite.
bool IsFileFailure(int primary) {
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_READONLY || primary == SQLITE_PERM;
}

} // namespace

QString NotSaved(const QString& failure) {
    return failure + ", the change could not be saved.";
}

QString TooLongToSave(const QString& failure) {
    return failure + ", the value is too long to be saved.";
}

QString StoreFailureReason(int sqliteCode, int systemError, const QString& file) {
    // The low byte of an extended result code is its primary code: SQLITE_IOERR_READ (266) & 0xFF
    // gives SQLITE_IOERR (10).
    const int primary = sqliteCode & 0xFF;
    // A read that failed says so, whatever would stand in the way of a write.
    if (sqliteCode == SQLITE_IOERR_READ || sqliteCode == SQLITE_IOERR_SHORT_READ ||
        sqliteCode == SQLITE_IOERR_CORRUPTFS)
        return QStringLiteral("the file could not be read");
    if (IsFileFailure(primary)) {
        // Only a failed system call leaves its error number, and SQLite does not always keep
        // it: without one, the file and its disk are asked what stands in the way.
        WriteObstacle obstacle = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN
                                     ? ObstacleOfSystemError(systemError)
                                     : WriteObstacle::Unknown;
        if (obstacle == WriteObstacle::Unknown)
            obstacle = FindWriteObstacle(file);
        if (obstacle != WriteObstacle::Unknown)
            return ObstacleWords(obstacle);
    }
    // SQLITE_READONLY_DIRECTORY has the primary code SQLITE_READONLY, so it is singled out here to
    // say "folder" rather than the "file" the switch below would give.
    if (sqliteCode == SQLITE_READONLY_DIRECTORY)
        return ObstacleWords(WriteObstacle::FolderReadOnly);
    switch (primary) {
    case SQLITE_FULL:
        return ObstacleWords(WriteObstacle::DiskFull);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ObstacleWords(WriteObstacle::FileReadOnly);
    case SQLITE_CANTOPEN:
        return QStringLiteral("the file cannot be opened");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("another program kept it locked");
    case SQLITE_NOMEM:
        return QStringLiteral("the program ran out of memory");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("the file is damaged");
    case SQLITE_IOERR:
        return QStringLiteral("the disk could not be read or written");
    default:
        // A code not named above is shown by its full extended number, not its primary code.
        return QStringLiteral("the store failed with error %1").arg(sqliteCode);
    }
}
