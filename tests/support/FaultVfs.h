// A SQLite VFS for tests that wraps the default one and plays a hostile disk: a read-only
// mount (every file opens read-only) and a disk with only so many bytes free. Tests run as
// root, where permissions stop nothing, so faults are made here instead.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace bm::test {

class FaultVfs {
public:
    // Registers the VFS under `name` (not as the default); unregistered when destroyed.
    explicit FaultVfs(std::string name);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    const std::string& name() const { return name_; }

    // (Atomic: the store copies its log back on a thread of its own, through this VFS too.)
    // Every file opens read-only, as on a read-only mount.
    std::atomic<bool> readOnlyMount{false};
    // Bytes the disk has left; growing a file past them fails with SQLITE_FULL. Negative: no limit.
    std::atomic<int64_t> freeBytes{-1};
    // Writes refused so far because the disk was full.
    std::atomic<int> fullWrites{0};
    // Times SQLite slept waiting for a busy file.
    std::atomic<int> sleeps{0};

    // Internals for the file wrapper.
    sqlite3_vfs* real() const { return real_; }

private:
    std::string name_;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
};

}  // namespace bm::test
