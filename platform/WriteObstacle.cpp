#include "platform/WriteObstacle.h"

#include <QFileInfo>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The superuser may write into the blocks kept back from everyone else.
bool DiskFull(const struct statvfs& disk) {
    return (geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0;
}

// The journal files beside the file grow with it.
bool AtFileSizeLimit(const QString& file) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    for (const QString& path : {file, file + "-wal", file + "-journal"}) {
        const QFileInfo info(path);
        if (info.exists() && rlim_t(info.size()) >= limit.rlim_cur)
            return true;
    }
    return limit.rlim_cur == 0;
}

} // namespace

WriteObstacle FindWriteObstacle(const QString& file) {
    const QByteArray folder = QFileInfo(file).absolutePath().toLocal8Bit();
    struct statvfs disk {};
    if (statvfs(folder.constData(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY)
            return WriteObstacle::DiskReadOnly;
        if (DiskFull(disk))
            return WriteObstacle::DiskFull;
    }
    if (AtFileSizeLimit(file))
        return WriteObstacle::FileSizeLimit;
    if (access(folder.constData(), W_OK) != 0)
        return WriteObstacle::FolderReadOnly;
    const QByteArray path = file.toLocal8Bit();
    if (access(path.constData(), F_OK) == 0 && access(path.constData(), W_OK) != 0)
        return WriteObstacle::FileReadOnly;
    return WriteObstacle::Unknown;
}
