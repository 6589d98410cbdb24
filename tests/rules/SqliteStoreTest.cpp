// The SQLite preference store, the device identifier beside it and the data folder rules.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <chrono>

#include "persistence/DesktopSession.h"
#include "persistence/SaveData.h"
#include "persistence/DeviceIdentity.h"
#include "persistence/SqliteStore.h"
#include "platform/Log.h"
#include "support/FaultVfs.h"
#include "support/TempDir.h"

namespace bm {
namespace {

namespace fs = std::filesystem;

// Each test's own folder on disk.
using test::TempDir;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A second connection to the same file, as another program would hold it.
class OtherConnection {
public:
    explicit OtherConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~OtherConnection() { sqlite3_close(db_); }
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::string Text(const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

class SqliteStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    MemoryLog log;
    fs::path file() const { return dir.path() / "data" / SqliteStore::FILE_NAME; }
};

TEST_F(SqliteStoreTest, ValuesSurviveReopeningOnlyAfterSave) {
    const std::string tricky = "O'Brien\"; DROP TABLE prefs; -- ü 日本 \t tab";
    {
        SqliteStore store(file(), &log);
        EXPECT_TRUE(store.IsWorking());
        store.SetString("p1", tricky);
        store.SetInt("confirmbuy", 0);
        store.SetInt("playerClass", -7);
        store.SetFloat("effects", 0.35f);
        store.SetString("gone", "x");
        ASSERT_TRUE(store.Save());
        store.DeleteKey("gone");
        store.SetString("unsaved", "never written");  // no Save() after this
        store.DeleteKey("gone");
    }
    SqliteStore store(file(), &log);
    EXPECT_EQ(store.GetString("p1"), tricky);
    EXPECT_EQ(store.GetInt("confirmbuy", 1), 0);
    EXPECT_EQ(store.GetInt("playerClass"), -7);
    EXPECT_EQ(store.GetFloat("effects"), 0.35f);
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_TRUE(store.HasKey("gone"));  // its deletion was never saved
    // Kinds stay apart: an integer is not a text.
    EXPECT_EQ(store.GetString("confirmbuy", "none"), "none");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(store.TakeNotice());
    OtherConnection other(file());
    EXPECT_EQ(other.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(other.Text("SELECT count(*) FROM prefs"), "5");
}

TEST_F(SqliteStoreTest, SavesBackToBackNeverTripOverTheirOwnCopyBacks) {
    // The log is copied back beside the saves (another connection): as fast as saves can
    // come, none is refused as if another program held the file, the log keeps to its limit,
    // and every save is in the file once the store is closed.
    std::string last;
    {
        SqliteStore store(file(), &log);
        for (int i = 0; i < 600; ++i) {
            last = std::string(size_t(1200 + i % 7 * 300), char('a' + i % 26)) + std::to_string(i);
            store.SetString("p1", last);
            store.SetInt("n", i);
            ASSERT_TRUE(store.Save()) << "save " << i;
            if (i % 20 == 0) {
                std::error_code ec;
                EXPECT_LE(fs::file_size(file().string() + "-wal", ec), size_t(SqliteStore::WAL_SIZE_LIMIT)) << "save " << i;
            }
        }
        EXPECT_EQ(store.Commits(), 600);
        EXPECT_FALSE(store.TakeNotice());
    }
    EXPECT_TRUE(log.Lines().empty());
    OtherConnection other(file());
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'p1'"), last);
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 'n'"), "599");
}

TEST_F(SqliteStoreTest, ReadOnlyFolderKeepsPlayingInMemory) {
    // Running as root ignores permissions, so the folder is made impossible: it would have to
    // live under a regular file.
    const fs::path blocker = dir.path() / "blocker";
    WriteAll(blocker, "a plain file");
    SqliteStore store(blocker / "brawlmora" / SqliteStore::FILE_NAME, &log);
    EXPECT_FALSE(store.IsWorking());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("cannot create the folder"), std::string::npos) << log.Lines()[0];

    store.SetString("p1", "record");
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetString("p1"), "record");
    EXPECT_EQ(store.PendingChanges(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);  // one line, not one per save
    const auto notice = store.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(*notice, SqliteStore::NOTICE);
    EXPECT_FALSE(store.TakeNotice());  // shown once
    EXPECT_EQ(ReadAll(blocker), "a plain file");
}

TEST_F(SqliteStoreTest, LockedFileNeverHoldsUpASaveAndIsWrittenOnceFree) {
    test::FaultVfs vfs("locked-save");
    SqliteStore store(file(), &log, {.vfs = vfs.name()});
    store.SetString("s", "first");
    ASSERT_TRUE(store.Save());
    {
        OtherConnection other(file());
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        // A whole attempt's saves while another program holds the file: none of them waits
        // (SQLite would sleep in its busy handler), the newest value of each key is kept.
        for (int i = 0; i < 91; ++i) {
            store.SetString("s", "save " + std::to_string(i));
            EXPECT_FALSE(store.Save());
            store.Poll();
        }
        EXPECT_EQ(vfs.sleeps, 0);
        EXPECT_FALSE(store.IsWorking());
        EXPECT_EQ(store.GetString("s"), "save 90");
        EXPECT_TRUE(store.TakeNotice());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("locked"), std::string::npos) << log.Lines()[0];
        other.Exec("ROLLBACK");
    }
    // Quitting writes what is pending.
    EXPECT_TRUE(store.FlushPending(100));
    EXPECT_TRUE(store.IsWorking());
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_TRUE(log.Contains("saving works again"));
    SqliteStore reopened(file(), &log);
    EXPECT_EQ(reopened.GetString("s"), "save 90");
}

TEST_F(SqliteStoreTest, PollRetriesAfterTheBackOff) {
    SqliteStore store(file(), &log);
    store.SetString("s", "first");
    ASSERT_TRUE(store.Save());
    OtherConnection other(file());
    ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
    store.SetString("s", "second");
    EXPECT_FALSE(store.Save());
    other.Exec("ROLLBACK");
    // No further save comes: the frame's poll writes it once the back-off is over.
    for (int i = 0; i < 200 && store.PendingChanges() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        store.Poll();
    }
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_EQ(other.Text("SELECT value FROM prefs WHERE key = 's'"), "second");
}

TEST_F(SqliteStoreTest, FileThatIsNotADatabaseIsNeverTouched) {
    fs::create_directories(file().parent_path());
    const std::string garbage = "this is somebody's notes, not a database\n" + std::string(5000, 'z');
    WriteAll(file(), garbage);
    SqliteStore store(file(), &log);
    EXPECT_FALSE(store.IsWorking());
    EXPECT_EQ(log.Lines().size(), 1u);
    store.SetString("p2", "new");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadAll(file()), garbage);
}

TEST_F(SqliteStoreTest, StoreOpenedLateHoldsBackWhatItCouldNotReadBefore) {
    // The folder cannot be made at first, so the game plays on from memory...
    const fs::path blocker = dir.path() / "late";
    WriteAll(blocker, "x");
    const fs::path lateFile = blocker / SqliteStore::FILE_NAME;
    SqliteStore store(lateFile, &log);
    EXPECT_FALSE(store.HasReadStorage());
    EXPECT_EQ(store.GetString("s"), "");  // taken before the file could be read
    store.SetString("p1", "fresh state");
    store.SetString("new", "only here");
    EXPECT_FALSE(store.Save());
    // ...then the folder appears with a store that already holds records for the same keys.
    fs::remove(blocker);
    {
        SqliteStore earlier(lateFile, nullptr);
        earlier.SetString("p1", "older progress");
        earlier.SetString("s", "statistics");
        earlier.SetString("p2", "another class");
        ASSERT_TRUE(earlier.Save());
    }
    EXPECT_TRUE(store.FlushPending(0));
    EXPECT_TRUE(store.HasReadStorage());
    // Nothing built without reading the file replaces what it holds: both wait for a merge.
    EXPECT_EQ(store.Conflicts(), (std::vector<std::string>{"p1", "s"}));
    EXPECT_EQ(store.ConflictFileText("p1"), "older progress");
    EXPECT_EQ(store.GetString("p2"), "another class");
    {
        SqliteStore reader(lateFile, nullptr);
        EXPECT_EQ(reader.GetString("p1"), "older progress");
        EXPECT_EQ(reader.GetString("new"), "only here");
    }
    store.ResolveConflict("p1", "merged");
    store.ResolveConflict("s", "statistics");
    EXPECT_TRUE(store.Save());
    SqliteStore reopened(lateFile, nullptr);
    EXPECT_EQ(reopened.GetString("p1"), "merged");
    EXPECT_EQ(reopened.GetString("s"), "statistics");
}

TEST(DeviceIdentityTest, MadeOnceAndKeptBesideTheStore) {
    TempDir dir;
    MemoryLog log;
    const std::string id = LoadOrCreateDeviceId(dir.path() / "data", &log);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(LoadOrCreateDeviceId(dir.path() / "data", &log), id);
    EXPECT_NE(LoadOrCreateDeviceId(dir.path() / "other", &log), id);
    EXPECT_TRUE(log.Lines().empty());
    // An empty identifier file is replaced; a kept one is read as it is.
    WriteAll(dir.path() / "data" / DEVICE_ID_FILE_NAME, "\n");
    const std::string replaced = LoadOrCreateDeviceId(dir.path() / "data", &log);
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, id);
    WriteAll(dir.path() / "data" / DEVICE_ID_FILE_NAME, "  hand-made id \n");
    EXPECT_EQ(LoadOrCreateDeviceId(dir.path() / "data", &log), "hand-made id");
}

