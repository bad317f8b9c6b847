// Tells whether another copy of the program works on the same settings folder.
// The first copy holds a lock file (owner-only) there for as long as it runs; a copy that
// cannot take it because a live copy holds it knows another one runs. Any other failure
// (a folder that cannot be written, a full disk, a lock file left by a copy that ended and that
// cannot be removed) is no other copy.
#pragma once

#include <QString>

class InstanceLock {
public:
    explicit InstanceLock(const QString& folder);
    // Removes the lock file and lets it go.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this copy holds the lock.
    bool Acquire();
    // A live copy holds the lock.
    bool AnotherCopyRuns() const { return anotherCopy_; }
    // The lock could not be taken for any other reason: the folder cannot be written.
    bool Failed() const { return failed_; }
    QString FileName() const { return fileName_; }

private:
    enum class Take { Held, TakenAway, Failed };
    Take TakeNewFile(int fd);

    QString fileName_;
    QByteArray path_;
    int fd_ = -1; // the lock file, locked while held
    bool anotherCopy_ = false;
    bool failed_ = false;
};
