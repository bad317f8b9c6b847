// While one lives, SQLite reads the store's files (the database and its journal) through a
// file system of its own that fails chosen reads with an I/O error, as a failing disk or
// strace's fault injection does: `count` reads in a row from the one numbered `first` (from 1)
// of those it counts. It counts either the reads of the thread that made it or
// those of every other thread (a read-ahead's). Arm() starts the failures at the next read
// instead. Connections opened while it lives use it, so the accessor under test is made after
// it, and closed before it goes.
#pragma once

#include <atomic>
#include <cerrno>
#include <sqlite3.h>
#include <thread>

namespace testsupport {

class FailingReads {
public:
    enum class Of { ThisThread, OtherThreads };
    static constexpr int Never = 0;
    static constexpr int FromThenOn = 1 << 30; // a count

    explicit FailingReads(Of of = Of::ThisThread, int first = Never, int count = 1) {
        State& state = Shared();
        state.of = of;
        state.owner = std::this_thread::get_id();
        state.first = first;
        state.count = count;
        state.reads = 0;
        state.failed = 0;
        state.result = SQLITE_IOERR_READ;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "failing-reads";
        vfs_.pNext = nullptr;
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = Open;
        state.real = real_;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingReads() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    // From the next read counted, that many fail (every one with -1); 0 ends the failures.
    void Arm(int reads = -1) {
        State& state = Shared();
        state.first = reads == 0 ? Never : state.reads + 1;
        state.count = reads < 0 ? FromThenOn : reads;
    }
    // What a failed read gives SQLite (errno is EIO): SQLITE_IOERR_READ unless told. SQLite's
    // own unix layer gives SQLITE_IOERR_CORRUPTFS for a read that failed with EIO.
    void FailWith(int result) { Shared().result = result; }

    // The reads counted so far, and how many of them failed.
    int Reads() const { return Shared().reads; }
    int Failed() const { return Shared().failed; }

private:
    struct State {
        sqlite3_vfs* real = nullptr;
        Of of = Of::ThisThread;
        std::thread::id owner;
        std::atomic<int> first = Never;
        std::atomic<int> count = 1;
        std::atomic<int> result = SQLITE_IOERR_READ;
        std::atomic<int> reads = 0;
        std::atomic<int> failed = 0;
    };
    static State& Shared() {
        static State state;
        return state;
    }
    // The real file lies behind this one.
    struct File {
        sqlite3_file base;
        alignas(8) bool counted;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* RealOf(sqlite3_file* file) {
        return reinterpret_cast<File*>(file)->Real();
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* own = reinterpret_cast<File*>(file);
        own->counted = flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL);
        sqlite3_vfs* real = Shared().real;
        const int rc = real->xOpen(real, name, own->Real(), flags, outFlags);
        own->base.pMethods = own->Real()->pMethods ? &Methods() : nullptr;
        return rc;
    }
    static bool FailsNow(File& file) {
        State& state = Shared();
        if (!file.counted ||
            (std::this_thread::get_id() == state.owner) != (state.of == Of::ThisThread))
            return false;
        const int read = ++state.reads;
        const bool fails =
            state.first != Never && read >= state.first && read - state.first < state.count;
        if (fails)
            ++state.failed;
        return fails;
    }
    static int Read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
        if (FailsNow(*reinterpret_cast<File*>(file))) {
            errno = EIO;
            return Shared().result.load();
        }
        sqlite3_file* real = RealOf(file);
        return real->pMethods->xRead(real, into, amount, offset);
    }
    static const sqlite3_io_methods& Methods();

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
};

// Every other call goes to the real file as it is.
inline const sqlite3_io_methods& FailingReads::Methods() {
    static const sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) {
            sqlite3_file* real = RealOf(f);
            return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
        },
        Read,
        [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
            return RealOf(f)->pMethods->xWrite(RealOf(f), p, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
            return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
        },
        [](sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) {
            return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
        },
        [](sqlite3_file* f, int lock) { return RealOf(f)->pMethods->xLock(RealOf(f), lock); },
        [](sqlite3_file* f, int lock) { return RealOf(f)->pMethods->xUnlock(RealOf(f), lock); },
        [](sqlite3_file* f, int* out) {
            return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
        },
        [](sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); },
        [](sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** at) {
            return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, at);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
        },
        [](sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); },
        [](sqlite3_file* f, int drop) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), drop); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return RealOf(f)->pMethods->xFetch(RealOf(f), o, n, p);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return RealOf(f)->pMethods->xUnfetch(RealOf(f), o, p);
        },
    };
    return methods;
}

} // namespace testsupport
