#include "platform/InstanceLock.h"

#include "platform/SettingsFolder.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class LockHolder { RunningCopy, Nobody };

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// QLockFile keeps an flock on its file for as long as the copy that made it runs, so a file that
// no one has locked was left by a copy that ended, whatever it holds (a crash can leave it
// empty). QLockFile removes such a file itself only when it can read the process from it and
// write a second lock file beside it; this removes it whenever the folder allows. It is removed
// only while locked here and only while its name still leads to it, so a lock that another copy
// has just made in its place is never removed. When it cannot be told (the file cannot be
// opened or locks are not supported), a running copy is assumed, as QLockFile does.
LockHolder RemoveUnlessHeld(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? LockHolder::Nobody : LockHolder::RunningCopy;
    LockHolder holder = LockHolder::RunningCopy;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        holder = LockHolder::Nobody;
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
            SameFile(opened, named))
            ::unlink(path.constData());
    }
    ::close(fd);
    return holder;
}

} // namespace

InstanceLock::InstanceLock(const QString& folder)
    : fileName_(folder + "/quorvanel.lock"), lock_(std::make_unique<QLockFile>(fileName_)) {
    // A running copy never refreshes the lock, so it must not go stale by age.
    lock_->setStaleLockTime(0);
}

bool InstanceLock::RefusedByLockFile() const {
    return !lock_->isLocked() && lock_->error() == QLockFile::LockFailedError;
}

bool InstanceLock::Acquire() {
    if (lock_->isLocked())
        return true;
    bool held = lock_->tryLock(0);
    if (RefusedByLockFile() && RemoveUnlessHeld(fileName_) == LockHolder::Nobody)
        held = lock_->tryLock(0);
    // Refused again: a copy took the lock meanwhile, or the old file could not be removed.
    anotherCopy_ = RefusedByLockFile() && RemoveUnlessHeld(fileName_) == LockHolder::RunningCopy;
    failed_ = !held && !anotherCopy_;
    if (held)
        NarrowToOwner(fileName_);
    return held;
}