TEST(DeviceIdentityTest, UnwritableFolderStandsInWithoutLoggingTheIdentifier) {
    TempDir dir;
    MemoryLog log;
    WriteAll(dir.path() / "blocker", "x");
    const std::string a = LoadOrCreateDeviceId(dir.path() / "blocker" / "data", &log);
    const std::string b = LoadOrCreateDeviceId(dir.path() / "blocker" / "data", &log);
    EXPECT_FALSE(a.empty());
    ASSERT_EQ(log.Lines().size(), 2u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find(a), std::string::npos);
        EXPECT_EQ(line.find(b), std::string::npos);
    }
    if (fs::exists("/etc/machine-id") && !ReadAll("/etc/machine-id").empty()) {
        EXPECT_EQ(a, b);  // stable per machine
    }
}

TEST(DataFolderTest, XdgFolderHomeFolderAndOverride) {
    const char* oldXdg = getenv("XDG_DATA_HOME");
    const char* oldHome = getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DefaultDataDir(), fs::path("/xdg/data/brawlmora"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DefaultDataDir(), fs::path("/home/player/.local/share/brawlmora"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultDataDir(), fs::path("/home/player/.local/share/brawlmora"));
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");

    const struct { std::vector<const char*> args; std::optional<fs::path> dir; } cases[] = {
        {{"brawlmora"}, std::nullopt},
        {{"brawlmora", "--data-dir", "/tmp/a"}, fs::path("/tmp/a")},
        {{"brawlmora", "--data-dir=/tmp/b", "--other"}, fs::path("/tmp/b")},
        {{"brawlmora", "--data-dir"}, std::nullopt},
        {{"brawlmora", "--data-directory=/x"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DataDirFromArgs(int(c.args.size()), c.args.data()), c.dir);
    EXPECT_EQ(StoreFile("/d"), fs::path("/d/brawlmora.db"));
}

TEST(DesktopSessionTest, BuildsOnTheGivenFolder) {
    TempDir dir;
    auto session = CreateDesktopSession({dir.path() / "game", 42});
    session->store().SetInt("confirmbuy", 0);
    EXPECT_TRUE(session->store().Save());
    EXPECT_TRUE(fs::exists(dir.path() / "game" / "brawlmora.db"));
    EXPECT_TRUE(fs::exists(dir.path() / "game" / DEVICE_ID_FILE_NAME));
    EXPECT_EQ(session->deviceId(), LoadOrCreateDeviceId(dir.path() / "game", nullptr));
}

TEST(DesktopSessionTest, UnwritableDataFolderStillPlaysAndSaysSoOnce) {
    TempDir dir;
    WriteAll(dir.path() / "blocker", "x");
    auto session = CreateDesktopSession({dir.path() / "blocker" / "game", 42});
    EXPECT_FALSE(session->deviceId().empty());
    session->state.playerClass = GameState::PlayerClass::CLERIC;
    session->state.gameMode = GameState::GameMode::STORY;
    SyncGameState(*session, false);
    session->state.rank = 6;
    FlushGameState(*session, false);  // the store cannot write; the record stays in memory
    FlushGameStatistics(*session);
    auto* store = dynamic_cast<SqliteStore*>(&session->store());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsWorking());
    EXPECT_EQ(store->PendingChanges(), 2u);
    EXPECT_TRUE(session->store().TakeNotice());
    EXPECT_FALSE(session->store().TakeNotice());
    // Choosing the class again reads the record back from memory.
    session->state.rank = 0;
    SyncGameState(*session, false);
    EXPECT_EQ(session->state.rank, 6);
    EXPECT_EQ(ReadAll(dir.path() / "blocker"), "x");
}

}  // namespace
}  // namespace bm
