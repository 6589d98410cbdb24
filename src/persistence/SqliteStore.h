// The preference store on one SQLite file (WAL journal). Values live in memory; a commit
// writes every change since the last one in one transaction.
//
// What it promises, whatever the file does:
// - It reads whatever can be read: a file it cannot write (read-only folder or mount, full
//   disk) is still read, so the game plays the saved player from memory.
// - The frame never waits on the disk: a file that is busy (another program holds it) is not
//   waited for; the changes stay pending, and the store tries again after a back-off that
//   grows from 20 ms to 2 s (Poll() once a frame, or the next save). The newest value of each
//   key wins. FlushPending() writes what is left, waiting a little, at quit.
// - It never replaces a value in the file with one the game took before it could read the
//   file: when the file becomes readable late, every such key the file holds too is a
//   conflict, held back from writing until the game merges it (Conflicts()).
// - It checks the file before changing anything in it: not a database, a failed
//   `PRAGMA quick_check`, or tables that are not the game's leave the file as it is.
// - The write-ahead log stays small: it is copied back into the file every few pages, after
//   every failed write, and cut to a size limit, so a nearly full disk keeps saving once a few
//   KiB are free. The copy-backs (and their fsyncs) run on a thread of their own with its own
//   connection, so a save only appends to the log; only when saves come faster than the disk
//   takes the copy-backs does a save wait for the one under way.
// When the file cannot be written it logs one line, hands out one notice for the player and
// keeps trying.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bm {

class SqliteStore : public PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "brawlmora.db";
    static constexpr const char* NOTICE =
        "Your progress cannot be saved on this device right now. You can keep playing; the game "
        "tries again at every save.";
    // Pages after which the write-ahead log is copied back into the file (a full player record
    // writes about four, so most saves pay no copy-back and its fsyncs), and the size the log
    // is cut back to after that: above what those pages take, so the log keeps its room and
    // reuses it instead of growing again on a nearly full disk.
    static constexpr int WAL_CHECKPOINT_PAGES = 16;
    static constexpr int WAL_SIZE_LIMIT = 128 * 1024;
    // Pages the log may reach before a save waits for the copy-back thread and copies back
    // itself: under the size limit, so the log keeps to the room it has.
    static constexpr int WAL_BACKLOG_PAGES = 24;

    struct Options {
        // How long opening may wait for a busy file (before the first frame only).
        int openWaitMs = 300;
        // How long a save may wait for a busy file; 0 keeps the frame from ever waiting.
        int saveWaitMs = 0;
        // SQLite VFS to open the file with (tests inject faults this way); empty: the default.
        std::string vfs;
    };

    // Opens (creating the folder and the file when missing) the store at `file`. `log` must
    // outlive the store.
    SqliteStore(std::filesystem::path file, Log* log);
    SqliteStore(std::filesystem::path file, Log* log, Options options);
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
    void Poll() override;
    bool FlushPending(int waitMs) override;
    std::optional<std::string> TakeNotice() override;
    bool HasReadStorage() const override { return fileRead_; }
    std::vector<std::string> Conflicts() const override;
    std::optional<std::string> ConflictFileText(const std::string& key) const override;
    void ResolveConflict(const std::string& key, const std::string& merged) override;

    const std::filesystem::path& path() const { return path_; }
    // True while the file is open for writing and the last save (if any) reached it.
    bool IsWorking() const { return db_ != nullptr && !readOnly_ && !failing_; }
    // Changes not yet written to the file.
    size_t PendingChanges() const { return dirty_.size(); }
    // Successful commits so far.
    int Commits() const { return commits_; }
    // Called after every successful commit with the number of commits so far (crash tests).
    std::function<void(int)> onCommitted;

protected:
    bool Commit() override;

private:
    bool Open(int waitMs);
    void Close();
    bool CheckFile(std::string* why);
    bool Load();
    bool WriteDirty(std::string* error, int* code);
    void Fail(const std::string& what);
    void BackOff();
    bool CopyBackBeforeWrite();
    void NoteBlindUse(const std::string& key) const;
    static int OnLogWritten(void* self, sqlite3* db, const char* name, int pages);

    class Checkpointer;

    std::filesystem::path path_;
    Log* log_;
    Options options_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;  // the open connection can only read
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    MemoryStore values_;
    std::set<std::string> dirty_;
    // Keys the game took before the file was read, and conflicts found once it was.
    mutable std::set<std::string> usedBlind_;
    std::map<std::string, std::string> conflicts_;
    bool fileRead_ = false;
    bool failing_ = false;
    bool noticePending_ = false;
    bool noticeGiven_ = false;
    int commits_ = 0;
    int failuresInARow_ = 0;
    std::chrono::steady_clock::time_point retryAt_{};
    // The copy-back thread (made with the first writable connection), the log's pages after the
    // last commit and the pages that commit added, and a copy-back of the whole log owed after
    // a refused write (the thread's count of whole copy-backs when it was asked for).
    std::unique_ptr<Checkpointer> checkpointer_;
    int logPages_ = 0;
    int commitPages_ = 0;  // pages the last commit added to the log
    std::optional<uint64_t> copyBackOwed_;
    bool flushing_ = false;
};

}  // namespace bm
