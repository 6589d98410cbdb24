#include "persistence/DesktopSession.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "persistence/DeviceIdentity.h"
#include "persistence/SocialAPI.h"
#include "persistence/SqliteStore.h"

namespace bm {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        const std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / "brawlmora";
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brawlmora";
    return std::filesystem::path("brawlmora-data");
}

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

std::shared_ptr<void> LockDataFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) throw DataFolderInUse(dir);
        return nullptr;
    }
    return std::shared_ptr<void>(new int(fd), [](void* p) {
        auto* held = static_cast<int*>(p);
        ::close(*held);  // closing drops the lock
        delete held;
    });
}

std::unique_ptr<Session> CreateDesktopSession(const DesktopSessionOptions& options) {
    const std::filesystem::path dir = options.dataDir ? *options.dataDir : DefaultDataDir();
    std::shared_ptr<void> lock = LockDataFolder(dir);
    const uint64_t seed = options.seed ? *options.seed
                                       : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    SessionServices s;
    s.log = std::make_unique<ConsoleLog>();
    // The store writes to the log only while the session is alive.
    s.held.push_back(std::move(lock));
    s.store = std::make_unique<SqliteStore>(StoreFile(dir), s.log.get());
    s.deviceId = LoadOrCreateDeviceId(dir, s.log.get(), s.store.get());
    s.clock = std::make_unique<SystemClock>();
    s.random = std::make_unique<SeededRandom>(seed);
    // No installer on the desktop, so the front finds no service and stays quiet.
    s.games = std::make_unique<SocialAPI>(std::make_unique<NullGamesService>(), std::make_unique<NoInstallerQuery>());
    return std::make_unique<Session>(std::move(s));
}

}  // namespace bm
