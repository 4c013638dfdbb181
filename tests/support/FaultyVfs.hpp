// A SQLite file layer over the system's that fails on demand, as a full disk or a failing device
// would: the store's tests open their files through it by name.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <new>
#include <string>

namespace laneshift::test {

// Registers with SQLite a layer that hands each call on to the default one, stepping in only to
// keep count of disk space and to fail reads on demand. SQLite opens a file through `open`, which
// lays the system layer's own file object behind a `File` and points SQLite at the shared method
// table; later calls on that file go through this table and on to the system's. The faults and the
// remaining room live in the single instance, so they hold for all files opened through the layer
// at once. A test calls `get` first, so that the name is registered, then opens its files and sets
// a fault when it wants one.
class FaultyVfs {
public:
    static constexpr const char* kName = "laneshift-faulty";

    // The layer, registered on first use, with no fault set.
    static FaultyVfs& get() {
        // Each call clears the faults, so a test keeps the reference while one is set. The
        // callbacks go through `instance` instead, which leaves them alone.
        FaultyVfs& vfs = instance();
        vfs.room_ = kNoLimit;
        vfs.failReads_ = false;
        return vfs;
    }

    // Bytes the disk still has room for (kNoLimit: plenty). A write that would grow a file past
    // it fails with SQLITE_FULL, as a full disk makes the system's layer fail.
    static constexpr long long kNoLimit = -1;
    // With 0, any growth fails at once, while overwriting within a file's present size still
    // works.
    void setRoom(long long bytes) { room_ = bytes; }
    long long room() const { return room_; }
    // Every read of a database file fails with an I/O error.
    void failReads(bool fail) { failReads_ = fail; }

private:
    struct File {
        // Must stay the first member: SQLite passes a pointer to it, which `real` and `own` cast
        // back to the whole `File`.
        sqlite3_file base;
        sqlite3_file* real;
        // Kept to find the "-shm" file beside the database; empty when SQLite opens a file without
        // a name.
        std::string name;
        bool database;
    };

