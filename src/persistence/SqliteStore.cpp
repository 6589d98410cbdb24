#include "persistence/SqliteStore.h"

#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

namespace bm {

namespace {

using Clock = std::chrono::steady_clock;

// Runs a statement without parameters; false (with the reason in *error) when it fails.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// Runs a prepared statement without results; false (with the reason) when it fails.
bool StepOnce(sqlite3* db, sqlite3_stmt* st, std::string* error, int* code) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        *code = sqlite3_extended_errcode(db);
    }
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// "file:" URI of a path, for the read-only fallback that ignores locks and journals.
std::string ImmutableUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

// Copies the write-ahead log back into the file on a thread of its own, with a connection of
// its own, so that a save never pays the copy-back and its fsyncs. It never writes a record:
// a PASSIVE copy-back runs beside the game's writes without locking them out; a whole one
// (RESTART, after a refused write) is asked for only while the store writes nothing.
class SqliteStore::Checkpointer {
public:
    Checkpointer(std::filesystem::path file, std::string vfs) : file_(std::move(file)), vfs_(std::move(vfs)) {
        // Signals belong to the game's own thread (its quit handling): this one never takes them.
        sigset_t all, old;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &old);
        thread_ = std::thread([this] { Run(); });
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }
    ~Checkpointer() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Asks for a copy-back and returns at once; `whole` asks for one of the whole log, and the
    // number returned is its turn (see WholeTried()).
    uint64_t Ask(bool whole) {
        uint64_t turn = 0;
        {
            std::lock_guard lock(m_);
            asked_ = true;
            if (whole && !whole_) ++wholeAsked_;
            whole_ = whole_ || whole;
            turn = wholeAsked_;
        }
        wake_.notify_all();
        return turn;
    }
    // Waits until nothing is asked for or under way (at most the copy-backs already asked for).
    void WaitIdle() {
        std::unique_lock lock(m_);
        idle_.wait(lock, [this] { return !asked_ && !running_; });
    }
    // Copy-backs of the whole log tried so far, and whether the last one took it all.
    uint64_t WholeTried() {
        std::lock_guard lock(m_);
        return wholeTried_;
    }
    bool LastWholeTookAll() {
        std::lock_guard lock(m_);
        return lastWholeOk_;
    }

private:
    void Run() {
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || asked_; });
            if (stop_) break;
            const bool whole = std::exchange(whole_, false);
            asked_ = false;
            running_ = true;
            lock.unlock();
            int logged = -1, copied = -1;
            const bool ok = CopyBack(whole, &logged, &copied);
            lock.lock();
            running_ = false;
            if (whole) {
                ++wholeTried_;
                lastWholeOk_ = ok && copied == logged;
            }
            if (!asked_) idle_.notify_all();
        }
        lock.unlock();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    bool CopyBack(bool whole, int* logged, int* copied) {
        if (!db_) {
            const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
            std::string error;
            const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(WAL_SIZE_LIMIT);
            // The read opens the log, which a copy-back on a connection that never read skips.
            if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, vfs) != SQLITE_OK ||
                !Exec(db_, "PRAGMA synchronous=NORMAL", &error) || !Exec(db_, limit.c_str(), &error) ||
                !Exec(db_, "SELECT count(*) FROM sqlite_schema", &error)) {
                sqlite3_close(db_);
                db_ = nullptr;
                return false;
            }
            // A whole copy-back waits a little for another program's readers or writer.
            sqlite3_busy_timeout(db_, 100);
        }
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, whole ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE,
                                                 logged, copied);
        if (rc != SQLITE_OK && !IsBusy(rc)) {
            // Opened afresh next time (the file may have gone or changed).
            sqlite3_close(db_);
            db_ = nullptr;
        }
        return rc == SQLITE_OK;
    }

    const std::filesystem::path file_;
    const std::string vfs_;
    sqlite3* db_ = nullptr;  // the thread's own
    std::mutex m_;
    std::condition_variable wake_, idle_;
    bool stop_ = false, asked_ = false, whole_ = false, running_ = false;
    uint64_t wholeAsked_ = 0, wholeTried_ = 0;
    bool lastWholeOk_ = false;
    std::thread thread_;
};

