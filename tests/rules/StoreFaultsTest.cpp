// Saving in a hostile environment: for every cause (a file locked by another program, a
// read-only folder, a read-only mount, a full disk, a file that is not a database) the game
// plays the saved player when it can be read, plays on from memory, and once the cause goes
// away mid-run the file holds the saved progress and this run's together.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "model/Ranks.h"
#include "model/Session.h"
#include "persistence/DesktopSession.h"
#include "persistence/DeviceIdentity.h"
#include "persistence/SaveData.h"
#include "persistence/SqliteStore.h"
#include "platform/Log.h"
#include "support/FaultVfs.h"
#include "support/TempDir.h"

namespace bm {
namespace {

namespace fs = std::filesystem;
using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;

// Each test's own folder on disk.
using test::TempDir;

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A session on a store file with a fixed device, as the game builds it.
std::unique_ptr<Session> SessionOnFile(const fs::path& file, const std::string& vfs = "") {
    SessionServices s;
    s.log = std::make_unique<MemoryLog>();
    SqliteStore::Options options;
    options.vfs = vfs;
    options.openWaitMs = 0;
    s.store = std::make_unique<SqliteStore>(file, s.log.get(), options);
    s.deviceId = "test-device";
    s.random = std::make_unique<SeededRandom>(3);
    s.clock = std::make_unique<FixedClock>();
    return std::make_unique<Session>(std::move(s));
}

// A veteran's save: the Warrior at rank 20 with 999,999 rank experience, 424,244 gems and a
// Mage with rank experience of its own.
void WriteVeteran(const fs::path& file) {
    auto s = SessionOnFile(file);
    s->stats.SetNewPlayerHoldings();
    s->stats.gems = 424244;
    s->stats.stats[1].rank = ApplyRankUps(0, 999999);
    s->stats.stats[1].rank_xp = 999999;
    s->stats.stats[2].rank = 6;
    s->stats.stats[2].rank_xp = 5000;
    s->stats.stats[1].enemy_kills = 300;
    s->stats.RebuildTotals();
    FlushGameStatistics(*s);
    s->state.playerClass = PC::WARRIOR;
    s->state.gameMode = Mode::STORY;
    SyncGameState(*s, false);
    s->state.gameMode = Mode::NONE;
    s->state.rank = ApplyRankUps(0, 999999);
    s->state.rank_xp = 999999;
    FlushGameState(*s, false);
    s->state.playerClass = PC::WARRIOR;
    SaveOptions(*s);
    ASSERT_TRUE(s->store().FlushPending(0));
}

struct Cause {
    const char* name;
    // Sets the cause up before the game starts; may return a VFS name to open the file with.
    std::function<void(const fs::path& dir, test::FaultVfs& vfs, std::unique_ptr<sqlite3, int (*)(sqlite3*)>& holder)> begin;
    // Takes it away again.
    std::function<void(const fs::path& dir, test::FaultVfs& vfs, std::unique_ptr<sqlite3, int (*)(sqlite3*)>& holder)> end;
    bool readable;  // the saved player can be read while the cause lasts
    bool useVfs;
};

sqlite3* OpenExclusive(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr);
    return db;
}

const Cause kCauses[] = {
    {"locked by another program",
     [](const fs::path& dir, test::FaultVfs&, auto& holder) { holder.reset(OpenExclusive(dir / "game" / SqliteStore::FILE_NAME)); },
     [](const fs::path&, test::FaultVfs&, auto& holder) { holder.reset(); }, false, false},
    {"read-only folder",
     [](const fs::path& dir, test::FaultVfs&, auto&) {
         // Running as root ignores permissions: the folder is hidden under a regular file.
         fs::rename(dir / "game", dir / "kept");
         WriteAll(dir / "game", "a plain file");
     },
     [](const fs::path& dir, test::FaultVfs&, auto&) {
         fs::remove(dir / "game");
         fs::rename(dir / "kept", dir / "game");
     },
     false, false},
    {"read-only mount", [](const fs::path&, test::FaultVfs& vfs, auto&) { vfs.readOnlyMount = true; },
     [](const fs::path&, test::FaultVfs& vfs, auto&) { vfs.readOnlyMount = false; }, true, true},
    {"full disk", [](const fs::path&, test::FaultVfs& vfs, auto&) { vfs.freeBytes = 0; },
     [](const fs::path&, test::FaultVfs& vfs, auto&) { vfs.freeBytes = 64 * 1024; }, true, true},
    {"not a database",
     [](const fs::path& dir, test::FaultVfs&, auto&) {
         fs::rename(dir / "game" / SqliteStore::FILE_NAME, dir / "kept.db");
         WriteAll(dir / "game" / SqliteStore::FILE_NAME, "somebody's notes, not a database");
     },
     [](const fs::path& dir, test::FaultVfs&, auto&) { fs::rename(dir / "kept.db", dir / "game" / SqliteStore::FILE_NAME); },
     false, false},
};

TEST(StoreFaultsTest, EveryCauseGoingAwayMidRunLosesNothing) {
    for (const Cause& c : kCauses) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "game" / SqliteStore::FILE_NAME;
        fs::create_directories(file.parent_path());
        WriteVeteran(file);
        test::FaultVfs vfs(std::string("faults-") + std::to_string(&c - kCauses));
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> holder(nullptr, sqlite3_close);
        c.begin(dir.path(), vfs, holder);

        auto game = SessionOnFile(file, c.useVfs ? vfs.name() : "");
        LoadSavedGame(*game);
        GameState& gs = game->state;
        if (c.readable) {
            // Read but not written: the saved player plays from memory.
            EXPECT_EQ(game->stats.gems, 424244);
            EXPECT_EQ(gs.rank, ApplyRankUps(0, 999999));
        } else {
            EXPECT_EQ(game->stats.gems, 0);
        }
        // This run: a new Warrior attempt with kills, gems and a potion spent.
        gs.playerClass = PC::WARRIOR;
        gs.gameMode = Mode::STORY;
        SyncGameState(*game, false);
        game->state.Respawn(game->stats, game->random());
        gs.enemy_kills = 12;
        gs.rank_xp += 700;
        game->stats.gems += 7;
        game->stats.revivals -= 1;
        game->stats.stats[1].enemy_kills += 12;
        game->stats.stats[1].rank_xp += 700;
        {
            SaveGroup group(game->store());
            FlushGameState(*game, false);
            FlushGameStatistics(*game);
        }
        EXPECT_FALSE(dynamic_cast<SqliteStore&>(game->store()).IsWorking());

        c.end(dir.path(), vfs, holder);
        PollSaves(*game);
        EXPECT_TRUE(FlushPendingSaves(*game, 0));
        EXPECT_EQ(game->stats.gems, 424251);  // the run merged into what the file held
        game.reset();

        auto next = SessionOnFile(file);
        LoadSavedGame(*next);
        EXPECT_EQ(next->stats.gems, 424251);
        EXPECT_EQ(next->stats.revivals, 2);
        EXPECT_EQ(next->stats.stats[2].rank_xp, 5000);
        EXPECT_EQ(next->stats.stats[1].enemy_kills, 312);
        EXPECT_EQ(next->stats.stats[1].rank_xp, 999999 + 700);
        EXPECT_EQ(next->state.playerClass, PC::WARRIOR);
        // Rank follows the rank experience, as at the score screen.
        EXPECT_GE(next->state.rank, ApplyRankUps(0, 999999));
        EXPECT_EQ(next->stats.stats[1].rank, next->state.rank);
        EXPECT_EQ(next->state.rank_xp, 999999 + 700);
        EXPECT_EQ(next->state.enemy_kills, 12);
        // What the file held before is among the good copies.
        EXPECT_TRUE(next->store().HasKey(GoodBackupKey(KEY_STATISTICS, 1)));
    }
}

