/*
 * Sets up a session on a data folder on disk and handles the files around it. The folder is chosen
 * from the options or the environment, then locked before the store in it is opened, so two
 * processes don't write one save. A second copy can leave a request file that the running one
 * takes by deleting it. DiskFolder writes, finds and reads exported saves in a subfolder.
 */
#include "persistence/DesktopSession.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

#include "persistence/DeviceIdentity.h"
#include "persistence/SocialAPI.h"
#include "persistence/SqliteStore.h"

namespace bm {

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the working directory. An empty
// variable counts as unset, and a relative XDG_DATA_HOME is skipped because its meaning would
// change with the working directory.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        const std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / "brawlmora";
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brawlmora";
    return std::filesystem::path("brawlmora-data");
}

// Accepts the value as the next argument or after an equals sign; the last valid one wins. An
// option with nothing after it, in either form, is ignored and leaves the earlier result.
std::optional<std::filesystem::path> DataDirFromArgs(int argc, const char* const* argv) {
    constexpr std::string_view kOption = "--data-dir";
    std::optional<std::filesystem::path> dir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kOption && i + 1 < argc) dir = argv[++i];
        else if (arg.size() > kOption.size() + 1 && arg.substr(0, kOption.size()) == kOption && arg[kOption.size()] == '=')
            dir = std::filesystem::path(arg.substr(kOption.size() + 1));
    }
    return dir;
}

std::filesystem::path StoreFile(const std::filesystem::path& dataDir) { return dataDir / SqliteStore::FILE_NAME; }

DataFolderInUse::DataFolderInUse(const std::filesystem::path& dir)
    : std::runtime_error("Another copy of Brawlmora is already running on the saved game in " + dir.string() +
                         ". Close it first: two copies would overwrite each other's progress.") {}

// Throws only when another holder has the lock. If the folder can't be opened or locked for some
// other reason it returns null, and CreateDesktopSession carries on without a lock.
std::shared_ptr<void> LockDataFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // LOCK_NB makes a held lock fail at once instead of waiting for the other copy to exit. The
    // lock belongs to the open descriptor, so the system also drops it if the process dies.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) throw DataFolderInUse(dir);
        return nullptr;
    }
    // The descriptor lives on the heap behind a void pointer, so the owner can hold the lock
    // without knowing its type; the deleter runs when the last reference goes.
    return std::shared_ptr<void>(new int(fd), [](void* p) {
        auto* held = static_cast<int*>(p);
        ::close(*held);  // closing drops the lock
        delete held;
    });
}

namespace {
std::filesystem::path ShowRequestFile(const std::filesystem::path& dir) { return dir / "show-window"; }
}  // namespace