SqliteStore::SqliteStore(std::filesystem::path file, Log* log) : SqliteStore(std::move(file), log, Options{}) {}

SqliteStore::SqliteStore(std::filesystem::path file, Log* log, Options options)
    : path_(std::move(file)), log_(log), options_(std::move(options)) {
    Open(options_.openWaitMs);
}

SqliteStore::~SqliteStore() {
    // Saves that were refused get a last chance; changes never saved stay unwritten.
    if (failing_) FlushPending(500);
    checkpointer_.reset();  // joined before the last connection closes (which copies back what is left)
    Close();
}

void SqliteStore::Close() {
    for (sqlite3_stmt* st : {upsert_, erase_, begin_, commit_}) sqlite3_finalize(st);
    upsert_ = erase_ = begin_ = commit_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    readOnly_ = false;
}

void SqliteStore::Fail(const std::string& what) {
    if (!failing_ && log_)
        log_->Write("Save store " + path_.string() + ": " + what +
                    "; progress is kept in memory and written as soon as the file can be written");
    failing_ = true;
    if (!noticeGiven_) noticePending_ = true;
}

void SqliteStore::BackOff() {
    failuresInARow_ = std::min(failuresInARow_ + 1, 30);
    const int ms = std::min(20 << std::min(failuresInARow_ - 1, 7), 2000);
    retryAt_ = Clock::now() + std::chrono::milliseconds(ms);
}

int SqliteStore::OnLogWritten(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqliteStore*>(self);
    // A log shorter than before was started again from its beginning by this commit.
    store->commitPages_ = pages > store->logPages_ ? pages - store->logPages_ : pages;
    store->logPages_ = pages;
    if (pages >= WAL_CHECKPOINT_PAGES && store->checkpointer_) store->checkpointer_->Ask(false);
    return SQLITE_OK;
}

bool SqliteStore::CopyBackBeforeWrite() {
    if (!checkpointer_) {
        // Without the thread SQLite copies back at commit; after a refused write, here.
        if (failing_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        return true;
    }
    if (copyBackOwed_) {
        // After a refused write the log may still hold commits the file has not taken (the
        // copy-back needed room the disk did not have): they are copied back first, so this
        // write starts the log from its beginning in the room the log already has, instead of
        // growing it. A save leaves that to the thread and tries again shortly; a flush waits.
        // Once it has been tried the write goes ahead, whatever came of it (another program's
        // reader may hold the log).
        if (checkpointer_->WholeTried() < *copyBackOwed_) {
            if (!flushing_) {
                retryAt_ = Clock::now() + std::chrono::milliseconds(20);
                return false;
            }
            checkpointer_->WaitIdle();
            if (!checkpointer_->LastWholeTookAll())
                sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        }
        copyBackOwed_.reset();
        return true;
    }
    if (logPages_ + commitPages_ > WAL_BACKLOG_PAGES) {
        // Saves come faster than the disk takes the copy-backs: this one (taken to add as many
        // pages as the last) waits for the copy-back under way and copies back the rest itself
        // (nothing, and no fsync, when the thread took it all), so the log stays within the
        // room it has had.
        checkpointer_->WaitIdle();
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return true;
}

bool SqliteStore::CheckFile(std::string* why) {
    // Everything here only reads.
    sqlite3_stmt* st = nullptr;
    auto failed = [&](const std::string& what) {
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_finalize(st);
        *why = IsBusy(code) ? "the file is locked by another program" : what + " (" + sqlite3_errmsg(db_) + ")";
        return false;
    };
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return failed("cannot check the file");
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) return failed("cannot check the file");
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!verdict || std::string(verdict) != "ok") {
        *why = std::string("the file is damaged (") + (verdict ? verdict : "no answer") + "); it is left as it is";
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    st = nullptr;
    // Only the game's own table, with its own two columns.
    if (sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &st, nullptr) != SQLITE_OK)
        return failed("cannot read the file's tables");
    bool hasPrefs = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const std::string type = t ? t : "", name = n ? n : "";
        if (type == "table" && name == "prefs") {
            hasPrefs = true;
        } else if (name.rfind("sqlite_", 0) != 0) {
            sqlite3_finalize(st);
            *why = "the file holds tables that are not the game's; it is left as it is";
            return false;
        }
    }
    if (rc != SQLITE_DONE) return failed("cannot read the file's tables");
    sqlite3_finalize(st);
    st = nullptr;
    if (!hasPrefs) return true;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr) != SQLITE_OK)
        return failed("cannot read the file's tables");
    std::vector<std::string> columns;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        columns.emplace_back(n ? n : "");
    }
    if (rc != SQLITE_DONE) return failed("cannot read the file's tables");
    sqlite3_finalize(st);
    if (columns != std::vector<std::string>{"key", "value"}) {
        *why = "the file's table \"prefs\" is not the game's; it is left as it is";
        return false;
    }
    return true;
}