TEST(StoreFaultsTest, NearlyFullDiskKeepsSavingOnceAFewKiBAreFree) {
    // What one save writes: a fight's player record, the score screen's group, and a load's
    // turn of the backups (the record and its five good copies).
    const struct {
        const char* what;
        std::vector<std::string> keys;
    } saves[] = {
        {"one record", {"p1"}},
        {"a group of two", {"p1", "s"}},
        {"the backups' turn", {"p1", "p1.good1", "p1.good2", "p1.good3", "p1.good4", "p1.good5"}},
    };
    for (const auto& save : saves) {
        TempDir dir;
        test::FaultVfs vfs("nearly-full");
        const fs::path file = dir.path() / SqliteStore::FILE_NAME;
        MemoryLog log;
        SqliteStore store(file, &log, {.openWaitMs = 0, .saveWaitMs = 0, .vfs = vfs.name()});
        auto write = [&](size_t size, char c) {
            for (const std::string& key : save.keys) store.SetString(key, std::string(size, c));
        };
        // The first fights, on a disk with room: the file and the log beside it take the room
        // they need.
        for (int i = 0; i < 100; ++i) {
            write(1500, char('a' + i % 26));
            ASSERT_TRUE(store.FlushPending(0)) << save.what << ": save " << i;
        }
        // A long fight on a nearly full disk: every save is a commit, in the room the files
        // already have.
        vfs.freeBytes = 8 * 1024;
        for (int i = 0; i < 400; ++i) {
            write(1500, char('a' + i % 26));
            ASSERT_TRUE(store.FlushPending(0) && store.PendingChanges() == 0) << save.what << ": save " << i;
        }
        // The disk fills up: saving fails, the game plays on. The records grow past the room the
        // log has, so the writes are refused whenever the log's copy-back happens to run.
        vfs.freeBytes = 0;
        const auto refusedBefore = vfs.fullWrites.load();
        for (int i = 0; i < 5; ++i) {
            write(size_t(200 * 1024 + i * 500), 'z');
            store.Save();
        }
        ASSERT_GT(vfs.fullWrites.load(), refusedBefore) << save.what;
        // 8 KiB come free: saving works again at once, and keeps working.
        vfs.freeBytes = 8 * 1024;
        for (int i = 0; i < 100; ++i) {
            write(1500, char('A' + i % 26));
            ASSERT_TRUE(store.FlushPending(0)) << save.what << ": save " << i << ", writes refused " << vfs.fullWrites
                                               << ", free " << vfs.freeBytes;
        }
        EXPECT_TRUE(log.Contains("saving works again")) << save.what;
        std::error_code ec;
        EXPECT_LT(fs::file_size(file.string() + "-wal", ec), 200u * 1024) << save.what;
    }
}

