// Tells whether another copy of the program works on the same settings folder.
// The first copy holds a lock file there for as long as it runs; a copy that cannot
// take it knows another one runs.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class InstanceLock {
public:
    explicit InstanceLock(const QString& folder);
    // True when this copy holds the lock; false when another live copy holds it.
    bool Acquire();
    bool AnotherCopyRuns() const { return anotherCopy_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool anotherCopy_ = false;
};
