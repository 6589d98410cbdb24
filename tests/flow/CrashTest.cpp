// Crashes while saving: a child process plays the game on a store file and dies at a chosen
// or a random moment; the parent reads the file as the next start would. Every record must
// load, no group of records may be torn (the score screen writes the class record with the
// statistics it folded into; a revival writes the potion spent with the player alive again),
// and the progress of the last finished commit is never lost.
//
// BRAWLMORA_CRASH_KILLS sets the number of random kills (50 by default; scripts/crash-soak.sh
// runs 1,000).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "flow/GameController.h"
#include "model/Session.h"
#include "persistence/DesktopSession.h"
#include "persistence/DeviceIdentity.h"
#include "persistence/SaveData.h"
#include "persistence/SqliteStore.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/battle/PlayerController.h"
#include "screens/stats/ScorePanel.h"
#include "support/TempDir.h"

namespace bm {
namespace {

namespace fs = std::filesystem;
using Mode = GameState::GameMode;
using PC = GameState::PlayerClass;

// Each test's own folder on disk.
using test::TempDir;

// The progress a finished commit holds: the Warrior's kills folded into the statistics, plus
// those of the attempt under way. It never goes down from one commit to the next.
int64_t Progress(const Session& s) {
    return s.stats.stats[1].enemy_kills + (s.state.gameMode != Mode::NONE ? s.state.enemy_kills : 0);
}

// The same, read from the records the store has just written (the state in memory may be a
// step ahead of them).
int64_t CommittedProgress(const Session& s) {
    auto& store = const_cast<Session&>(s).store();
    const Packer packer = SessionPacker(s);
    int64_t folded = 0, attempt = 0;
    int32_t mode = 0;
    try {
    if (auto m = packer.Unpack(store.GetString(KEY_STATISTICS)))
        if (const std::string* v = m->Find("ek1")) TryParseToObsLong(*v, folded);
    if (auto m = packer.Unpack(store.GetString("p1"))) {
        if (const std::string* v = m->Find("mo")) TryParseToObsInt(*v, mode);
        if (const std::string* v = m->Find("ek")) TryParseToObsLong(*v, attempt);
    }
    } catch (const UnpackError&) {
    }
    return folded + (mode != 0 ? attempt : 0);
}

// One launch of the game on the folder, played the same way every time: attempts of the
// Warrior with quick kills, a death with a revival, a second death to the score screen, and
// back. `onCommit` runs after every commit of the store.
void Play(const fs::path& dir, int attempts, const std::function<void(const Session&)>& onCommit) {
    auto session = CreateDesktopSession({dir, 11});
    auto& store = dynamic_cast<SqliteStore&>(session->store());
    headless::HeadlessApp app(&session->log());
    GameScene& scene = BuildGameScene(app.engine(), *session);
    store.onCommitted = [&](int) { onCommit(*session); };
    app.RunFrames(2);
    GameState& gs = session->state;
    PlayerController& player = *scene.player();
    auto closeAll = [&] {
        while (scene.game->TopWindow() && scene.game->TopWindow() != scene.game->mainMenu &&
               scene.game->TopWindow() != scene.score())
            scene.game->CloseWindow();
    };
    auto kill = [&] {
        gs.attack = 1'000'000'000'000;
        scene.game->EndPause();
        app.Tap({180.0f, 300.0f});
        app.RunSeconds(0.7f);
        // Worth a score whether or not the tap landed: coins for the score screen.
        gs.coins += 50000;
        gs.enemy_kills += 1;
        FlushGameState(*session, false);
    };
    for (int a = 0; a < attempts; ++a) {
        if (gs.gameMode == Mode::NONE) {
            scene.game->ChooseClass(Mode::STORY);
            app.RunFrames(1);
            scene.game->StartNewFight(PC::WARRIOR);
            app.RunFrames(1);
            closeAll();
        }
        for (int i = 0; i < 3; ++i) kill();
        // A death, and a potion.
        if (session->stats.revivals > 0) {
            player.TryTakeDamage(gs.max_health * 100, false);
            app.RunFrames(1);
            player.UseRevival();
            closeAll();
            app.RunFrames(1);
        }
        for (int i = 0; i < 2; ++i) kill();
        // The end of the attempt.
        player.TryTakeDamage(gs.max_health * 100, false);
        app.RunFrames(1);
        player.GotoScores();
        app.RunSeconds(1.0f);
        scene.score()->NextPanel();
        app.RunFrames(2);
    }
}

struct Seen {
    int64_t progress = 0;
    int32_t revivals = -1;
    bool alive = true;
};

// The file as the next start reads it: every record loads and no group is torn. `seen` holds
// what the previous look found.
void CheckFile(const fs::path& dir, Seen& seen, int64_t committed, bool nextCommit, const std::string& when) {
    SCOPED_TRACE(when);
    SessionServices services;
    auto log = std::make_unique<MemoryLog>();
    MemoryLog& lines = *log;
    services.log = std::move(log);
    services.store = std::make_unique<SqliteStore>(StoreFile(dir), services.log.get());
    services.deviceId = LoadOrCreateDeviceId(dir, services.log.get(), services.store.get());
    Session session(std::move(services));
    session.state.playerClass = PC::WARRIOR;
    LoadSavedGame(session);
    if (session.state.playerClass == PC::NONE) {
        session.state.playerClass = PC::WARRIOR;
        GuardedSyncGameState(session, true);
    }
    for (const std::string& line : lines.Lines()) {
        EXPECT_EQ(line.find("Corrupt data"), std::string::npos) << line;
        EXPECT_EQ(line.find("cannot use"), std::string::npos) << line;
    }
    const GameState& gs = session.state;
    const auto& warrior = session.stats.GetStats(PC::WARRIOR);
    // The score screen: the class record and the statistics agree on the rank.
    EXPECT_EQ(gs.rank, warrior.rank);
    EXPECT_EQ(gs.rank_xp, warrior.rank_xp);
    // A revival: a potion is never gone while the player is still dead from that death.
    const bool alive = gs.gameMode == Mode::NONE || gs.health > 0;
    if (nextCommit && seen.revivals >= 0 && session.stats.revivals < seen.revivals) {
        EXPECT_TRUE(alive) << "potion spent, player dead";
    }
    // Progress never goes back past the last finished commit.
    const int64_t progress = Progress(session);
    EXPECT_GE(progress, committed);
    EXPECT_GE(progress, seen.progress);
    seen = {progress, session.stats.revivals, alive};
}

// Runs `child` in a new process; true when it was killed by SIGKILL, false when it ended.
template <class F>
bool InChild(F&& child, int* pipeFd = nullptr) {
    int fds[2] = {-1, -1};
    if (pipeFd && pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        if (pipeFd) close(fds[0]);
        child(fds[1]);
        _exit(0);
    }
    if (pipeFd) {
        close(fds[1]);
        *pipeFd = fds[0];
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(CrashTest, KilledAfterEveryCommitOfAnAttemptTheFileHoldsOneConsistentState) {
    // The same attempt again and again, cut one commit further each time, until it ends.
    Seen seen;
    int k = 1;
    for (; k < 400; ++k) {
        TempDir dir;
        int64_t committed = 0;
        const bool killed = InChild([&](int) {
            int commits = 0;
            Play(dir.path(), 1, [&](const Session&) {
                if (++commits == k) raise(SIGKILL);
            });
        });
        if (!killed) break;
        // Each cut replays from a fresh folder; the previous cut is the state one commit earlier.
        CheckFile(dir.path(), seen, committed, true, "killed after commit " + std::to_string(k));
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(k, 5) << "the attempt made too few commits to sweep";
    EXPECT_LT(k, 400) << "the attempt never ended";
}

int Kills() {
    const char* env = std::getenv("BRAWLMORA_CRASH_KILLS");
    return env ? std::max(1, std::atoi(env)) : 50;
}

TEST(CrashTest, KilledAtRandomMomentsNothingFinishedIsLost) {
    TempDir dir;
    std::mt19937 random(20261224);
    Seen seen;
    const int kills = Kills();
    for (int i = 0; i < kills; ++i) {
        int fd = -1;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // Reports the progress of every finished commit, then keeps playing.
            Play(dir.path(), 1000, [&](const Session& s) {
                const int64_t p = CommittedProgress(s);
                (void)!write(fds[1], &p, sizeof p);
            });
            _exit(0);
        }
        close(fds[1]);
        fd = fds[0];
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 120)(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        int64_t committed = 0, p = 0;
        while (read(fd, &p, sizeof p) == sizeof p) committed = p;
        close(fd);
        CheckFile(dir.path(), seen, committed, false, "kill " + std::to_string(i + 1));
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(seen.progress, 0) << "no kill came after a commit";
}

}  // namespace
}  // namespace bm
