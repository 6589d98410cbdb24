#include "persistence/SqliteStore.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>
#include <utility>
#include <variant>

namespace bm {

namespace {

// Runs a statement without parameters; false (with the reason in *error) when it fails.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, Log* log, int busyTimeoutMs)
    : path_(std::move(file)), log_(log), busyTimeoutMs_(busyTimeoutMs) {
    Open();
}

SqliteStore::~SqliteStore() { Close(); }

void SqliteStore::Close() {
    for (sqlite3_stmt* st : {upsert_, erase_, begin_, commit_}) sqlite3_finalize(st);
    upsert_ = erase_ = begin_ = commit_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::Fail(const std::string& what) {
    if (!failing_ && log_)
        log_->Write("Save store " + path_.string() + ": " + what +
                    "; progress is kept in memory and written at the next save");
    failing_ = true;
    if (!noticeGiven_) noticePending_ = true;
}

bool SqliteStore::Open() {
    std::error_code ec;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) {
            Fail("cannot create the folder (" + ec.message() + ")");
            return false;
        }
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Fail(std::string("cannot open the file (") + (db ? sqlite3_errmsg(db) : "out of memory") + ")");
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    std::string error;
    // WAL keeps the file readable while a save is written; NORMAL syncing in WAL mode never
    // corrupts the file, at worst the very last save is lost on a power cut.
    if (!Exec(db_, "PRAGMA journal_mode=WAL", &error) || !Exec(db_, "PRAGMA synchronous=NORMAL", &error) ||
        !Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", &error)) {
        Fail("cannot use the file (" + error + ")");
        Close();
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
        return false;
    }
    if (!Load()) {
        Close();
        return false;
    }
    return true;
}

bool SqliteStore::Load() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
        Fail(std::string("cannot read the file (") + sqlite3_errmsg(db_) + ")");
        return false;
    }
    // A store opened late already holds values this process set; those win, and what the
    // file held under the same key is kept under a backup key rather than lost.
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
    if (rc != SQLITE_DONE) {
        Fail(std::string("cannot read the file (") + sqlite3_errmsg(db_) + ")");
        return false;
    }
    for (const auto& [key, value] : fromFile.Values()) {
        std::string target = key;
        if (dirty_.count(key)) {
            target = key + BACKUP_SUFFIX;
            dirty_.insert(target);
        }
        if (const auto* s = std::get_if<std::string>(&value)) values_.SetString(target, *s);
        else if (const auto* i = std::get_if<int>(&value)) values_.SetInt(target, *i);
        else if (const auto* f = std::get_if<float>(&value)) values_.SetFloat(target, *f);
    }
    return true;
}

bool SqliteStore::HasKey(const std::string& key) const { return values_.HasKey(key); }
std::string SqliteStore::GetString(const std::string& key, const std::string& fallback) const {
    return values_.GetString(key, fallback);
}
int SqliteStore::GetInt(const std::string& key, int fallback) const { return values_.GetInt(key, fallback); }
float SqliteStore::GetFloat(const std::string& key, float fallback) const { return values_.GetFloat(key, fallback); }

void SqliteStore::SetString(const std::string& key, const std::string& value) {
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
    values_.DeleteKey(key);
    dirty_.insert(key);
}

namespace {

// Runs a prepared statement without results; false (with the reason) when it fails.
bool StepOnce(sqlite3* db, sqlite3_stmt* st, std::string* error) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) *error = sqlite3_errmsg(db);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

}  // namespace

bool SqliteStore::WriteDirty() {
    std::string error;
    if (!StepOnce(db_, begin_, &error)) {
        Fail("cannot write (" + error + ")");
        return false;
    }
    // A failed write drops the whole transaction.
    auto rollBack = [this, &error] {
        std::string ignored;
        Exec(db_, "ROLLBACK", &ignored);
        Fail("cannot write (" + error + ")");
        return false;
    };
    const auto& values = values_.Values();
    for (const std::string& key : dirty_) {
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
        if (!StepOnce(db_, st, &error)) return rollBack();
    }
    if (!StepOnce(db_, commit_, &error)) return rollBack();
    return true;
}

bool SqliteStore::Save() {
    if (!db_ && !Open()) return false;
    if (!dirty_.empty() && !WriteDirty()) return false;
    dirty_.clear();
    if (failing_ && log_) log_->Write("Save store " + path_.string() + ": saving works again");
    failing_ = false;
    return true;
}

std::optional<std::string> SqliteStore::TakeNotice() {
    if (!noticePending_) return std::nullopt;
    noticePending_ = false;
    noticeGiven_ = true;
    return std::string(NOTICE);
}

}  // namespace bm
