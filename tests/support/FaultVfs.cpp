/*
 * SQLite's calls are passed on to the default VFS through a wrapper file placed in front of the
 * real one, with disk faults added on the way. Open builds that pair and installs kMethods; from
 * then on F and R lead from the wrapper to the shared FaultVfs and to the real file. Write and
 * Truncate keep freeBytes in step with file sizes, while Open, Delete and Access obey
 * readOnlyMount. Connections using this VFS must be closed before the FaultVfs is destroyed,
 * because the registered table and each open file point back to it.
 */
#include "support/FaultVfs.h"

#include <cstring>

namespace bm::test {
namespace {

// SQLite holds only the sqlite3_file pointer, so base must stay the first member for the cast in F
// to work. The real file lives in the same allocation, directly behind this struct, and is not
// freed separately.
struct FaultFile {
    sqlite3_file base;
    FaultVfs* vfs;
    sqlite3_file* real;
};

FaultFile* F(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }
sqlite3_file* R(sqlite3_file* f) { return F(f)->real; }

int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
int Read(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) { return R(f)->pMethods->xRead(R(f), buf, amt, off); }
// Only bytes past the present end of the file are charged; overwriting costs nothing. With a
// 4096-byte file and 5000 bytes free, writing 4096 at offset 4096 leaves 904, and the next 4096 at
// offset 8192 is refused before anything reaches the real file.
int Write(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    FaultVfs* vfs = F(f)->vfs;
    sqlite3_int64 size = 0;
    R(f)->pMethods->xFileSize(R(f), &size);
    const sqlite3_int64 growth = off + amt - size;
    if (growth > 0) {
        int64_t free = vfs->freeBytes.load();
        // A failed exchange reloads free, so both the no-limit test and the room test run again on
        // what another thread left. A negative value is never changed.
        do {
            if (free < 0) break;
            if (growth > free) {
                ++vfs->fullWrites;
                return SQLITE_FULL;
            }
        } while (!vfs->freeBytes.compare_exchange_weak(free, free - growth));
    }
    return R(f)->pMethods->xWrite(R(f), buf, amt, off);
}
// Bytes cut off go back to freeBytes once the real truncate has succeeded: cutting 8192 to 4096
// with 904 free gives 5000. The old size has to be read first, as it is gone afterwards.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 old = 0;
    R(f)->pMethods->xFileSize(R(f), &old);
    const int rc = R(f)->pMethods->xTruncate(R(f), size);
    if (rc == SQLITE_OK && old > size) {
        std::atomic<int64_t>& freeBytes = F(f)->vfs->freeBytes;
        int64_t free = freeBytes.load();
        // The loop needs no body because a failed exchange reloads free; a negative value ends it,
        // so an unlimited disk stays unlimited.
        while (free >= 0 && !freeBytes.compare_exchange_weak(free, free + (old - size))) {
        }
    }
    return rc;
}
int Sync(sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
int CheckReservedLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
int ShmMap(sqlite3_file* f, int pg, int pgsz, int extend, void volatile** p) {
    return R(f)->pMethods->xShmMap(R(f), pg, pgsz, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** p) { return R(f)->pMethods->xFetch(R(f), off, amt, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return R(f)->pMethods->xUnfetch(R(f), off, p); }

// Filled by position, so the order must match sqlite3_io_methods. Version 3 tells SQLite that the
// shared memory and the fetch entries are present.
const sqlite3_io_methods kMethods = {3,        Close,       Read,   Write,      Truncate,
                                     Sync,     FileSize,    Lock,   Unlock,     CheckReservedLock,
                                     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                     ShmBarrier, ShmUnmap,  Fetch,  Unfetch};

FaultVfs* Owner(sqlite3_vfs* vfs) { return static_cast<FaultVfs*>(vfs->pAppData); }

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    FaultVfs* owner = Owner(vfs);
    FaultFile* ff = F(file);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // open has succeeded.
    ff->base.pMethods = nullptr;
    ff->vfs = owner;
    ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
    // The create flag goes too, since SQLite allows it only together with read-write; a missing
    // file then fails to open instead of being made. The real VFS opens read-only and reports that
    // back through outFlags.
    if (owner->readOnlyMount && (flags & SQLITE_OPEN_READWRITE)) {
        flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        flags |= SQLITE_OPEN_READONLY;
    }
    int local = 0;
    const int rc = owner->real()->xOpen(owner->real(), name, ff->real, flags, &local);
    if (outFlags) *outFlags = local;
    if (rc == SQLITE_OK) ff->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int sync) {
    if (Owner(vfs)->readOnlyMount) return SQLITE_IOERR_DELETE;
    return Owner(vfs)->real()->xDelete(Owner(vfs)->real(), name, sync);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    const int rc = Owner(vfs)->real()->xAccess(Owner(vfs)->real(), name, flags, out);
    // Only the question whether a file is writable gets a changed answer; existence checks keep
    // the real one.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && Owner(vfs)->readOnlyMount) *out = 0;
    return rc;
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return Owner(vfs)->real()->xFullPathname(Owner(vfs)->real(), name, n, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Owner(vfs)->real()->xDlOpen(Owner(vfs)->real(), name); }
void DlError(sqlite3_vfs* vfs, int n, char* msg) { Owner(vfs)->real()->xDlError(Owner(vfs)->real(), n, msg); }
void (*DlSym(sqlite3_vfs* vfs, void* h, const char* sym))(void) { return Owner(vfs)->real()->xDlSym(Owner(vfs)->real(), h, sym); }
void DlClose(sqlite3_vfs* vfs, void* h) { Owner(vfs)->real()->xDlClose(Owner(vfs)->real(), h); }
int Randomness(sqlite3_vfs* vfs, int n, char* out) { return Owner(vfs)->real()->xRandomness(Owner(vfs)->real(), n, out); }
int Sleep(sqlite3_vfs* vfs, int us) {
    ++Owner(vfs)->sleeps;
    return Owner(vfs)->real()->xSleep(Owner(vfs)->real(), us); }
int CurrentTime(sqlite3_vfs* vfs, double* t) { return Owner(vfs)->real()->xCurrentTime(Owner(vfs)->real(), t); }
int GetLastError(sqlite3_vfs* vfs, int n, char* msg) { return Owner(vfs)->real()->xGetLastError(Owner(vfs)->real(), n, msg); }
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* t) {
    return Owner(vfs)->real()->xCurrentTimeInt64(Owner(vfs)->real(), t);
}

}  // namespace

// Version 2 announces xCurrentTimeInt64 and nothing later. szOsFile has room for the wrapper plus
// the default VFS's own file, which is the space Open relies on. zName points into name_, so that
// string must not change while registered.
FaultVfs::FaultVfs(std::string name) : name_(std::move(name)) {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 2;
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = name_.c_str();
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&vfs_, 0);
}

FaultVfs::~FaultVfs() { sqlite3_vfs_unregister(&vfs_); }

}  // namespace bm::test