bool SqliteStore::Open(int waitMs) {
    if (db_) return true;
    std::error_code ec;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) {
            Fail("cannot create the folder (" + ec.message() + ")");
            BackOff();
            return false;
        }
    }
    // A file that is not a database is never opened by SQLite (which would claim it).
    if (const auto size = std::filesystem::file_size(path_, ec); !ec && size > 0) {
        std::ifstream in(path_, std::ios::binary);
        char header[16] = {};
        in.read(header, sizeof header);
        if (!in || std::string(header, sizeof header) != std::string("SQLite format 3\0", 16)) {
            Fail("the file is not a database; it is left as it is");
            BackOff();
            return false;
        }
    }
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, vfs);
    }
    if (rc != SQLITE_OK) {
        Fail(std::string("cannot open the file (") + (db ? sqlite3_errmsg(db) : "out of memory") + ")");
        sqlite3_close(db);
        BackOff();
        return false;
    }
    db_ = db;
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    sqlite3_busy_timeout(db_, waitMs);
    std::string why;
    bool checked = CheckFile(&why);
    if (!checked && readOnly_ && why.find("locked") == std::string::npos && why.find("left as it is") == std::string::npos) {
        // A read-only folder may keep SQLite from using the log beside the file: read the
        // file itself, ignoring the log.
        Close();
        if (sqlite3_open_v2(ImmutableUri(path_).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs) == SQLITE_OK) {
            db_ = db;
            readOnly_ = true;
            checked = CheckFile(&why);
        } else {
            sqlite3_close(db);
        }
    }
    if (!checked || (!fileRead_ && !Load())) {
        if (checked) why = std::string("cannot read the file (") + sqlite3_errmsg(db_) + ")";
        Close();
        Fail(why);
        BackOff();
        return false;
    }
    if (readOnly_) {
        sqlite3_busy_timeout(db_, options_.saveWaitMs);
        return true;
    }
    // WAL keeps the file readable while a save is written; NORMAL syncing in WAL mode never
    // corrupts the file, at worst the very last save is lost on a power cut. The log is
    // copied back every few pages and cut back to a small size, so it never grows on a disk
    // that is nearly full.
    std::string error;
    const std::string limits = "PRAGMA journal_size_limit=" + std::to_string(WAL_SIZE_LIMIT);
    if (!Exec(db_, "PRAGMA journal_mode=WAL", &error) || !Exec(db_, "PRAGMA synchronous=NORMAL", &error) ||
        !Exec(db_, limits.c_str(), &error) ||
        !Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", &error)) {
        const bool busy = IsBusy(sqlite3_extended_errcode(db_));
        Close();
        Fail(busy ? "the file is locked by another program" : "cannot use the file (" + error + ")");
        BackOff();
        return false;
    }
    if (sqlite3_prepare_v2(db_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr) != SQLITE_OK) {
        Fail(std::string("cannot prepare statements (") + sqlite3_errmsg(db_) + ")");
        Close();
        BackOff();
        return false;
    }
    sqlite3_busy_timeout(db_, options_.saveWaitMs);
    // The log is copied back by the store's own thread (the hook replaces SQLite's copy-back
    // at commit).
    if (!checkpointer_) {
        try {
            checkpointer_ = std::make_unique<Checkpointer>(path_, options_.vfs);
        } catch (const std::system_error& e) {
            if (log_) log_->Write("Save store " + path_.string() + ": no thread for copying the log back (" + e.what() + "); saves do it");
        }
    }
    logPages_ = commitPages_ = 0;
    if (checkpointer_)
        sqlite3_wal_hook(db_, &SqliteStore::OnLogWritten, this);
    else
        sqlite3_wal_autocheckpoint(db_, WAL_CHECKPOINT_PAGES);
    return true;
}

