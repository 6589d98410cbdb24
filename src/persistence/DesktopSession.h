// Builds the session the game runs with on a desktop: the SQLite preference store and the
// device identifier in the data folder, the machine's clock, and a seeded random source.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "model/Session.h"
#include "platform/SaveFolder.h"

namespace bm {

struct DesktopSessionOptions {
    // The folder of the store; the XDG data folder when unset.
    std::optional<std::filesystem::path> dataDir;
    // The random seed; taken from the time when unset.
    std::optional<uint64_t> seed;
};

// $XDG_DATA_HOME/brawlmora when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/brawlmora, else ./brawlmora-data.
std::filesystem::path DefaultDataDir();

// The folder given by "--data-dir PATH" or "--data-dir=PATH" on the command line, if any.
std::optional<std::filesystem::path> DataDirFromArgs(int argc, const char* const* argv);

// The store file inside a data folder.
std::filesystem::path StoreFile(const std::filesystem::path& dataDir);

// Another copy of the game (or of the simulator) plays on the same data folder.
class DataFolderInUse : public std::runtime_error {
public:
    explicit DataFolderInUse(const std::filesystem::path& dir);
    // The exit status of a copy that finds its folder in use.
    static constexpr int EXIT_CODE = 3;
};

// One copy per data folder: an exclusive lock (flock) on the folder, held while the object
// lives. Null when the folder cannot be made (then there is nothing to share).
std::shared_ptr<void> LockDataFolder(const std::filesystem::path& dir);

// A second start on a folder in use asks the copy that holds it to show its window: a file in
// the folder that the running copy takes (removes) when it looks. True when it was taken within
// `wait`; otherwise the request is withdrawn (a copy that is stuck, or plays without a window,
// must not jump forward later) and the caller says in words that the game is running.
bool AskRunningCopyToShow(const std::filesystem::path& dir, std::chrono::milliseconds wait);
// The running copy's side: true once for each request made since the last look.
bool TakeShowRequest(const std::filesystem::path& dir);

// A folder on disk. A file is written whole under a temporary name that then takes its own,
// so a crash never leaves half a save in it.
class DiskFolder : public SaveFolder {
public:
    explicit DiskFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::optional<std::string> Write(const std::string& name, std::string_view text, std::string* why) override;
    std::optional<std::string> Newest(std::string_view prefix) const override;
    std::optional<std::string> Read(const std::string& path, size_t maxBytes, std::string* why) const override;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// The folder of exported saves inside a data folder.
std::filesystem::path ExportsDir(const std::filesystem::path& dataDir);

// The session on the data folder; raises DataFolderInUse when another copy holds the folder.
std::unique_ptr<Session> CreateDesktopSession(const DesktopSessionOptions& options = {});

}  // namespace bm
