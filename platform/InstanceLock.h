// Tells whether another copy of the program works on the same settings folder.
// The first copy holds a lock file (owner-only) there for as long as it runs; a copy that
// cannot take it because a live copy holds it knows another one runs. Any other failure
// (a folder that cannot be written, a full disk, a lock file left by a copy that ended and that
// cannot be removed) is no other copy.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class InstanceLock {
public:
    explicit InstanceLock(const QString& folder);
    // True when this copy holds the lock.
    bool Acquire();
    // A live copy holds the lock.
    bool AnotherCopyRuns() const { return anotherCopy_; }
    // The lock could not be taken for any other reason: the folder cannot be written.
    bool Failed() const { return failed_; }
    QString FileName() const { return fileName_; }

private:
    bool RefusedByLockFile() const;

    QString fileName_;
    std::unique_ptr<QLockFile> lock_;
    bool anotherCopy_ = false;
    bool failed_ = false;
};
