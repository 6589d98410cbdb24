/*
 * Checks the rank rules: title names, the experience needed for the next rank, rank-ups, and the
 * percentage boosts that depend on the class. The free functions take their inputs as arguments
 * and are tested with literal examples first, then the boosts are compared with the RANK_ tables
 * at every rank from 0 to MAX_RANK. A boost is the table's percentage times a class factor,
 * rounded up, and the expected values include the surplus that 1.2 brings in single precision.
 * GameState's own methods come last and take the class from the state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "model/Ranks.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;

TEST(Ranks, NamesAndTitleLevels) {
    const struct {
        PC pc;
        int32_t rank;
        const char* name;
    } cases[] = {
        {PC::ROGUE, 13, "Scoundrel [13]"}, {PC::NONE, 3, "Page [3]"},
        {PC::WARRIOR, 0, "Page [0]"},      {PC::MAGE, 50, "Archmage [50]"},
        {PC::CLERIC, 4, "Acolyte [4]"},    {PC::WARRIOR, 27, "Blade Master [27]"},
        {PC::ROGUE, 36, "Assassin [36]"},  {static_cast<PC>(9), 12, "Swordsman [12]"},
    };
    for (const auto& c : cases) EXPECT_EQ(RankName(c.pc, c.rank), c.name);

    // Title levels go up at ranks 4, 12, 20, 28, 36 and 44, eight ranks apart: 27 still gives 3
    // and 28 gives 4. Ranks outside 0 to 50 take the level of the nearest end, even at the limits
    // of int32_t.
    const struct {
        int32_t rank;
        int32_t level;
    } levels[] = {{0, 0},  {3, 0},  {4, 1},   {11, 1},   {12, 2},  {19, 2},
                  {20, 3}, {27, 3}, {28, 4},  {35, 4},   {36, 5},  {43, 5},
                  {44, 6}, {50, 6}, {-40, 0}, {1000, 6},
                  {std::numeric_limits<int32_t>::max(), 6},
                  {std::numeric_limits<int32_t>::min(), 0}};
    for (const auto& c : levels) EXPECT_EQ(RankTitleLevel(c.rank), c.level) << c.rank;
}

// The result is the rank experience needed to leave the given rank. Negative ranks count as rank
// 0, and 50 or more gives 0 because no rank follows.
TEST(Ranks, NextRankAcceptsAnyInteger) {
    EXPECT_EQ(NextRank(0), 25);
    EXPECT_EQ(NextRank(16), 125000);
    EXPECT_EQ(NextRank(49), 250000000);
    EXPECT_EQ(NextRank(50), 0);
    EXPECT_EQ(NextRank(-3), 25);
    EXPECT_EQ(NextRank(77), 0);
}

TEST(Ranks, RankUpRule) {
    // rankXp is compared whole with each threshold and nothing is subtracted, so one call can pass
    // several ranks: 3000 takes rank 5 to 7.
    const struct {
        int32_t rank;
        int64_t rankXp;
        int32_t result;
    } cases[] = {
        {0, 130000, 17},  // thresholds up to 125000 passed, 200000 not
        {0, 25, 1},       // exactly the threshold raises the rank
        {0, 24, 0},
        {5, 3000, 7},
        {49, 250000000, 50},
        {50, std::numeric_limits<int64_t>::max(), 50},
        {0, std::numeric_limits<int64_t>::max(), 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyRankUps(c.rank, c.rankXp), c.result) << c.rank << " " << c.rankXp;
}

TEST(Ranks, TablesAreCumulativeAndStartAtZero) {
    for (int r = 1; r < MAX_RANK; ++r) EXPECT_LT(RANK_SCORES[r - 1], RANK_SCORES[r]) << r;
    // The last rank has no threshold, so its entry is 0 and the rising check above must stop
    // before it.
    EXPECT_EQ(RANK_SCORES[MAX_RANK], 0);
    for (const auto* t : {&RANK_HEALTH_PERCENT, &RANK_ATTACK_PERCENT, &RANK_REGEN_PERCENT,
                          &RANK_AUTO_ATT_PERCENT, &RANK_XP_PERCENT, &RANK_COINS_PERCENT}) {
        EXPECT_EQ((*t)[0], 0);
        // Neighbouring ranks may share a percentage here, unlike the scores, which must rise
        // strictly.
        EXPECT_TRUE(std::is_sorted(t->begin(), t->end()));
    }
}

TEST(Ranks, BoostExamples) {
    EXPECT_EQ(RankBoostHealth(PC::WARRIOR, 5), 61);  // 1.2f * 50 is just above 60
    EXPECT_EQ(RankBoostHealth(PC::WARRIOR, 50), 1801);
    EXPECT_EQ(RankBoostHealth(PC::CLERIC, 50), 1950);
    EXPECT_EQ(RankBoostHealth(PC::MAGE, 50), 1650);
    EXPECT_EQ(RankBoostHealth(PC::ROGUE, 50), 1500);
    EXPECT_EQ(RankBoostAttack(PC::MAGE, 50), 1400);
    // The table gives 16 percent at rank 1; the Rogue's 1.2 makes 19.2, rounded up to 20.
    EXPECT_EQ(RankBoostCoins(PC::ROGUE, 1), 20);
    for (PC pc : {PC::NONE, PC::WARRIOR, PC::MAGE, PC::CLERIC})
        EXPECT_EQ(RankBoostCoins(pc, 1), 16);
    EXPECT_EQ(RankBoostAutoAttack(PC::WARRIOR, 50), 1200);
    EXPECT_EQ(RankBoostXp(PC::ROGUE, 13), 56);
}

// The factor 1.2 in single precision gives one more than the exact ceiling exactly at the
// listed ranks; 1.1, 1.3 and 1.4 always give the exact ceiling.
int32_t ExactCeil(int32_t v, int32_t tenths) { return (v * tenths + 9) / 10; }

TEST(Ranks, SinglePrecisionFactorOnEveryRank) {
    const std::set<int> healthCoins = {5, 9, 10, 15, 16, 17, 23, 24, 25, 26, 27, 34, 35, 36, 37, 50};
    const std::set<int> regen = {5, 9, 10, 16, 23, 24, 25, 26, 27, 34, 36, 37, 50};
    const std::set<int> attack = {21, 29, 32, 46, 49};
    for (int r = 0; r <= MAX_RANK; ++r) {
        const int32_t h = RANK_HEALTH_PERCENT[r], a = RANK_ATTACK_PERCENT[r];
        const int32_t g = RANK_REGEN_PERCENT[r], c = RANK_COINS_PERCENT[r];
        SCOPED_TRACE(r);
        // At rank 5 the table holds 50: ExactCeil gives (600 + 9) / 10 = 60, and the listed
        // surplus makes 61.
        EXPECT_EQ(RankBoostHealth(PC::WARRIOR, r), ExactCeil(h, 12) + int(healthCoins.count(r)));
        EXPECT_EQ(RankBoostRegen(PC::WARRIOR, r), ExactCeil(g, 12) + int(regen.count(r)));
        EXPECT_EQ(RankBoostAttack(PC::WARRIOR, r), ExactCeil(a, 12) + int(attack.count(r)));
        EXPECT_EQ(RankBoostCoins(PC::ROGUE, r), ExactCeil(c, 12) + int(healthCoins.count(r)));
        EXPECT_EQ(RankBoostHealth(PC::MAGE, r), ExactCeil(h, 11));
        EXPECT_EQ(RankBoostRegen(PC::MAGE, r), ExactCeil(g, 11));
        EXPECT_EQ(RankBoostHealth(PC::CLERIC, r), ExactCeil(h, 13));
        EXPECT_EQ(RankBoostRegen(PC::CLERIC, r), ExactCeil(g, 13));
        EXPECT_EQ(RankBoostAttack(PC::ROGUE, r), ExactCeil(a, 13));
        EXPECT_EQ(RankBoostAttack(PC::MAGE, r), ExactCeil(a, 14));
        EXPECT_EQ(RankBoostAttack(PC::CLERIC, r), a);
        EXPECT_EQ(RankBoostHealth(PC::ROGUE, r), h);
        EXPECT_EQ(RankBoostHealth(PC::NONE, r), h);
    }
}

TEST(Ranks, GameStateUsesTheClassBeingPlayed) {
    GameState gs;
    gs.playerClass = PC::WARRIOR;
    EXPECT_EQ(gs.RankBoostHealth(5), 61);
    gs.playerClass = PC::ROGUE;
    EXPECT_EQ(gs.RankBoostHealth(5), 50);
    EXPECT_EQ(gs.RankBoostCoins(1), 20);
    EXPECT_EQ(GameState::RankName(PC::ROGUE, 13), "Scoundrel [13]");
}

}  // namespace
}  // namespace bm
