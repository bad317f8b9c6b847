// While one lives, reads of the test process's SQLite files fail once armed, as a disk that
// stops answering for a while does: SQLite's own file layer is asked for everything else. Only
// files opened while it lives are affected.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace testsupport {

class FailingReads {
public:
    // `result` is what a failed read gives SQLite, with errno set to `systemError`: the unix
    // layer gives SQLITE_IOERR_CORRUPTFS for EIO, SQLITE_IOERR_READ for most other errors.
    explicit FailingReads(int result = SQLITE_IOERR_READ, int systemError = EIO) {
        Result() = result;
        SystemError() = systemError;
        Failing() = 0;
        sqlite3_initialize();
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "failing-reads";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = real_;
        vfs_.xOpen = Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingReads() {
        Failing() = 0;
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    // From now on that many reads fail (every read with -1); 0 ends the failures.
    void Arm(int reads = -1) { Failing() = reads; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_io_methods methods;
        sqlite3_file* real; // follows this struct in the same allocation
    };
    static std::atomic<int>& Failing() {
        static std::atomic<int> failing = 0;
        return failing;
    }
    static int& Result() {
        static int result = SQLITE_IOERR_READ;
        return result;
    }
    static int& SystemError() {
        static int error = EIO;
        return error;
    }
    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        File* own = reinterpret_cast<File*>(file);
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        const int rc = real->xOpen(real, name, own->real, flags, outFlags);
        if (rc != SQLITE_OK || !own->real->pMethods) {
            own->base.pMethods = nullptr;
            return rc;
        }
        own->methods = *own->real->pMethods;
        own->methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        own->methods.xRead = [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
            if (const int failing = Failing(); failing != 0) {
                if (failing > 0)
                    Failing() = failing - 1;
                errno = SystemError();
                return Result();
            }
            return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
        };
#define QV_FORWARD(member)                                                                         \
    if (own->methods.member)                                                                       \
        own->methods.member = [](sqlite3_file* f, auto... args) {                                  \
            return Real(f)->pMethods->member(Real(f), args...);                                    \
        };
        QV_FORWARD(xWrite)
        QV_FORWARD(xTruncate)
        QV_FORWARD(xSync)
        QV_FORWARD(xFileSize)
        QV_FORWARD(xLock)
        QV_FORWARD(xUnlock)
        QV_FORWARD(xCheckReservedLock)
        QV_FORWARD(xFileControl)
        QV_FORWARD(xSectorSize)
        QV_FORWARD(xDeviceCharacteristics)
        QV_FORWARD(xShmMap)
        QV_FORWARD(xShmLock)
        QV_FORWARD(xShmBarrier)
        QV_FORWARD(xShmUnmap)
        QV_FORWARD(xFetch)
        QV_FORWARD(xUnfetch)
#undef QV_FORWARD
        own->base.pMethods = &own->methods;
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

} // namespace testsupport
