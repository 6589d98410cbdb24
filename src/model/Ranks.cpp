/*
 * Turns a rank into its title, its next threshold and its percentage boosts. Ranks go through
 * ClampRank before they index a rank table, so out-of-range input reads the nearest end. Four
 * boosts then pass through FactorFor and ApplyFactor, while the auto-attack and experience boosts
 * ignore the class.
 */
#include "model/Ranks.h"

#include <algorithm>

#include "model/Numbers.h"

namespace bm {

namespace {

using PC = GameState::PlayerClass;

int32_t ClampRank(int32_t r) { return std::clamp(r, 0, MAX_RANK); }

// Factor 1 returns the table value unchanged; any other factor rounds f * v up in single
// precision, so 1.2 * 50 gives 61 (1.2f is slightly above 1.2).
int32_t ApplyFactor(int32_t v, float f) {
    // Skips the float round trip, so an unscaled table value can't be changed by rounding.
    if (f == 1.0f) return v;
    return SaturateToInt32(CeilToInt64(f * static_cast<float>(v)));
}

struct ClassFactors {
    float warrior, mage, rogue, cleric;
};

float FactorFor(PC pc, const ClassFactors& f) {
    switch (pc) {
        case PC::WARRIOR: return f.warrior;
        case PC::MAGE: return f.mage;
        case PC::ROGUE: return f.rogue;
        case PC::CLERIC: return f.cleric;
        default: return 1.0f;
    }
}

constexpr ClassFactors kHealthFactors{1.2f, 1.1f, 1.0f, 1.3f};
constexpr ClassFactors kAttackFactors{1.2f, 1.4f, 1.3f, 1.0f};
constexpr ClassFactors kRegenFactors{1.2f, 1.1f, 1.0f, 1.3f};
constexpr ClassFactors kCoinFactors{1.0f, 1.0f, 1.2f, 1.0f};

}  // namespace

int32_t RankTitleLevel(int32_t rankParam) {
    // Widened first because adding 4 to a rank near INT32_MAX would overflow 32 bits. Rank 3 gives
    // 7 / 8 = 0, rank 4 gives 1, rank 13 gives 2 and rank 50 gives 6.
    const int64_t level = (int64_t(rankParam) + 4) / 8;
    return static_cast<int32_t>(std::clamp<int64_t>(level, 0, NUM_TITLES - 1));
}

std::string RankTitle(PC pcParam, int32_t rankParam) {
    const int32_t t = RankTitleLevel(rankParam);
    switch (pcParam) {
        case PC::MAGE: return MAGE_TITLES[t];
        case PC::ROGUE: return ROGUE_TITLES[t];
        case PC::CLERIC: return CLERIC_TITLES[t];
        default: return WARRIOR_TITLES[t];
    }
}

std::string RankName(PC pcParam, int32_t rankParam) {
    // The number is printed as passed, although the title comes from a limited level.
    return RankTitle(pcParam, rankParam) + " [" + std::to_string(rankParam) + "]";
}

int64_t NextRank(int32_t rankParam) { return RANK_SCORES[ClampRank(rankParam)]; }

int32_t RankBoostHealth(PC pc, int32_t r) {
    return ApplyFactor(RANK_HEALTH_PERCENT[ClampRank(r)], FactorFor(pc, kHealthFactors));
}
int32_t RankBoostAttack(PC pc, int32_t r) {
    return ApplyFactor(RANK_ATTACK_PERCENT[ClampRank(r)], FactorFor(pc, kAttackFactors));
}
int32_t RankBoostRegen(PC pc, int32_t r) {
    return ApplyFactor(RANK_REGEN_PERCENT[ClampRank(r)], FactorFor(pc, kRegenFactors));
}
int32_t RankBoostAutoAttack(PC, int32_t r) { return RANK_AUTO_ATT_PERCENT[ClampRank(r)]; }
int32_t RankBoostXp(PC, int32_t r) { return RANK_XP_PERCENT[ClampRank(r)]; }
int32_t RankBoostCoins(PC pc, int32_t r) {
    return ApplyFactor(RANK_COINS_PERCENT[ClampRank(r)], FactorFor(pc, kCoinFactors));
}

int32_t ApplyRankUps(int32_t rank, int64_t rankXp) {
    // Thresholds are totals, so rankXp isn't reduced on the way up: rank 0 with 250 passes 25, 100
    // and 250 and ends at rank 3. The 0 stored for the top rank ends the loop; without the > 0
    // test it would never stop there.
    rank = ClampRank(rank);
    while (NextRank(rank) > 0 && rankXp >= NextRank(rank)) ++rank;
    return rank;
}

}  // namespace bm
