#include "platform/InstanceLock.h"

InstanceLock::InstanceLock(const QString& folder)
    : lock_(std::make_unique<QLockFile>(folder + "/quorvanel.lock")) {
    // A running copy never refreshes the lock, so it must not go stale by age.
    lock_->setStaleLockTime(0);
}

bool InstanceLock::Acquire() {
    if (lock_->isLocked())
        return true;
    anotherCopy_ = !lock_->tryLock(0);
    return !anotherCopy_;
}