bool SqliteStore::Load() {
    sqlite3_stmt* select = nullptr;
    // A file without the table yet holds nothing.
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db_);
        if (msg.find("no such table") != std::string::npos) {
            fileRead_ = true;
            usedBlind_.clear();
            return true;
        }
        return false;
    }
    MemoryStore fromFile;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!k) continue;
        const std::string key(k, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(select, 1);
                const sqlite3_int64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
                fromFile.SetInt(key, static_cast<int>(v < lo ? lo : v > hi ? hi : v));
                break;
            }
            case SQLITE_FLOAT:
                fromFile.SetFloat(key, static_cast<float>(sqlite3_column_double(select, 1)));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const auto* t = static_cast<const char*>(sqlite3_column_blob(select, 1));
                fromFile.SetString(key, t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(select, 1))) : "");
                break;
            }
            default:
                break;
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return false;
    // Read late: what the game took before may not replace what the file holds.
    for (const auto& [key, value] : fromFile.Values()) {
        const bool taken = usedBlind_.count(key) != 0;
        if (const auto* s = std::get_if<std::string>(&value)) {
            if (!taken) values_.SetString(key, *s);
            else if (!(dirty_.count(key) && values_.HasKey(key) && values_.GetString(key) == *s))
                conflicts_[key] = *s;
        } else if (!dirty_.count(key)) {
            if (const auto* i = std::get_if<int>(&value)) values_.SetInt(key, *i);
            else if (const auto* f = std::get_if<float>(&value)) values_.SetFloat(key, *f);
        }
    }
    if (!usedBlind_.empty() && log_ && !conflicts_.empty())
        log_->Write("Save store " + path_.string() + ": read late; " + std::to_string(conflicts_.size()) +
                    " record(s) are merged with what the file holds");
    fileRead_ = true;
    usedBlind_.clear();
    return true;
}

void SqliteStore::NoteBlindUse(const std::string& key) const {
    if (!fileRead_) usedBlind_.insert(key);
}

bool SqliteStore::HasKey(const std::string& key) const {
    NoteBlindUse(key);
    return values_.HasKey(key);
}
std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
    NoteBlindUse(key);
    return values_.GetString(key, fallback);
}
int SqliteStore::GetInt(const std::string& key, int fallback) const { return values_.GetInt(key, fallback); }
float SqliteStore::GetFloat(const std::string& key, float fallback) const { return values_.GetFloat(key, fallback); }

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    NoteBlindUse(key);
    values_.SetString(key, value);
    dirty_.insert(key);
}
void SqliteStore::SetInt(const std::string& key, int value) {
    values_.SetInt(key, value);
    dirty_.insert(key);
}
void SqliteStore::SetFloat(const std::string& key, float value) {
    values_.SetFloat(key, value);
    dirty_.insert(key);
}
void SqliteStore::DeleteKey(const std::string& key) {
    NoteBlindUse(key);
    values_.DeleteKey(key);
    dirty_.insert(key);
}

std::vector<std::string> SqliteStore::Conflicts() const {
    std::vector<std::string> keys;
    for (const auto& entry : conflicts_) keys.push_back(entry.first);
    return keys;
}