TEST(StoreFaultsTest, AReaderHoldingTheLogDoesNotKeepSavesBackAfterAFullDisk) {
    // After a refused write the log is copied back before the next try; another program
    // reading the file keeps that copy-back from finishing, and the save then goes ahead.
    TempDir dir;
    test::FaultVfs vfs("reader-holds");
    const fs::path file = dir.path() / SqliteStore::FILE_NAME;
    MemoryLog log;
    SqliteStore store(file, &log, {.openWaitMs = 0, .saveWaitMs = 0, .vfs = vfs.name()});
    for (int i = 0; i < 3; ++i) {
        store.SetString("p1", std::string(1500, char('a' + i)));
        ASSERT_TRUE(store.Save());
    }
    vfs.freeBytes = 0;
    store.SetString("p1", std::string(6000, 'z'));
    EXPECT_FALSE(store.Save());
    sqlite3* reader = nullptr;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT count(*) FROM prefs", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);  // holds its snapshot of the log
    vfs.freeBytes = -1;
    for (int i = 0; i < 400 && store.PendingChanges() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        store.Poll();
    }
    EXPECT_EQ(store.PendingChanges(), 0u);
    EXPECT_TRUE(log.Contains("saving works again"));
    sqlite3_finalize(st);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT length(value) FROM prefs WHERE key = 'p1'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 6000);
    sqlite3_finalize(st);
    sqlite3_close(reader);
}

