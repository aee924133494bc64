#pragma once
// A disk that fails on request, as SQLite's operating-system layer sees it:
// a VFS over the real one, made the default while a FaultyDisk lives, so the
// settings store runs unchanged on top of it.
//
//   Full        a full disk: writes and size changes that need new space
//               fail with SQLITE_FULL; overwriting bytes already there works
//   ReadError   every read of a file fails with SQLITE_IOERR_READ
//   WriteError  every write and sync fails with SQLITE_IOERR_WRITE / _FSYNC
//   NoSharedMemory  files opened from now on share no memory between
//               connections (as in a browser's build): no write-ahead log
//
// It also counts the syncs (waits for the disk) and can make each one slow.
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace store_test {

class FaultyDisk {
public:
    enum class Fault { None, Full, ReadError, WriteError, NoSharedMemory };

    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultyDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
        active() = this;
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        active() = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void set(Fault f) { fault_ = f; }
    Fault fault() const { return fault_; }
    // Calls the fault turned into a failure.
    int failures() const { return failures_; }
    // Syncs asked for so far, and how long each one takes on top of the real one.
    int syncs() const { return syncs_; }
    void setSyncDelay(std::chrono::microseconds d) { syncDelay_ = d; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static FaultyDisk*& active() {
        static FaultyDisk* disk = nullptr;
        return disk;
    }
    static FaultyDisk& disk() { return *active(); }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static int fail(int rc) {
        ++disk().failures_;
        return rc;
    }
    static bool is(Fault f) { return disk().fault_ == f; }
    static bool growsPast(sqlite3_file* f, sqlite3_int64 end) {
        sqlite3_int64 size = 0;
        return real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK || end > size;
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyDisk*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        std::memset(f->real, 0, size_t(self->real_->szOsFile));
        int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        // A file the real layer did not open has no methods, so SQLite never closes it.
        const sqlite3_io_methods* m = is(Fault::NoSharedMemory) ? &withoutSharedMemory() : &methods();
        f->base.pMethods = rc == SQLITE_OK && f->real->pMethods ? m : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& methods() {
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
            [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
                if (is(Fault::ReadError)) return fail(SQLITE_IOERR_READ);
                return real(f)->pMethods->xRead(real(f), buf, n, at);
            },
            [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
                if (is(Fault::WriteError)) return fail(SQLITE_IOERR_WRITE);
                if (is(Fault::Full) && growsPast(f, at + n)) return fail(SQLITE_FULL);
                return real(f)->pMethods->xWrite(real(f), buf, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                if (is(Fault::WriteError)) return fail(SQLITE_IOERR_TRUNCATE);
                if (is(Fault::Full) && growsPast(f, size)) return fail(SQLITE_FULL);
                return real(f)->pMethods->xTruncate(real(f), size);
            },
            [](sqlite3_file* f, int flags) {
                ++disk().syncs_;
                if (is(Fault::WriteError)) return fail(SQLITE_IOERR_FSYNC);
                if (disk().syncDelay_.count() > 0) std::this_thread::sleep_for(disk().syncDelay_);
                return real(f)->pMethods->xSync(real(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
            [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
            [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
            [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** page) {
                // Shared memory lives in a file too: a new region needs new space.
                const bool noGrowth = is(Fault::Full) || is(Fault::WriteError);
                int rc = real(f)->pMethods->xShmMap(real(f), region, size, noGrowth ? 0 : extend, page);
                if (rc == SQLITE_OK && !*page && extend && noGrowth) return fail(SQLITE_IOERR_SHMSIZE);
                return rc;
            },
            [](sqlite3_file* f, int at, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), at, n, flags); },
            [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file* f, int drop) { return real(f)->pMethods->xShmUnmap(real(f), drop); },
            [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) { return real(f)->pMethods->xFetch(real(f), at, n, p); },
            [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); },
        };
        return m;
    }

    // Version 1 of the methods: SQLite then asks for no shared memory and cannot use a write-ahead log.
    static const sqlite3_io_methods& withoutSharedMemory() {
        static const sqlite3_io_methods m = [] {
            sqlite3_io_methods v1 = methods();
            v1.iVersion = 1;
            return v1;
        }();
        return m;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    Fault fault_ = Fault::None;
    int failures_ = 0;
    int syncs_ = 0;
    std::chrono::microseconds syncDelay_{0};
};

}  // namespace store_test