std::optional<std::string> SqliteStore::ConflictFileText(const std::string& key) const {
    const auto it = conflicts_.find(key);
    if (it == conflicts_.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::ResolveConflict(const std::string& key, const std::string& merged) {
    conflicts_.erase(key);
    values_.SetString(key, merged);
    dirty_.insert(key);
}

bool SqliteStore::WriteDirty(std::string* error, int* code) {
    if (!StepOnce(db_, begin_, error, code)) return false;
    const auto& values = values_.Values();
    for (const std::string& key : dirty_) {
        if (conflicts_.count(key)) continue;  // held until the game merges it
        const auto it = values.find(key);
        sqlite3_stmt* st = it == values.end() ? erase_ : upsert_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != values.end()) {
            if (const auto* s = std::get_if<std::string>(&it->second))
                sqlite3_bind_text(st, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
            else if (const auto* i = std::get_if<int>(&it->second))
                sqlite3_bind_int64(st, 2, *i);
            else if (const auto* f = std::get_if<float>(&it->second))
                sqlite3_bind_double(st, 2, static_cast<double>(*f));
        }
        if (!StepOnce(db_, st, error, code)) {
            // A failed write drops the whole transaction.
            std::string ignored;
            Exec(db_, "ROLLBACK", &ignored);
            return false;
        }
    }
    if (!StepOnce(db_, commit_, error, code)) {
        std::string ignored;
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", &ignored);
        return false;
    }
    return true;
}

bool SqliteStore::Commit() {
    if (failing_ && Clock::now() < retryAt_) return false;  // backing off
    if (db_ && readOnly_ && !dirty_.empty()) Close();         // perhaps writable by now
    if (!db_ && !Open(options_.saveWaitMs)) return false;
    size_t writable = 0;
    for (const std::string& key : dirty_) writable += conflicts_.count(key) ? 0 : 1;
    if (writable > 0) {
        if (readOnly_) {
            Fail("the file is read-only");
            BackOff();
            return false;
        }
        if (!CopyBackBeforeWrite()) return false;
        std::string error;
        int code = 0;
        if (!WriteDirty(&error, &code)) {
            Fail(IsBusy(code) ? "the file is locked by another program" : "cannot write (" + error + ")");
            // A failed write may have left the log long: it is copied back (on the thread)
            // before the next try, so that try reuses the log's own space and needs at most a
            // few KiB.
            if (!IsBusy(code) && checkpointer_) copyBackOwed_ = checkpointer_->Ask(true);
            BackOff();
            if (!IsBusy(code) && (code & 0xff) != SQLITE_FULL) Close();  // reopen afresh next time
            return false;
        }
        for (auto it = dirty_.begin(); it != dirty_.end();) it = conflicts_.count(*it) ? std::next(it) : dirty_.erase(it);
        ++commits_;
    }
    if (failing_ && log_) log_->Write("Save store " + path_.string() + ": saving works again");
    failing_ = false;
    failuresInARow_ = 0;
    if (writable > 0 && onCommitted) onCommitted(commits_);
    return true;
}

void SqliteStore::Poll() {
    if (Clock::now() < retryAt_) return;
    if (!db_ || readOnly_ || failing_) {
        if (!dirty_.empty() || !fileRead_) Commit();
    }
}

bool SqliteStore::FlushPending(int waitMs) {
    auto writable = [this] {
        return std::any_of(dirty_.begin(), dirty_.end(), [this](const std::string& k) { return !conflicts_.count(k); });
    };
    if (!writable()) return true;
    retryAt_ = {};
    if (!db_) Open(waitMs);
    if (db_) sqlite3_busy_timeout(db_, waitMs);
    retryAt_ = {};
    flushing_ = true;
    Commit();
    flushing_ = false;
    if (db_) sqlite3_busy_timeout(db_, options_.saveWaitMs);
    return !writable();
}

std::optional<std::string> SqliteStore::TakeNotice() {
    if (!noticePending_) return std::nullopt;
    noticePending_ = false;
    noticeGiven_ = true;
    return std::string(NOTICE);
}

}  // namespace bm
