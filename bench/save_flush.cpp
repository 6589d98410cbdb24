// One full player-state flush (build the record, pack, encipher, encode, store, commit) on the
// SQLite store, against a bare SQLite commit of one row holding a text of the same size, in
// the same run and the same folder. Both report p50, p99 and the mean per operation; the
// interleaved cases report their ratios (target for the medians: at most 2). Back to back the
// saves come faster than the disk takes the log's copy-backs, so some wait for one; paced,
// they come a few milliseconds apart, still faster than the game saves in a fight.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "model/Session.h"
#include "model/ItemInfo.h"
#include "persistence/SaveData.h"
#include "persistence/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "bm-bench-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A session on a SQLite store with a full Warrior attempt: every equipment and inventory slot
// taken, two stones on (the largest player-state record).
std::unique_ptr<bm::Session> FullSession(const fs::path& dir, bm::MemoryLog& log) {
    bm::SessionServices s;
    s.store = std::make_unique<bm::SqliteStore>(dir / bm::SqliteStore::FILE_NAME, &log);
    s.clock = std::make_unique<bm::SystemClock>();
    s.random = std::make_unique<bm::SeededRandom>(11);
    s.log = std::make_unique<bm::MemoryLog>();
    s.deviceId = "bench-device-0123456789abcdef";
    auto session = std::make_unique<bm::Session>(std::move(s));
    bm::GameState& st = session->state;
    st.playerClass = bm::GameState::PlayerClass::WARRIOR;
    st.gameMode = bm::GameState::GameMode::STORY;
    bm::SyncGameState(*session, false);
    st.level = 140;
    for (int i = 0; i < bm::GameState::NUM_EQUIP; ++i)
        st.equip[i] = std::make_shared<bm::ItemInfo>(st, session->random(), 140, static_cast<bm::ItemInfo::Type>(i + 1),
                                                     i % 5, 0);
    for (int i = 0; i < bm::GameState::NUM_INV; ++i)
        st.inv[i] = std::make_shared<bm::ItemInfo>(st, session->random(), 100 + i,
                                                   static_cast<bm::ItemInfo::Type>(i % 8 + 1), i % 4, 0);
    st.stonesActive[1] = st.stonesActive[3] = true;
    st.CalcStats(session->stats);
    return session;
}

// A bare connection with the store's settings, committing one prepared row per transaction.
class BareCommit {
public:
    explicit BareCommit(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS t (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr,
                     nullptr, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO t (key, value) VALUES ('p1', ?1)", -1, &insert_, nullptr);
    }
    ~BareCommit() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    void Commit(const std::string& text) {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(insert_, 1, text.data(), int(text.size()), SQLITE_STATIC);
        sqlite3_step(insert_);
        sqlite3_reset(insert_);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

template <class F>
double TimeOne(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void Report(benchmark::State& state, const std::string& prefix, const std::vector<double>& us) {
    state.counters[prefix + "p50_us"] = Percentile(us, 0.50);
    state.counters[prefix + "p99_us"] = Percentile(us, 0.99);
    state.counters[prefix + "mean_us"] = us.empty() ? 0 : std::accumulate(us.begin(), us.end(), 0.0) / double(us.size());
}

void BM_PlayerStateFlush(benchmark::State& state) {
    TempDir dir;
    bm::MemoryLog log;
    auto session = FullSession(dir.path(), log);
    std::vector<double> us;
    for (auto _ : state) {
        session->state.xp += 1;
        us.push_back(TimeOne([&] { bm::FlushGameState(*session, false); }));
    }
    Report(state, "", us);
    state.counters["record_chars"] = double(session->store().GetString("p1").size());
}

// The part of a flush before the store: build the record, pack, encipher, encode.
void BM_PlayerStatePackOnly(benchmark::State& state) {
    TempDir dir;
    bm::MemoryLog log;
    auto session = FullSession(dir.path(), log);
    const bm::Packer packer = bm::SessionPacker(*session);
    for (auto _ : state) {
        session->state.xp += 1;
        benchmark::DoNotOptimize(packer.Pack(bm::BuildGameStateRecord(session->state, 1)));
    }
}

void BM_BareSqliteCommit(benchmark::State& state) {
    TempDir dir;
    bm::MemoryLog log;
    auto session = FullSession(dir.path(), log);
    bm::FlushGameState(*session, false);
    std::string text = session->store().GetString("p1");
    BareCommit bare(dir.path() / "bare.db");
    std::vector<double> us;
    for (auto _ : state) {
        text[text.size() / 2] ^= 1;
        us.push_back(TimeOne([&] { bare.Commit(text); }));
    }
    Report(state, "", us);
}

// Both in one loop, alternating, so that disk and cache conditions are shared; state.range(0)
// milliseconds between two rounds (0: back to back).
void BM_FlushVersusBare(benchmark::State& state) {
    const auto pause = std::chrono::milliseconds(state.range(0));
    TempDir dir;
    bm::MemoryLog log;
    auto session = FullSession(dir.path(), log);
    bm::FlushGameState(*session, false);
    std::string text = session->store().GetString("p1");
    BareCommit bare(dir.path() / "bare.db");
    std::vector<double> flush, plain;
    for (auto _ : state) {
        session->state.xp += 1;
        flush.push_back(TimeOne([&] { bm::FlushGameState(*session, false); }));
        text[text.size() / 2] ^= 1;
        plain.push_back(TimeOne([&] { bare.Commit(text); }));
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
    Report(state, "flush_", flush);
    Report(state, "bare_", plain);
    const double bareP50 = Percentile(plain, 0.5);
    state.counters["ratio_p50"] = bareP50 > 0 ? Percentile(flush, 0.5) / bareP50 : 0;
    const double bareP99 = Percentile(plain, 0.99);
    state.counters["ratio_p99"] = bareP99 > 0 ? Percentile(flush, 0.99) / bareP99 : 0;
    const double bareMean = state.counters["bare_mean_us"];
    state.counters["ratio_mean"] = bareMean > 0 ? state.counters["flush_mean_us"] / bareMean : 0;
}

BENCHMARK(BM_PlayerStateFlush)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerStatePackOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteCommit)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushVersusBare)->Arg(0)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushVersusBare)->Arg(4)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
