// Records that pass the digest but hold values the game cannot hold (a hand-edited or damaged
// save): the game starts, the values are repaired and logged, the text goes to the backups,
// and permanent progress is never reset.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "support/FightFixture.h"
#include "flow/GameController.h"
#include "model/EnemyInfo.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"

namespace bm {
namespace {

using Mode = GameState::GameMode;
using PC = GameState::PlayerClass;
constexpr int32_t I32_MAX = std::numeric_limits<int32_t>::max();

std::string Packed(const Session& s, const std::vector<std::pair<std::string, std::string>>& entries) {
    RecordMap m;
    for (const auto& [k, v] : entries) m.Set(k, v);
    return SessionPacker(s).Pack(m);
}

struct DamagedPlayer {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    Mode mode;
    int32_t stage, wave, level, rank, ultiLevel;
    int64_t rankXp;
    const char* logged;   // part of the repair line
    const char* caption;  // the stage caption once the fight shows, or "" when none
};

const DamagedPlayer kDamaged[] = {
    // The monster table index wrapped negative and read outside the 25 bosses.
    {"boss lair far stage", {{"mo", "3"}, {"sn", "800000000"}, {"wn", "0"}, {"en", "1"}, {"lv", "50"}, {"hp", "10"}},
     Mode::ULTIMATE, 8, 0, 50, 0, 0, 0, "stage 800000000 -> 8", ""},
    // 15 * stageNum overflowed; the monster killed the character within seconds.
    {"endless deep stage", {{"mo", "2"}, {"sn", "143165577"}, {"wn", "1"}, {"en", "2"}, {"lv", "9"}, {"hp", "10"}},
     Mode::ENDLESS, MAX_ENDLESS_STAGE, 1, 9, 0, 0, 0, "stage 143165577 -> 1000000", "Endless"},
    // stageNum + 1 overflowed in the caption.
    {"campaign last int stage", {{"mo", "1"}, {"sn", "2147483647"}, {"wn", "2"}, {"en", "1"}, {"lv", "3"}, {"hp", "10"}},
     Mode::STORY, 9, 2, 3, 0, 0, 0, "stage 2147483647 -> 9", "Stage 10 - 3"},
    // A negative Boss Lair start level gave a negative level and health.
    {"negative boss lair level", {{"mo", "0"}, {"ul", "-100"}, {"lv", "4"}, {"rk", "2"}},
     Mode::NONE, 0, 0, 4, 2, 0, 0, "Boss Lair level -100 -> 0", ""},
    // Level 0 or no level used to respawn a fresh class at the first frame, wiping the rank.
    {"level zero", {{"mo", "1"}, {"lv", "0"}, {"rk", "20"}, {"rx", "999999"}, {"hp", "5"}},
     Mode::STORY, 0, 0, 1, 20, 0, 999999, "level 0 -> 1", "Stage 1 - 1"},
    {"no level", {{"mo", "0"}, {"rk", "20"}, {"rx", "999999"}, {"ul", "30"}},
     Mode::NONE, 0, 0, 1, 20, 30, 999999, "no level -> 1", ""},
};

TEST(DamagedSaveTest, OutOfRangePlayerRecordsAreRepairedAtStartAndTheGameRuns) {
    for (const DamagedPlayer& c : kDamaged) {
        SCOPED_TRACE(c.name);
        auto session = Session::CreateInMemory(5);
        const std::string text = Packed(*session, c.entries);
        session->store().SetString("p1", text);
        session->store().SetInt(KEY_PLAYER_CLASS, 1);
        headless::HeadlessApp app;
        GameScene& scene = BuildGameScene(app.engine(), *session);
        app.RunFrames(3);
        const GameState& gs = session->state;
        EXPECT_EQ(gs.gameMode, c.mode);
        EXPECT_EQ(gs.level, c.level);
        EXPECT_EQ(gs.rank, c.rank);
        EXPECT_EQ(gs.rank_xp, c.rankXp);
        EXPECT_EQ(gs.ulti_level, c.ultiLevel);
        if (c.mode != Mode::NONE) {
            EXPECT_EQ(gs.stageNum, c.stage);
            EXPECT_EQ(gs.waveNum, c.wave);
            EXPECT_GT(session->enemyInfo.curStats.health, 0);
        }
        if (std::string(c.caption) == "Endless") {
            EXPECT_EQ(app.TextOf("StageNum").rfind("Endless", 0), 0u);
        } else if (*c.caption) {
            EXPECT_EQ(app.TextOf("StageNum"), c.caption);
        }
        auto& log = dynamic_cast<MemoryLog&>(session->log());
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_EQ(session->store().GetString(UnreadableBackupKey("p1", 1)), text);
        EXPECT_GT(gs.max_health, 0);
        // Played on, the repaired state saves and loads back as it is.
        app.Tap({180.0f, 320.0f});
        app.RunSeconds(2.0f);
        ASSERT_TRUE(scene.game);
        const int32_t rank = gs.rank;
        FlushGameState(*session, false);
        session->state.rank = 0;
        session->state.level = 0;
        SyncGameState(*session, true);
        EXPECT_EQ(session->state.rank, rank);
        EXPECT_GE(session->state.level, 1);
    }
}

// A hit that kills takes health below 0, and the record is written so: a restart on the death
// question reads it as the dead player it is, with nothing "repaired" and no backup kept.
TEST(DamagedSaveTest, ADeadPlayersNegativeHealthIsTheGamesOwnState) {
    auto session = Session::CreateInMemory(5);
    session->store().SetString("p1", Packed(*session, {{"mo", "1"}, {"lv", "7"}, {"hp", "-55714"}, {"en", "2"}}));
    session->store().SetInt(KEY_PLAYER_CLASS, 1);
    headless::HeadlessApp app;
    BuildGameScene(app.engine(), *session);
    app.RunFrames(3);
    EXPECT_EQ(session->state.health, 0);
    EXPECT_EQ(session->state.level, 7);
    auto& log = dynamic_cast<MemoryLog&>(session->log());
    EXPECT_FALSE(log.Contains("cannot use"));
    EXPECT_EQ(session->store().GetString(UnreadableBackupKey("p1", 1)), "");
    EXPECT_TRUE(app.IsShown("PopupDialog"));  // the death question
}

TEST(DamagedSaveTest, OutOfRangeStatisticsAreRepairedAndReadTheSameEverywhere) {
    auto session = Session::CreateInMemory(5);
    const std::string text = Packed(*session, {{"gm", "-5"}, {"rp", "2"}, {"Bw1", "-2147483648"}, {"Bw2", "9999"},
                                               {"rk3", "77"}, {"ul4", "-100"}, {"Bu1", "-3"}, {"ms2", "12"}});
    session->store().SetString(KEY_STATISTICS, text);
    LoadSavedGame(*session);
    const GameStatistics& st = session->stats;
    EXPECT_EQ(st.gems, 0);
    EXPECT_EQ(st.revivals, 2);
    EXPECT_EQ(st.GetStats(PC::WARRIOR).best_waves, 0);
    EXPECT_EQ(st.GetStats(PC::MAGE).best_waves, EnemyInfo::NUM_WAVE_STATS);
    EXPECT_EQ(st.GetStats(PC::ROGUE).rank, 50);
    EXPECT_EQ(st.GetStats(PC::CLERIC).ulti_level, 0);
    EXPECT_EQ(st.GetStats(PC::WARRIOR).best_ulti_bosses, 0);
    EXPECT_EQ(st.GetStats(PC::MAGE).max_stage_completed, 10);
    auto& log = dynamic_cast<MemoryLog&>(session->log());
    EXPECT_TRUE(log.Contains("best wave -2147483648 -> 0"));
    EXPECT_EQ(session->store().GetString(UnreadableBackupKey(KEY_STATISTICS, 1)), text);
    EXPECT_FALSE(session->store().HasKey(GoodBackupKey(KEY_STATISTICS, 1)));

    // The class menu and the statistics screen read the same: no progress is "None".
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    app.RunFrames(2);
    scene.game->ChooseClass(Mode::STORY);
    app.RunFrames(2);
    EXPECT_EQ(app.TextOf("WarriorLine2"), "Best: None");
}

TEST(DamagedSaveTest, CountersAtTheirLimitSaturate) {
    test::FightFixture f;
    f.Begin(Mode::STORY);
    GameState& gs = f.session->state;
    gs.death_count = I32_MAX;
    gs.health = 1;
    gs.abilDivineShield = 0;
    f.player->TryTakeDamage(1'000'000'000, false);
    EXPECT_LE(gs.health, 0);
    EXPECT_EQ(gs.death_count, I32_MAX);
    // The enemy side's stage step at the last stage number.
    gs.health = gs.max_health;
    gs.gameMode = Mode::ENDLESS;
    gs.stageNum = I32_MAX;
    gs.waveNum = 4;
    gs.enemyNum = 3;
    f.enemy->NextEnemy();
    EXPECT_EQ(gs.stageNum, I32_MAX);
    // Monster generation and captions at positions no load lets through.
    EnemyInfo info;
    info.SpawnMonster(Mode::ENDLESS, 400000000, 0, 1, f.session->random(), nullptr);
    EXPECT_GT(info.curStats.health, 0);
    info.SpawnMonster(Mode::ULTIMATE, 800000000, 0, 1, f.session->random(), nullptr);
    EXPECT_EQ(info.curStats.boss_num, EnemyInfo::NUM_ULTI_STATS);
}

}  // namespace
}  // namespace bm