    FaultyVfs() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_.iVersion = 2;
        // SQLite allocates this many bytes per open file: the `File`, then the space the system's
        // layer needs for its own object.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.mxPathname = real_->mxPathname;
        vfs_.zName = kName;
        vfs_.xOpen = open;
        vfs_.xDelete = remove;
        vfs_.xAccess = [](sqlite3_vfs*, const char* n, int f, int* out) {
            return instance().real_->xAccess(instance().real_, n, f, out);
        };
        vfs_.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
            return instance().real_->xFullPathname(instance().real_, n, size, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs*, const char* n) {
            return instance().real_->xDlOpen(instance().real_, n);
        };
        vfs_.xDlError = [](sqlite3_vfs*, int size, char* out) {
            instance().real_->xDlError(instance().real_, size, out);
        };
        vfs_.xDlSym = [](sqlite3_vfs*, void* h, const char* n) {
            return instance().real_->xDlSym(instance().real_, h, n);
        };
        vfs_.xDlClose = [](sqlite3_vfs*, void* h) {
            instance().real_->xDlClose(instance().real_, h);
        };
        vfs_.xRandomness = [](sqlite3_vfs*, int size, char* out) {
            return instance().real_->xRandomness(instance().real_, size, out);
        };
        vfs_.xSleep = [](sqlite3_vfs*, int us) {
            return instance().real_->xSleep(instance().real_, us);
        };
        vfs_.xCurrentTime = [](sqlite3_vfs*, double* out) {
            return instance().real_->xCurrentTime(instance().real_, out);
        };
        vfs_.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
            return instance().real_->xGetLastError(instance().real_, size, out);
        };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return instance().real_->xCurrentTimeInt64(instance().real_, out);
        };
        // The 0 leaves the system's layer as the default, so only connections that ask for this
        // one by name get it. SQLite keeps the pointer, hence the static instance.
        sqlite3_vfs_register(&vfs_, 0);
        methods_ = makeMethods();
    }

    static FaultyVfs& instance() {
        static FaultyVfs vfs;
        return vfs;
    }

    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static File& own(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }

    // A file that does not exist counts as 0 bytes.
    static long long sizeOf(const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_size : 0;
    }

    // Takes `bytes` of room; false when the disk has not that much.
    bool take(long long bytes) {
        // Zero or negative growth costs nothing, so callers can pass a plain difference of sizes.
        // With 100 bytes of room, taking 100 succeeds and leaves 0; taking 1 more then fails and
        // changes nothing.
        if (room_ == kNoLimit || bytes <= 0) return true;
        if (bytes > room_) return false;
        room_ -= bytes;
        return true;
    }
    void give(long long bytes) {
        if (room_ != kNoLimit && bytes > 0) room_ += bytes;
    }

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        FaultyVfs& vfs = instance();
        // SQLite hands over raw memory, so the `File` with its string is built in place, and has
        // to be destroyed by hand in `xClose` or below when the open fails.
        auto* own = new (file) File{{nullptr}, nullptr, name ? name : "", false};
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        // Journals and temporary files stay readable under `failReads`; only the main database and
        // its write-ahead log are hit.
        own->database = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
        const int code = vfs.real_->xOpen(vfs.real_, name, own->real, flags, outFlags);
        // The test is on the methods, not on the code: SQLite calls `xClose` even after a failed
        // open if they are set, so this layer's must be set exactly when the system's are.
        if (own->real->pMethods) {
            own->base.pMethods = &vfs.methods_;
        } else {
            own->~File();
            file->pMethods = nullptr;
        }
        return code;
    }

    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        FaultyVfs& vfs = instance();
        // Measured before the delete, since afterwards there is nothing left to measure.
        const long long size = sizeOf(name);
        const int code = vfs.real_->xDelete(vfs.real_, name, syncDir);
        if (code == SQLITE_OK) vfs.give(size);
        return code;
    }

    static sqlite3_io_methods makeMethods() {
        sqlite3_io_methods m{};
        // SQLite uses the shared-memory methods from version 2 on, and `xFetch` and `xUnfetch`
        // from version 3.
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) {
            const int code = real(f)->pMethods->xClose(real(f));
            // Comes after the system's close, which still needs `real`.
            own(f).~File();
            return code;
        };
        m.xRead = [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
            if (instance().failReads_ && own(f).database) return SQLITE_IOERR_READ;
            return real(f)->pMethods->xRead(real(f), out, amount, offset);
        };
        m.xWrite = [](sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
            sqlite3_int64 size = 0;
            real(f)->pMethods->xFileSize(real(f), &size);
            // Only growth is charged. On a file of 4096 bytes, writing 4096 at offset 4096 takes
            // 4096; writing them at offset 0 gives 0 and takes nothing. A refused write never
            // reaches the file.
            if (!instance().take(offset + amount - size)) return SQLITE_FULL;
            return real(f)->pMethods->xWrite(real(f), in, amount, offset);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 to) {
            sqlite3_int64 size = 0;
            real(f)->pMethods->xFileSize(real(f), &size);
            // At most one of the two calls has an effect, as their amounts have opposite signs:
            // cutting 8192 bytes to 4096 takes nothing and gives back 4096.
            if (!instance().take(to - size)) return SQLITE_FULL;
            instance().give(size - to);
            return real(f)->pMethods->xTruncate(real(f), to);
        };
        m.xSync = [](sqlite3_file* f, int flags) {
            return real(f)->pMethods->xSync(real(f), flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* out) {
            return real(f)->pMethods->xFileSize(real(f), out);
        };
        m.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        m.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        // The shared index grows by whole regions, each taking room on the disk.
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            // Regions count from 0: region 1 of 32768 bytes needs 65536, so with 32768 already
            // there it takes 32768 more. Mapping a region the file already covers is free.
            const long long needed = static_cast<long long>(region + 1) * size;
            const long long has = sizeOf(own(f).name + "-shm");
            if (extend && needed > has && !instance().take(needed - has))
                return SQLITE_IOERR_SHMSIZE;
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), at, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int drop) {
            return real(f)->pMethods->xShmUnmap(real(f), drop);
        };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int amount, void** out) {
            return real(f)->pMethods->xFetch(real(f), at, amount, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), at, p);
        };
        return m;
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    long long room_ = kNoLimit;
    bool failReads_ = false;
};

}  // namespace laneshift::test
