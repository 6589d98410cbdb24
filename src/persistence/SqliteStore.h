// The preference store on one SQLite file (WAL journal). Values live in memory; Save() writes
// every change since the last successful save in one transaction. When the file cannot be
// opened or written (read-only folder, full disk, a file locked by another program, a file
// that is not a database) the store logs one line, keeps playing from memory, hands out one
// notice for the player, and tries again at every later Save(). It never deletes or rewrites
// a file it could not read.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bm {

class SqliteStore : public PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "brawlmora.db";
    // Suffix of the key that keeps a stored value the store could not read before it was
    // replaced (see Save()).
    static constexpr const char* BACKUP_SUFFIX = ".bak";
    static constexpr const char* NOTICE =
        "Your progress cannot be saved on this device right now. You can keep playing; the game "
        "tries again at every save.";

    // Opens (creating the folder and the file when missing) the store at `file`. `log` must
    // outlive the store; it is written only from Save() and the constructor.
    SqliteStore(std::filesystem::path file, Log* log, int busyTimeoutMs = 200);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void DeleteKey(const std::string& key) override;
    bool Save() override;
    std::optional<std::string> TakeNotice() override;

    const std::filesystem::path& path() const { return path_; }
    // True while the file is open and the last save (if any) reached it.
    bool IsWorking() const { return db_ != nullptr && !failing_; }
    // Changes not yet written to the file.
    size_t PendingChanges() const { return dirty_.size(); }

private:
    bool Open();
    void Close();
    bool Load();
    bool WriteDirty();
    void Fail(const std::string& what);

    std::filesystem::path path_;
    Log* log_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    MemoryStore values_;
    std::set<std::string> dirty_;
    bool failing_ = false;
    bool noticePending_ = false;
    bool noticeGiven_ = false;
};

}  // namespace bm
