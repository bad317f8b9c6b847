// A batch of the settings store's calls: one write transaction from the outermost batch's
// start to its end, committed all or nothing.
#include "core/StoreConnection.h"

clsRegistryAccess::Batch::Batch(clsRegistryAccess& access) : access_(access) {
    Store* store = access_.OpenedStore();
    if (!store)
        return;
    open_ = true;
    failuresAtStart_ = access_.writeFailures_;
    tooLongAtStart_ = access_.tooLongRefusals_;
    if (store->BatchDepth()++ > 0)
        return;
    store->DropKeptValues();
    if (!store->Run("BEGIN IMMEDIATE"))
        access_.WriteFailed(*store);
}

clsRegistryAccess::Batch::~Batch() {
    if (!ended_)
        End(false);
}

bool clsRegistryAccess::Batch::Commit() {
    if (!ended_)
        result_ = End(true);
    return result_;
}

bool clsRegistryAccess::Batch::End(bool allOrNothing) {
    ended_ = true;
    Store* store = access_.store_.get();
    if (!open_ || !store || store->BatchDepth() == 0)
        return false;
    const bool allStored = access_.writeFailures_ == failuresAtStart_;
    if (--store->BatchDepth() > 0)
        return allStored;
    store->ForgetKeyIds();
    if (!store->InTransaction())
        return false; // a failure ended the transaction early; it has been told
    if (allOrNothing && !allStored) {
        store->RollBack("ROLLBACK");
        return false;
    }
    // Without all-or-nothing, what came after a failure is kept call by call.
    if (!store->Run("COMMIT")) {
        access_.WriteFailed(*store);
        store->RollBack("ROLLBACK");
        return false;
    }
    if (allStored)
        access_.WriteSucceeded();
    return allStored;
}
