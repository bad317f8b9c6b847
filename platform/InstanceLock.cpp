#include "platform/InstanceLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class LockHolder { RunningCopy, Nobody };

// Another copy that removes a file it found unlocked and makes its own may do so between this
// copy's making of a file and its locking of it; the name then leads elsewhere.
constexpr int Attempts = 4;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while the name still leads to the open file.
bool NameLeadsTo(const QByteArray& path, int fd) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           SameFile(opened, named);
}

// A running copy keeps an flock on its file for as long as it runs, so a file that no one has
// locked was left by a copy that ended, whatever it holds (a crash can leave it empty). It is
// removed whenever the folder allows, only while locked here and only while its name still
// leads to it, so a lock that another copy has just made in its place is never removed. When
// it cannot be told (the file cannot be opened or locks are not supported), a running copy is
// assumed.
LockHolder RemoveUnlessHeld(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? LockHolder::Nobody : LockHolder::RunningCopy;
    LockHolder holder = LockHolder::RunningCopy;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        holder = LockHolder::Nobody;
        if (NameLeadsTo(path, fd))
            ::unlink(path.constData());
    }
    ::close(fd);
    return holder;
}

bool WriteWhole(int fd, const QByteArray& data) {
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

InstanceLock::InstanceLock(const QString& folder)
    : fileName_(folder + "/quorvanel.lock"), path_(QFile::encodeName(fileName_)) {}

InstanceLock::~InstanceLock() {
    if (fd_ < 0)
        return;
    // Removed while still locked: a copy that opened it meanwhile finds it held, and one that
    // starts later makes a new file.
    if (NameLeadsTo(path_, fd_))
        ::unlink(path_.constData());
    ::close(fd_);
}

// The lock lives in the flock alone, so nothing of the file needs to reach the disk: after a
// crash, a file left behind is unlocked and removed by the next copy.
bool InstanceLock::Acquire() {
    if (fd_ >= 0)
        return true;
    anotherCopy_ = false;
    failed_ = false;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST)
                break;
            if (RemoveUnlessHeld(path_) == LockHolder::RunningCopy) {
                anotherCopy_ = true;
                return false;
            }
            continue; // removed, or left where it cannot be removed
        }
        switch (TakeNewFile(fd)) {
        case Take::Held:
            fd_ = fd;
            return true;
        case Take::TakenAway:
            ::close(fd);
            continue;
        case Take::Failed:
            ::close(fd);
            failed_ = true;
            return false;
        }
    }
    failed_ = true;
    return false;
}

// Locks the file just made and writes this copy's process id into it, for whoever looks.
InstanceLock::Take InstanceLock::TakeNewFile(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Take::TakenAway : Take::Failed;
    if (!NameLeadsTo(path_, fd))
        return Take::TakenAway;
    if (WriteWhole(fd, QByteArray::number(qint64(::getpid())) + '\n'))
        return Take::Held;
    ::unlink(path_.constData()); // a full disk: no lock is left behind
    return Take::Failed;
}
