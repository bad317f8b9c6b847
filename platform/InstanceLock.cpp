#include "platform/InstanceLock.h"

#include "platform/SettingsFolder.h"

InstanceLock::InstanceLock(const QString& folder)
    : fileName_(folder + "/quorvanel.lock"), lock_(std::make_unique<QLockFile>(fileName_)) {
    // A running copy never refreshes the lock, so it must not go stale by age.
    lock_->setStaleLockTime(0);
}

bool InstanceLock::Acquire() {
    if (lock_->isLocked())
        return true;
    const bool held = lock_->tryLock(0);
    anotherCopy_ = !held && lock_->error() == QLockFile::LockFailedError;
    failed_ = !held && !anotherCopy_;
    if (held)
        NarrowToOwner(fileName_);
    return held;
}
