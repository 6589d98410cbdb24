/*
 * Checks how the results of finished attempts become per-class records, account totals,
 * achievements and bonuses. UpdateStats merges an attempt into the record of its class, refreshes
 * the totals in record 0, and recomputes and reports the achievements. Tests that write class
 * records directly have to do the later steps themselves, calling RebuildTotals before
 * CalcBonuses. A recording games service stands at the end of that path and keeps what was
 * reported, in order. The remaining tests cover identifier splitting, demo presets, achievement
 * texts and the holdings of a new account.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/GameState.h"
#include "platform/GamesService.h"
#include "model/GameStatistics.h"

namespace bm {
namespace {

using Ach = GameStatistics::Achievement;
using Board = GameStatistics::Leaderboard;
using Mode = GameState::GameMode;
using PC = GameState::PlayerClass;

// Test double that stores each report in call order, so tests can compare whole sequences. The
// lists are never cleared, and a second reporting run on the same object doubles their sizes.
class RecordingGames : public GamesService {
public:
    // The default provider has no identifier table, so a fixture using it exercises the
    // calculations without any reports.
    explicit RecordingGames(GamesProvider p = GamesProvider::UNKNOWN) : p_(p) {}
    GamesProvider provider() const override { return p_; }
    bool IsAvailable() const override { return p_ != GamesProvider::UNKNOWN; }
    // Being signed in throughout means that a missing report cannot be blamed on the sign-in
    // state.
    bool IsSignedIn() const override { return true; }
    void ReportAchievement(const std::string& id, double percent) override {
        achievements.push_back(id);
        percents.push_back(percent);
    }
    void ReportScore(const std::string& id, int64_t score) override { scores.emplace_back(id, score); }

    std::vector<std::string> achievements;
    std::vector<double> percents;
    std::vector<std::pair<std::string, int64_t>> scores;

private:
    GamesProvider p_;
};

bool Has(const GameStatistics& s, Ach a) { return s.haveAchList[static_cast<size_t>(a)]; }

// Statistics and player state for one finished attempt.
class StatsFixture : public ::testing::Test {
protected:
    // Ends an attempt of `pc` in `mode` with these tallies.
    void Finish(PC pc, Mode mode, int kills, int bosses, int64_t rankXpGained = 0, int64_t coins = 0) {
        state.playerClass = pc;
        state.gameMode = mode;
        // Only the class, the mode and these tallies are overwritten. Rank, stage, wave and death
        // count stay as the test last set them, also across several calls.
        state.enemy_kills = kills;
        state.boss_kills = bosses;
        state.coins_aquired = coins;
        // The last argument switches the demo preset, which stays off for these attempts.
        stats.UpdateStats(state, rankXpGained, games, false);
    }
    // Writes the ranks straight into records 1 to 4, in the order Warrior, Mage, Rogue, Cleric.
    // The totals are rebuilt first because the shared rank achievements depend on the lowest rank
    // of all four classes.
    void SetAllRanks(int w, int m, int r, int c) {
        stats.stats[1].rank = w;
        stats.stats[2].rank = m;
        stats.stats[3].rank = r;
        stats.stats[4].rank = c;
        stats.RebuildTotals();
        stats.CalcBonuses(false, games);
    }

    GameState state;
    GameStatistics stats;
    RecordingGames games;
};

// The achievement names the enemy being reached, and with 49 enemies killed the player faces
// number 50. The same offset makes 99 kills enough for enemy 100.
TEST_F(StatsFixture, EndlessThresholdIsOneBelowTheEnemyNumber) {
    struct Case {
        int kills;
        bool el50, el100;
    } cases[] = {{48, false, false}, {49, true, false}, {98, true, false}, {99, true, true}};
    for (const Case& c : cases) {
        GameStatistics fresh;
        // Best values never shrink, so without a reset the higher counts of earlier rows would
        // remain in the records.
        stats = fresh;
        Finish(PC::ROGUE, Mode::ENDLESS, c.kills, 0);
        EXPECT_EQ(Has(stats, Ach::EL_50), c.el50) << c.kills;
        EXPECT_EQ(Has(stats, Ach::EL_100), c.el100) << c.kills;
        EXPECT_EQ(stats.GetStats(PC::ROGUE).best_kills, c.kills);
        // With one class played, the account-wide best equals that class's best.
        EXPECT_EQ(stats.GetStats(PC::NONE).best_kills, c.kills);
    }
    // 49 kills: +2% exp, coins and rank exp from EL_50.
    stats = GameStatistics{};
    Finish(PC::ROGUE, Mode::ENDLESS, 49, 0);
    EXPECT_EQ(stats.xpBonus, 2);
    EXPECT_EQ(stats.coinsBonus, 2);
    EXPECT_EQ(stats.rankXpBonus, 2);
}

// Gives every class values high enough for all achievements and compares the sums. It guards the
// reward table as a whole: a changed or doubly counted reward moves one of these totals.
TEST_F(StatsFixture, EveryAchievementTogetherGivesTheSummedBonuses) {
    for (int pc = 1; pc <= 4; ++pc) {
        GameStatistics::Stats& s = stats.stats[static_cast<size_t>(pc)];
        s.rank = 50;
        s.max_stage_completed = 10;
        s.best_ulti_bosses = 25;
        s.enemy_kills = 250000;
        s.boss_kills = 10000;
        s.total_coins = 2500000000LL;
        // One less than 250, again because the endless goals count the enemy being faced.
        s.best_kills = 249;
        s.best_story_points = 1500000;
    }
    stats.RebuildTotals();
    stats.CalcBonuses(false, games);
    for (int i = 0; i < GameStatistics::NUM_ACHIEVEMENTS; ++i) EXPECT_TRUE(stats.haveAchList[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(stats.cooldownBonus, 6);
    EXPECT_EQ(stats.xpBonus, 61);
    EXPECT_EQ(stats.damageBonus, 60);
    EXPECT_EQ(stats.healthBonus, 20);
    EXPECT_EQ(stats.regenBonus, 18);
    EXPECT_EQ(stats.critChanceBonus, 2);
    EXPECT_EQ(stats.critDamageBonus, 55);
    EXPECT_EQ(stats.rankXpBonus, 90);
    EXPECT_EQ(stats.coinsBonus, 103);

    // Recomputing from scratch: losing the statistics loses the flags and bonuses.
    stats.stats = {};
    stats.CalcBonuses(false, games);
    for (bool have : stats.haveAchList) EXPECT_FALSE(have);
    EXPECT_EQ(stats.xpBonus, 0);
    EXPECT_EQ(stats.cooldownBonus, 0);
}

TEST_F(StatsFixture, RankAchievementsNeedEveryClass) {
    struct Case {
        int w, m, r, c;
        int cooldown;
    } cases[] = {
        {50, 50, 50, 0, 0},  // the Cleric was never played
        {9, 50, 50, 50, 0},
        {10, 10, 10, 10, 1},
        {20, 25, 30, 20, 2},
        {30, 30, 49, 30, 3},
        {40, 41, 45, 49, 4},
        {50, 50, 50, 50, 6},
    };
    for (const Case& c : cases) {
        SetAllRanks(c.w, c.m, c.r, c.c);
        EXPECT_EQ(stats.cooldownBonus, c.cooldown) << c.w << c.m << c.r << c.c;
        EXPECT_EQ(Has(stats, Ach::RANK_10), c.cooldown >= 1);
        EXPECT_EQ(Has(stats, Ach::RANK_50), c.cooldown == 6);
    }
}

// Boss Lair bosses are stored in ulti_kills and leave boss_kills at 0, yet the boss achievements
// count both fields together.
TEST_F(StatsFixture, BossLairKillsCountForBossAchievements) {
    Finish(PC::MAGE, Mode::ULTIMATE, 0, 5);
    const auto& mage = stats.GetStats(PC::MAGE);
    EXPECT_EQ(mage.ulti_kills, 5);
    EXPECT_EQ(mage.boss_kills, 0);
    EXPECT_EQ(mage.best_ulti_bosses, 5);
    EXPECT_TRUE(Has(stats, Ach::BK_5));
    EXPECT_EQ(stats.damageBonus, 2);
    // Campaign and Boss Lair bosses add up.
    Finish(PC::WARRIOR, Mode::STORY, 40, 20);
    EXPECT_EQ(stats.GetStats(PC::NONE).boss_kills, 20);
    EXPECT_EQ(stats.GetStats(PC::NONE).ulti_kills, 5);
    EXPECT_TRUE(Has(stats, Ach::BK_25));
    EXPECT_FALSE(Has(stats, Ach::BK_100));
}

// Each field has its own way of being combined. Kills, deaths and coins are summed, and best
// results and the lair level take the highest class value. Rank takes the lowest, here the Mage's
// 7, which is what makes a rank goal require every class.
TEST_F(StatsFixture, TotalsAreRebuiltFromTheClassRecords) {
    stats.stats[0].enemy_kills = 999999;  // stale totals are replaced, not added to
    stats.stats[0].best_kills = 5000;
    auto& w = stats.stats[1];
    auto& m = stats.stats[2];
    auto& r = stats.stats[3];
    auto& c = stats.stats[4];
    w.rank = 12; m.rank = 7; r.rank = 30; c.rank = 9;
    w.rank_xp = 900; m.rank_xp = 400; r.rank_xp = 8000; c.rank_xp = 700;
    w.enemy_kills = 10; m.enemy_kills = 20; r.enemy_kills = 30; c.enemy_kills = 40;
    w.death_count = 1; r.death_count = 2;
    // Each amount fits in 32 bits but the sum of 4000000000 does not, so the total has to be added
    // up in 64 bits.
    w.total_coins = 2000000000; m.total_coins = 2000000000;
    w.max_stage_completed = 3; r.max_stage_completed = 10;
    m.best_waves = 44;
    c.best_kills = 120;
    m.best_ulti_bosses = 7;
    w.best_story_points = 50000; c.best_story_points = 60000;
    w.ulti_level = 80; r.ulti_level = 60;
    stats.RebuildTotals();
    const auto& t = stats.GetStats(PC::NONE);
    // The totals are returned as a reference to record 0 and not as a copy.
    EXPECT_EQ(&t, &stats.stats[0]);
    EXPECT_EQ(t.rank, 7);
    EXPECT_EQ(t.rank_xp, 400);
    EXPECT_EQ(t.enemy_kills, 100);
    EXPECT_EQ(t.death_count, 3);
    EXPECT_EQ(t.total_coins, 4000000000LL);
    EXPECT_EQ(t.max_stage_completed, 10);
    EXPECT_EQ(t.best_waves, 44);
    EXPECT_EQ(t.best_kills, 120);
    EXPECT_EQ(t.best_ulti_bosses, 7);
    EXPECT_EQ(t.best_story_points, 60000);
    EXPECT_EQ(t.ulti_level, 80);
    // A class value outside the records reads the totals too.
    EXPECT_EQ(&stats.GetStats(7), &stats.stats[0]);
}

TEST_F(StatsFixture, CampaignBestsOnlyGrow) {
    // Wave and stage have to be set before Finish, which does not touch them. They combine as
    // stage * 6 + wave, so 5 * 6 + 3 gives the 33 waves expected below.
    state.waveNum = 3;
    state.stageNum = 5;
    state.ulti_level = 40;
    Finish(PC::CLERIC, Mode::STORY, 100, 5, 5000);
    // A reference into the statistics, so the later checks see the effect of each further attempt.
    const auto& c = stats.GetStats(PC::CLERIC);
    EXPECT_EQ(c.best_story_points, 5000);
    EXPECT_EQ(c.max_stage_completed, 5);
    EXPECT_EQ(c.best_waves, 33);
    EXPECT_EQ(c.ulti_level, 40);
    EXPECT_TRUE(Has(stats, Ach::PT_5K));

    // A weaker Campaign attempt after 3 stages keeps the old bests.
    state.waveNum = 1;
    state.stageNum = 3;
    Finish(PC::CLERIC, Mode::STORY, 50, 3, 3000);
    EXPECT_EQ(c.best_story_points, 5000);
    EXPECT_EQ(c.max_stage_completed, 5);
    EXPECT_EQ(c.best_waves, 33);
    EXPECT_EQ(c.enemy_kills, 150);

    // Endless and Boss Lair attempts never touch the Campaign points.
    Finish(PC::CLERIC, Mode::ENDLESS, 20, 0, 90000);
    Finish(PC::CLERIC, Mode::ULTIMATE, 0, 2, 90000);
    EXPECT_EQ(c.best_story_points, 5000);
    EXPECT_EQ(stats.GetStats(PC::NONE).best_story_points, 5000);
    EXPECT_FALSE(Has(stats, Ach::PT_30K));
}

// Separates values that are copied from the player state, such as rank and rank experience, from
// tallies that are added on top of what the record already holds.
TEST_F(StatsFixture, AttemptCopiesRankAndAddsTallies) {
    state.rank = 14;
    state.rank_xp = 123456;
    state.death_count = 4;
    Finish(PC::WARRIOR, Mode::ENDLESS, 7, 0, 0, 1500);
    const auto& w = stats.GetStats(PC::WARRIOR);
    EXPECT_EQ(w.rank, 14);
    EXPECT_EQ(w.rank_xp, 123456);
    EXPECT_EQ(w.death_count, 4);
    EXPECT_EQ(w.total_coins, 1500);
    Finish(PC::WARRIOR, Mode::ENDLESS, 3, 0, 0, 500);
    EXPECT_EQ(w.death_count, 8);  // the class's running death count is added every attempt
    EXPECT_EQ(w.total_coins, 2000);
    EXPECT_EQ(w.enemy_kills, 10);
    EXPECT_EQ(w.ulti_level, 0);   // only Campaign attempts copy the Boss Lair level
    EXPECT_EQ(stats.GetStats(PC::NONE).rank, 0);  // the other classes are still rank 0
}

TEST_F(StatsFixture, NoClassChosenChangesNothing) {
    // A full snapshot for comparison, since an attempt without a class must not leave a trace in
    // any record or achievement flag.
    const GameStatistics before = stats;
    Finish(PC::NONE, Mode::STORY, 500, 10, 99999, 100000);
    EXPECT_EQ(stats.stats, before.stats);
    EXPECT_EQ(stats.haveAchList, before.haveAchList);
    // One past the last class. The tallies from the call above are still in the state, so an
    // unchecked index would have something to write.
    state.playerClass = static_cast<PC>(5);
    stats.UpdateStats(state, 10, games, false);
    EXPECT_EQ(stats.stats, before.stats);
}

// The first row is the largest signed 32-bit value and the second lies one coin below the goal.
// Crossing it adds 25 to the coin bonus, from 55 to 80; the 55 comes from goals that are already
// met.
TEST_F(StatsFixture, CoinThresholdsCompareOn64Bits) {
    struct Case {
        int64_t coins;
        bool cn2500m;
        int bonus;
    } cases[] = {
        {2147483647LL, false, 55},
        {2499999999LL, false, 55},
        {2500000000LL, true, 80},
        {9000000000LL, true, 80},
    };
    for (const Case& c : cases) {
        stats.stats = {};
        stats.stats[3].total_coins = c.coins;
        stats.RebuildTotals();
        stats.CalcBonuses(false, games);
        EXPECT_EQ(Has(stats, Ach::CN_2500M), c.cn2500m) << c.coins;
        EXPECT_EQ(stats.coinsBonus, c.bonus) << c.coins;
    }
    // Two attempts of 1.25 billion coins on different classes reach the threshold together.
    stats = GameStatistics{};
    // Neither attempt is enough alone, and the goal is met only because it reads the account
    // total.
    Finish(PC::WARRIOR, Mode::STORY, 0, 0, 0, 1250000000LL);
    EXPECT_FALSE(Has(stats, Ach::CN_2500M));
    Finish(PC::MAGE, Mode::STORY, 0, 0, 0, 1250000000LL);
    EXPECT_TRUE(Has(stats, Ach::CN_2500M));
}

TEST_F(StatsFixture, DamagedCountersSaturateInsteadOfWrapping) {
    // Adding the other class's 100 would pass the 64-bit limit. The sum has to stop at the
    // maximum, since a wrapped negative total would take away coin achievements already earned.
    stats.stats[1].total_coins = INT64_MAX - 5;
    stats.stats[2].total_coins = 100;
    stats.RebuildTotals();
    EXPECT_EQ(stats.GetStats(PC::NONE).total_coins, INT64_MAX);
    // The same limit applies when an attempt is added to its own class record, not just when
    // totals are summed.
    Finish(PC::WARRIOR, Mode::STORY, 0, 0, 0, 1000);
    EXPECT_EQ(stats.GetStats(PC::WARRIOR).total_coins, INT64_MAX);
    EXPECT_TRUE(Has(stats, Ach::CN_2500M));
}

// These achievements look at a single class, so the Rogue's 10 stages must not count for anyone
// else. The Warrior at 9 stages is one short of the goal.
TEST_F(StatsFixture, ClassCampaignAndBossLairAchievementsReadTheirOwnClass) {
    stats.stats[3].max_stage_completed = 10;
    stats.stats[4].best_ulti_bosses = 25;
    stats.stats[1].max_stage_completed = 9;
    stats.RebuildTotals();
    stats.CalcBonuses(false, games);
    EXPECT_FALSE(Has(stats, Ach::CAMP_WARRIOR));
    EXPECT_FALSE(Has(stats, Ach::CAMP_MAGE));
    EXPECT_TRUE(Has(stats, Ach::CAMP_ROGUE));
    EXPECT_TRUE(Has(stats, Ach::ULTI_CLERIC));
    EXPECT_FALSE(Has(stats, Ach::ULTI_ROGUE));
    EXPECT_EQ(stats.critChanceBonus, 2);
    EXPECT_EQ(stats.critDamageBonus, 5);
    EXPECT_EQ(stats.regenBonus, 15);
    EXPECT_EQ(stats.rankXpBonus, 10);
}

TEST(GameStatisticsReportTest, ReportsEveryEarnedAchievementAndAllScores) {
    GameStatistics stats;
    // Only class records are filled in. The Mage's rank of 11 earns no rank achievement because
    // two classes are still at 0.
    stats.stats[2].enemy_kills = 600;
    stats.stats[2].rank = 11;
    stats.stats[4].rank = 3;
    stats.stats[2].max_stage_completed = 4;
    stats.stats[2].best_story_points = 1200;
    stats.stats[1].best_kills = 77;
    stats.stats[3].best_ulti_bosses = 6;
    stats.RebuildTotals();

    RecordingGames ios(GamesProvider::IOS);
    stats.CalcBonuses(true, ios);
    EXPECT_EQ(ios.achievements, (std::vector<std::string>{"monster_kills_100", "monster_kills_500", "endless_50",
                                                           "camp_points_1k"}));
    for (double p : ios.percents) EXPECT_EQ(p, 100.0);
    // Four account-wide boards come first and then one rank board for each class. Scores are sent
    // even when they are 0, unlike achievements, which appear only once earned.
    const std::vector<std::pair<std::string, int64_t>> expectedScores = {
        {"campaign_progress", 4}, {"best_campaign", 1200}, {"best_endless", 77}, {"best_boss_lair", 6},
        {"warrior_rank", 0},      {"mage_rank", 11},       {"rogue_rank", 0},   {"cleric_rank", 3},
    };
    EXPECT_EQ(ios.scores, expectedScores);

    // Reported again on the next run, not only when newly earned.
    stats.CalcBonuses(true, ios);
    // Four achievements and eight scores per run, so two runs give 8 and 16. Repeating them lets a
    // report that was lost earlier arrive later.
    EXPECT_EQ(ios.achievements.size(), 8u);
    EXPECT_EQ(ios.scores.size(), 16u);

    // Without updateCloud, or without identifier tables, nothing is reported but the flags
    // and bonuses are still computed.
    RecordingGames silent(GamesProvider::IOS);
    stats.CalcBonuses(false, silent);
    for (GamesProvider p : {GamesProvider::UNKNOWN, GamesProvider::AMAZON}) {
        RecordingGames none(p);
        // Cleared first so that the 7 expected below must come from this call and not from the one
        // before it.
        stats.xpBonus = 0;
        stats.CalcBonuses(true, none);
        EXPECT_TRUE(none.achievements.empty());
        EXPECT_TRUE(none.scores.empty());
        EXPECT_EQ(stats.xpBonus, 7);
    }
    EXPECT_TRUE(silent.achievements.empty());
    EXPECT_TRUE(silent.scores.empty());
}

// UpdateStats does the reporting itself, with no separate CalcBonuses call. The 120 kills earn the
// first kill goal and both endless goals, since they pass 99.
TEST(GameStatisticsReportTest, AttemptEndReportsToTheService) {
    GameStatistics stats;
    GameState state;
    state.playerClass = PC::ROGUE;
    state.gameMode = Mode::ENDLESS;
    state.enemy_kills = 120;
    RecordingGames ios(GamesProvider::IOS);
    stats.UpdateStats(state, 0, ios, false);
    EXPECT_EQ(ios.achievements, (std::vector<std::string>{"monster_kills_100", "endless_50", "endless_100"}));
    ASSERT_EQ(ios.scores.size(), 8u);
    EXPECT_EQ(ios.scores[2], (std::pair<std::string, int64_t>{"best_endless", 120}));
}

TEST(GameStatisticsReportTest, ConfiguredIdentifiersAreSplitAtCommas) {
    // The empty entry between two commas keeps its place, so later identifiers stay lined up with
    // their achievements. Entries beyond the array size are dropped, and missing ones become
    // empty.
    constexpr auto ids = SplitIds<4>("CgkI_a, CgkI_b,,CgkI_d,CgkI_extra");
    EXPECT_EQ(ids[0], "CgkI_a");
    EXPECT_EQ(ids[1], "CgkI_b");
    EXPECT_EQ(ids[2], "");
    EXPECT_EQ(ids[3], "CgkI_d");
    constexpr auto few = SplitIds<3>("only");
    EXPECT_EQ(few[0], "only");
    EXPECT_EQ(few[1], "");
    EXPECT_EQ(few[2], "");
    constexpr auto none = SplitIds<2>("");
    EXPECT_EQ(none[0], "");

    // The Google service with identifiers that were never configured reports nothing for them.
    GameStatistics stats;
    stats.stats[1].enemy_kills = 200;
    stats.RebuildTotals();
    RecordingGames google(GamesProvider::GOOGLE);
    stats.CalcBonuses(true, google);
    // An empty identifier must never reach the service. The flag checked last is still set,
    // because earning an achievement does not depend on being able to report it.
    for (const std::string& id : google.achievements) EXPECT_FALSE(id.empty());
    for (const auto& [id, score] : google.scores) EXPECT_FALSE(id.empty());
    EXPECT_TRUE(stats.haveAchList[0]);
}

TEST(GameStatisticsTest, DemoPresetSetsCampaignProgress) {
    struct Case {
        int pc;
        int32_t stages, waves;
    } cases[] = {{1, 10, 60}, {2, 2, 17}, {3, 10, 60}, {4, 6, 40}};
    for (const Case& c : cases) {
        GameStatistics stats;
        stats.SetDemoStats(c.pc);
        EXPECT_EQ(stats.stats[static_cast<size_t>(c.pc)].max_stage_completed, c.stages);
        EXPECT_EQ(stats.stats[static_cast<size_t>(c.pc)].best_waves, c.waves);
    }
    GameStatistics stats;
    // Neither 0 nor 9 is a playable class, so both calls must leave the records equal to those of
    // new statistics.
    stats.SetDemoStats(0);
    stats.SetDemoStats(9);
    EXPECT_EQ(stats.stats, GameStatistics{}.stats);

    // In a demo Campaign the preset comes before the attempt's own progress.
    GameState state;
    state.playerClass = PC::MAGE;
    state.gameMode = Mode::STORY;
    state.boss_kills = 4;
    state.stageNum = 4;
    state.waveNum = 0;
    NullGamesService games;
    // The Mage preset holds 2 stages and 17 waves, and this attempt reaches 4 stages and 4 * 6 =
    // 24 waves. Writing the preset after the attempt would put the lower numbers back.
    stats.UpdateStats(state, 0, games, true);
    EXPECT_EQ(stats.GetStats(PC::MAGE).max_stage_completed, 4);
    EXPECT_EQ(stats.GetStats(PC::MAGE).best_waves, 24);
}

TEST(GameStatisticsTest, DetailTextsSplitIntoIconTitleAndReward) {
    const auto d = GameStatistics::GetDetail(Ach::EL_50);
    EXPECT_EQ(d.icon, 11);
    EXPECT_EQ(d.title, "Reach enemy 50 in endless");
    EXPECT_EQ(d.reward, "+2% exp, +2% coins, +2% rank exp");
    const auto r = GameStatistics::GetDetail(Ach::RANK_50);
    EXPECT_EQ(r.icon, 13);
    EXPECT_EQ(r.reward, "ability cooldown -2 seconds");
    EXPECT_EQ(GameStatistics::GetDetail(Ach::ULTI_CLERIC).icon, 10);
    // An icon part that is not a number becomes 0, and the rest of the text is still split as
    // usual.
    const auto bad = GameStatistics::ParseDetail("x7:Title:Reward");
    EXPECT_EQ(bad.icon, 0);
    EXPECT_EQ(bad.title, "Title");
    EXPECT_EQ(GameStatistics::ParseDetail("").icon, 0);
    // Walks through every achievement so that a new one without a proper icon, title or reward
    // text is noticed.
    for (int i = 0; i < GameStatistics::NUM_ACHIEVEMENTS; ++i) {
        const auto det = GameStatistics::GetDetail(static_cast<Ach>(i));
        EXPECT_GE(det.icon, 0);
        EXPECT_LE(det.icon, 13);
        EXPECT_FALSE(det.title.empty());
        EXPECT_FALSE(det.reward.empty());
    }
}

TEST(GameStatisticsTest, FreshAccountHoldings) {
    GameStatistics stats;
    // Values other than the starting ones show what is set: revivals and stones are overwritten,
    // while gems already on the account are kept.
    stats.gems = 40;
    stats.revivals = 0;
    stats.stones = {};
    stats.SetNewPlayerHoldings();
    EXPECT_EQ(stats.gems, 40);
    EXPECT_EQ(stats.revivals, 3);
    EXPECT_EQ(stats.stones, (std::array<int32_t, 5>{0, 3, 3, 3, 3}));
}

}  // namespace
}  // namespace bm
