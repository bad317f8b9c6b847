// What keeps a file from being written, as the system tells it when asked afterwards: for a
// write that failed without keeping the reason.
#pragma once

#include <QString>

enum class WriteObstacle {
    Unknown,
    DiskFull,       // no free space left on the file's disk
    DiskReadOnly,   // the disk is mounted read-only
    FileSizeLimit,  // the file (or its journal) has reached the process's file-size limit
    FolderReadOnly, // the file's folder may not be written
    FileReadOnly,   // the file may not be written
};

WriteObstacle FindWriteObstacle(const QString& file);