// Creates the request file and polls until the other copy deletes it through TakeShowRequest. True
// means it was taken; on a timeout the file is removed again so that a stale request isn't acted
// on later.
bool AskRunningCopyToShow(const std::filesystem::path& dir, std::chrono::milliseconds wait) {
    const std::filesystem::path file = ShowRequestFile(dir);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    ::close(fd);
    const auto until = std::chrono::steady_clock::now() + wait;
    std::error_code ec;
    while (std::chrono::steady_clock::now() < until) {
        // A failed check also reports "not there", so the file counts as taken only when there was
        // no error.
        if (!std::filesystem::exists(file, ec) && !ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Withdrawn; taken in the same moment if it is gone already.
    return !std::filesystem::remove(file, ec) && !ec;
}

bool TakeShowRequest(const std::filesystem::path& dir) {
    std::error_code ec;
    // Removal is both the test and the acknowledgement: one request gives true once, and a missing
    // file gives false.
    return std::filesystem::remove(ShowRequestFile(dir), ec);
}

std::unique_ptr<Session> CreateDesktopSession(const DesktopSessionOptions& options) {
    const std::filesystem::path dir = options.dataDir ? *options.dataDir : DefaultDataDir();
    // Must come before the store and the device identifier touch the folder. DataFolderInUse
    // passes through to the caller.
    std::shared_ptr<void> lock = LockDataFolder(dir);
    const uint64_t seed = options.seed ? *options.seed
                                       : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    SessionServices s;
    s.log = std::make_unique<ConsoleLog>();
    // The store writes to the log only while the session is alive.
    s.held.push_back(std::move(lock));
    // The store keeps working with a plain pointer to the log, so the log is created first. Moving
    // the services into the Session moves only the owning pointers; the log object stays at the
    // same address.
    s.store = std::make_unique<SqliteStore>(StoreFile(dir), s.log.get());
    s.deviceId = LoadOrCreateDeviceId(dir, s.log.get(), s.store.get());
    s.clock = std::make_unique<SystemClock>();
    s.random = std::make_unique<SeededRandom>(seed);
    // No installer on the desktop, so the front finds no service and stays quiet.
    s.games = std::make_unique<SocialAPI>(std::make_unique<NullGamesService>(), std::make_unique<NoInstallerQuery>());
    s.exports = std::make_unique<DiskFolder>(ExportsDir(dir));
    return std::make_unique<Session>(std::move(s));
}

std::filesystem::path ExportsDir(const std::filesystem::path& dataDir) { return dataDir / "exports"; }

// Writes to a ".new" file, syncs it and renames it over the final name, so a failed write leaves
// an earlier export of that name intact. Returns the absolute path, or nullopt with the reason in
// why if given.
std::optional<std::string> DiskFolder::Write(const std::string& name, std::string_view text, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const fs::path file = dir_ / name;
    const fs::path temp = file.string() + ".new";
    auto failed = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = reason;
        std::error_code ignored;
        fs::remove(temp, ignored);
        return std::nullopt;
    };
    {
        // The inner block closes the stream before the file is synced and renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return failed("cannot write in " + dir_.string() + " (" + std::strerror(errno) + ")");
        out.write(text.data(), std::streamsize(text.size()));
        out.flush();
        if (!out) return failed("cannot write " + temp.string() + " (" + std::strerror(errno) + ")");
    }
    // Made durable before it takes its name.
    if (const int fd = ::open(temp.c_str(), O_RDONLY); fd >= 0) {
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!synced) return failed("cannot write " + temp.string() + " (" + std::strerror(errno) + ")");
    }
    // Both names are in one folder, so the rename replaces an existing file in a single step.
    fs::rename(temp, file, ec);
    if (ec) return failed("cannot write " + file.string() + " (" + ec.message() + ")");
    return fs::absolute(file, ec).string();
}

// A missing or unreadable folder sets ec, which skips or ends the loop; with no match found the
// result is nullopt.
std::optional<std::string> DiskFolder::Newest(std::string_view prefix) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::optional<fs::path> best;
    fs::file_time_type bestTime{};
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Temporary files from an interrupted Write are passed over.
        if (!name.starts_with(prefix) || name.ends_with(".new")) continue;
        // Kept apart from ec, which controls the loop: an entry that vanishes or can't be read is
        // skipped without ending the scan.
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        const fs::file_time_type t = it->last_write_time(e2);
        if (e2) continue;
        // The newest, and of two written in the same instant the later name (names hold the time).
        if (!best || t > bestTime || (t == bestTime && it->path().filename() > best->filename())) {
            best = it->path();
            bestTime = t;
        }
    }
    if (!best) return std::nullopt;
    return fs::absolute(*best, ec).string();
}

std::optional<std::string> DiskFolder::Read(const std::string& path, size_t maxBytes, std::string* why) const {
    namespace fs = std::filesystem;
    auto failed = [why](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return failed(path + " is not a file");
    const auto size = fs::file_size(path, ec);
    if (ec) return failed("cannot read " + path + " (" + ec.message() + ")");
    // Refuses an oversized file before any buffer is allocated.
    if (size > maxBytes) return failed(path + " is far too long to be a save");
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed("cannot read " + path + " (" + std::strerror(errno) + ")");
    std::string text;
    // One byte over the limit shows whether the file grew after the size check. With a limit of
    // 100, a 40-byte file yields 40 and is accepted, while 101 bytes read means it's too long.
    text.resize(maxBytes + 1);
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    // Reaching the end early sets the fail bit too, so only bad() marks a real read error.
    if (in.bad()) return failed("cannot read " + path);
    if (text.size() > maxBytes) return failed(path + " is far too long to be a save");
    return text;
}

}  // namespace bm