TEST(StoreFaultsTest, AForeignTableIsFoundBeforeAnythingChanges) {
    TempDir dir;
    const fs::path file = dir.path() / SqliteStore::FILE_NAME;
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs (id INTEGER, name TEXT, price REAL); INSERT INTO prefs VALUES (1, 'x', 2.5);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::ifstream before(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    MemoryLog log;
    {
        SqliteStore store(file, &log);
        EXPECT_FALSE(store.IsWorking());
        store.SetString("s", "x");
        EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(log.Contains("not the game's"));
    std::ifstream after(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, bytes);  // the header still says rollback journal, not WAL
    EXPECT_EQ(now[18], 1);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
}

TEST(StoreFaultsTest, TwoCopiesOnOneFolderTheSecondIsTurnedAway) {
    TempDir dir;
    auto first = CreateDesktopSession({dir.path() / "game", 1});
    EXPECT_THROW(CreateDesktopSession({dir.path() / "game", 2}), DataFolderInUse);
    first.reset();
    EXPECT_NO_THROW(CreateDesktopSession({dir.path() / "game", 3}));
}

// A second start asks the running copy for its window: answered when the running copy looks
// within the wait, withdrawn otherwise, so a copy that looks only later is not pulled forward.
TEST(StoreFaultsTest, ASecondStartAsksTheRunningCopyToShowItsWindow) {
    TempDir dir;
    const fs::path folder = dir.path() / "game";
    auto running = CreateDesktopSession({folder, 1});
    EXPECT_FALSE(TakeShowRequest(folder));

    std::atomic<bool> asked{false}, answered{false};
    std::thread second([&] {
        asked = true;
        answered = AskRunningCopyToShow(folder, std::chrono::seconds(10));
    });
    bool taken = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!taken && std::chrono::steady_clock::now() < until) {
        taken = asked && TakeShowRequest(folder);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    second.join();
    EXPECT_TRUE(taken);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(TakeShowRequest(folder));  // once per request

    // Nobody looks: the request is withdrawn when the wait is over.
    EXPECT_FALSE(AskRunningCopyToShow(folder, std::chrono::milliseconds(60)));
    EXPECT_FALSE(TakeShowRequest(folder));
    // A folder where the request cannot be written is answered at once: no.
    EXPECT_FALSE(AskRunningCopyToShow(dir.path() / "missing" / "folder", std::chrono::seconds(10)));
}

TEST(StoreFaultsTest, ALostIdentifierIsWrittenAgainFromTheStoresCopy) {
    TempDir dir;
    const fs::path folder = dir.path() / "game";
    std::string id;
    {
        auto s = CreateDesktopSession({folder, 1});
        id = s->deviceId();
        s->state.playerClass = PC::MAGE;
        s->state.gameMode = Mode::STORY;
        SyncGameState(*s, false);
        s->state.rank = 9;
        FlushGameState(*s, false);
    }
    const std::vector<std::function<void()>> damage = {
        [&] { fs::remove(folder / DEVICE_ID_FILE_NAME); },
        [&] { WriteAll(folder / DEVICE_ID_FILE_NAME, "\n\n"); },
        [&] { WriteAll(folder / DEVICE_ID_FILE_NAME, "0000another0identifier0000000000\n"); },
        [&] { WriteAll(folder / DEVICE_ID_FILE_NAME, std::string(100000, 'x')); },
    };
    for (size_t i = 0; i < damage.size(); ++i) {
        SCOPED_TRACE(i);
        damage[i]();
        // Two launches in a row: the identifier and the record survive both.
        for (int launch = 0; launch < 2; ++launch) {
            auto s = CreateDesktopSession({folder, 1});
            EXPECT_EQ(s->deviceId(), id);
            s->state.playerClass = PC::MAGE;
            EXPECT_TRUE(GuardedSyncGameState(*s, false));
            EXPECT_EQ(s->state.rank, 9);
            FlushGameState(*s, false);
        }
        EXPECT_EQ(ReadDeviceIdFile(folder / DEVICE_ID_FILE_NAME), id);
    }
}

TEST(StoreFaultsTest, BlankFirstLineIdentifierIsRead) {
    TempDir dir;
    WriteAll(dir.path() / DEVICE_ID_FILE_NAME, "\n  \r\n 0123456789abcdef0123456789abcdef \n");
    EXPECT_EQ(ReadDeviceIdFile(dir.path() / DEVICE_ID_FILE_NAME), "0123456789abcdef0123456789abcdef");
    MemoryStore store;
    EXPECT_EQ(LoadOrCreateDeviceId(dir.path(), nullptr, &store), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(store.GetString(KEY_DEVICE_ID), "0123456789abcdef0123456789abcdef");
}

}  // namespace
}  // namespace bm

#include "persistence/SaveExport.h"

namespace bm {
namespace {

TEST(SaveExportTest, TheWholeSaveMovesAsOneTextAndABadTextChangesNothing) {
    auto from = Session::CreateInMemory(2);
    from->stats.gems = 321;
    from->state.playerClass = PC::ROGUE;
    from->state.gameMode = Mode::STORY;
    SyncGameState(*from, false);
    from->state.rank = 7;
    FlushGameState(*from, false);
    FlushGameStatistics(*from);
    SaveOptions(*from);
    const std::string text = ExportSave(*from);

    // Another device: its key differs, the records are written again under it.
    SessionServices services;
    services.deviceId = "another-device";
    services.log = std::make_unique<MemoryLog>();
    Session to(std::move(services));
    to.stats.gems = 5;
    FlushGameStatistics(to);
    const std::string replaced = to.store().GetString(KEY_STATISTICS);
    const struct { std::string text; const char* why; } bad[] = {
        {"", "not a Brawlmora save"},
        {"hello\nworld\nagain", "not a Brawlmora save"},
        {std::string(text).replace(text.find("save 1"), 6, "save 9"), "newer version of the game (save version 9)"},
        {std::string(text).replace(text.find("save 1"), 6, "save 0"), "another version"},
        {std::string(text) + std::string(MAX_EXPORT_CHARS, ' '), "far too long"},
        {std::string(text).replace(text.size() - 5, 1, "0"), "checksum"},
    };
    for (const auto& b : bad) {
        const ImportResult r = ImportSave(to, b.text);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find(b.why), std::string::npos) << r.message;
        EXPECT_EQ(to.store().GetString(KEY_STATISTICS), replaced);
    }
    const ImportResult ok = ImportSave(to, text);
    ASSERT_TRUE(ok.ok) << ok.message;
    EXPECT_EQ(to.stats.gems, 321);
    EXPECT_EQ(to.state.playerClass, PC::ROGUE);
    EXPECT_EQ(to.state.rank, 7);
    // The replaced save is among the good copies (the loaded one went on top of it).
    bool kept = false;
    for (int n = 1; n <= NUM_BACKUPS; ++n) kept = kept || to.store().GetString(GoodBackupKey(KEY_STATISTICS, n)) == replaced;
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace bm
