/*
 * Computes the outcome of fight events from const inputs and hands it back in small result structs
 * for the caller to apply. Modifiers are applied one after another, and each step is rounded to a
 * whole number before the next, so reordering them can change results. Factors are single
 * precision, so amounts above about 16.7 million are approximate, while saturating helpers guard
 * the 64-bit sums and products.
 */
#include "model/FightRules.h"

#include <algorithm>
#include <limits>

#include "model/Numbers.h"
#include "model/Ranks.h"

namespace bm::rules {

namespace {
// Single-precision whole-percent factor 1 + percent / 100.
float Boost(int32_t percent) { return 1.0f + static_cast<float>(percent) / 100.0f; }
}  // namespace

int32_t EnemiesInWave(const GameState& state) {
    using GM = GameState::GameMode;
    // Wave 5 is the stage boss and falls through to a count of 1. The clamp keeps a bad stage
    // inside the ten-entry table.
    if (state.gameMode == GM::STORY && state.waveNum <= 4) return ENEMIES_IN_STAGE_WAVE[std::clamp(state.stageNum, 0, 9)];
    return state.gameMode == GM::ENDLESS ? 3 : 1;
}

NextEnemyStep NextEnemy(const GameState& state) {
    using GM = GameState::GameMode;
    NextEnemyStep n;
    n.stageNum = state.stageNum;
    n.waveNum = state.waveNum;
    n.enemyNum = state.enemyNum;
    // Tests for the last position of a mode: stage 9, wave 5 in the Campaign, or stage 8 in the
    // Boss Lair, where the 25th boss stands alone. The position was copied beforehand, so it comes
    // back unchanged with more false.
    if ((state.gameMode == GM::STORY && state.stageNum > 8 && state.waveNum > 4) ||
        (state.gameMode == GM::ULTIMATE && state.stageNum > 7))
        return n;
    n.more = true;
    if (n.enemyNum >= EnemiesInWave(state)) {
        n.waveNum += 1;
        // Zero because the shared increment below makes it 1; enemies count from 1, stages and
        // waves from 0.
        n.enemyNum = 0;
        n.newWave = true;
    }
    const int wavesPerStage = state.gameMode == GM::ULTIMATE ? 3 : state.gameMode == GM::ENDLESS ? 5 : 6;
    if (n.waveNum >= wavesPerStage) {
        // Guards against signed overflow in an endless run: at the largest stage number the waves
        // start over in the same stage.
        if (n.stageNum < std::numeric_limits<int32_t>::max()) n.stageNum += 1;
        n.waveNum = 0;
    }
    n.enemyNum += 1;
    // Wave 0 together with newWave means the stage rolled over. Killing the boss at stage 0, wave
    // 5 gives stage 1, wave 0, enemy 1 with both flags set.
    n.newStage = n.newWave && state.gameMode == GM::STORY && n.waveNum == 0;
    return n;
}

int64_t HitDamage(const GameState& state, const GameStatistics& stats, int64_t rolled, bool autoHit,
                  AbilityInfo::AbilityType abilityType, int32_t abilityDamage) {
    // A roll of 100 with a 150 percent ability becomes 150, a bonus of 10 makes it 165, gloves on
    // a tap 330 and the damage stone 495.
    int64_t damage = rolled;
    if (abilityDamage != 0 && abilityType != AbilityInfo::AbilityType::NONE)
        damage = CeilToInt64(static_cast<float>(abilityDamage) * static_cast<float>(damage) / 100.0f);
    if (stats.damageBonus >= 1) damage = CeilToInt64(Boost(stats.damageBonus) * static_cast<float>(damage));
    if (!autoHit && state.isArtifactEquiped(ItemInfo::Type::GLOVES)) damage = SatMul(damage, 2);
    // The extra part is rounded down, unlike the factors around it: 10 percent of 165 adds 16.
    // Mage Armor then works on the raised amount, so the two compound.
    if (state.abilBerserker1 > 0)
        damage = SatAdd(damage, FloorToInt64(static_cast<float>(damage) * static_cast<float>(state.abilBerserker1) / 100.0f));
    if (state.abilMageArmor1 > 0)
        damage = SatAdd(damage, FloorToInt64(static_cast<float>(damage) * static_cast<float>(state.abilMageArmor1) / 100.0f));
    if (state.isArtifactEquiped(ItemInfo::Type::SHIELD) && state.playerClass == GameState::PlayerClass::MAGE)
        damage = CeilToInt64(static_cast<float>(damage) * 1.25f);
    if (state.stonesActive[static_cast<size_t>(ItemInfo::Stone::DAMAGE)])
        damage = CeilToInt64(static_cast<float>(damage) * 1.5f);
    return damage;
}

HitTaken TakeHit(const GameState& state, int64_t rolled, Random& random) {
    using PC = GameState::PlayerClass;
    using O = HitTaken::Outcome;
    HitTaken t;
    // The draw stands last in the condition, so players without this shield and class use up no
    // random number.
    if (state.isArtifactEquiped(ItemInfo::Type::SHIELD) &&
        (state.playerClass == PC::WARRIOR || state.playerClass == PC::CLERIC) && random.Range(0, 100) < 25) {
        t.outcome = O::BLOCKED;
        return t;
    }
    int64_t damage = rolled;
    if (state.abilBerserker2 > 0)
        damage = SatAdd(damage, FloorToInt64(static_cast<float>(damage) * static_cast<float>(state.abilBerserker2) / 100.0f));
    // Reductions compound instead of adding up: 100 damage with 20 and then 10 percent becomes 80,
    // then 72. Each cut is rounded down, so small hits may lose nothing: 20 percent of 3 takes off
    // 0.
    if (state.abilMageArmor2 > 0)
        damage -= FloorToInt64(static_cast<float>(damage) * static_cast<float>(state.abilMageArmor2) / 100.0f);
    if (state.abilReinforce > 0)
        damage -= FloorToInt64(static_cast<float>(damage) * static_cast<float>(state.abilReinforce) / 100.0f);
    // Checked ahead of the Divine Shield, so a hit already reduced to nothing is not reported as
    // ABSORBED and costs no charge.
    if (damage <= 0) {
        t.outcome = O::NO_DAMAGE;
        return t;
    }
    // While charges remain, evasion is not rolled.
    if (state.abilDivineShield > 0) {
        t.outcome = O::ABSORBED;
        return t;
    }
    if (state.abilEvasion > 0 && random.Range(0, 100) < state.abilEvasion) {
        t.outcome = O::EVADED;
        return t;
    }
    t.outcome = O::LANDED;
    t.damage = damage;
    return t;
}

KillReward RewardOfKill(const GameState& state, const GameStatistics& stats, const EnemyInfo::Stats& monster) {
    KillReward r;
    // The two boosts multiply: 10 and 20 percent on 15 xp give 19.8, rounded up to 20.
    r.xp = CeilToInt64(Boost(state.RankBoostXp(state.rank)) * Boost(stats.xpBonus) * static_cast<float>(monster.xp));
    if (state.stonesActive[static_cast<size_t>(ItemInfo::Stone::XP)]) r.xp = CeilToInt64(static_cast<float>(r.xp) * 1.5f);
    r.pieces = monster.chest_num >= 1 ? 10 : 3;
    // Rounded up per piece, so the total can exceed the monster's coins: 22 coins without boosts
    // make 3 pieces of 8, or 24. With the coin stone each piece is worth 12, for 36.
    r.pieceValue = CeilToInt64(Boost(state.RankBoostCoins(state.rank)) * Boost(stats.coinsBonus) *
                               static_cast<float>(monster.coins) / static_cast<float>(r.pieces));
    if (state.stonesActive[static_cast<size_t>(ItemInfo::Stone::COIN)])
        r.pieceValue = CeilToInt64(static_cast<float>(r.pieceValue) * 1.5f);
    r.coins = SatMul(r.pieceValue, r.pieces);
    r.gems = monster.gems;
    return r;
}

RevivalPurchase BuyRevivals(const GameStatistics& stats, int32_t quantity, int32_t price) {
    RevivalPurchase p;
    // Filled with the present amounts first, so a refused purchase still returns values that
    // describe the unchanged stock.
    p.gemsAfter = stats.gems;
    p.revivalsAfter = stats.revivals;
    // The price is for the whole pack and is not multiplied by quantity. A price of 0 is accepted.
    if (quantity <= 0 || price < 0 || stats.gems < price) return p;
    p.ok = true;
    p.gemsAfter = stats.gems - price;
    // Added in 64 bits, since the 32-bit sum could overflow before the cap is applied.
    const int64_t potions = static_cast<int64_t>(stats.revivals) + quantity;
    p.revivalsAfter = static_cast<int32_t>(std::min<int64_t>(potions, std::numeric_limits<int32_t>::max()));
    return p;
}

ScoreCommit CommitScore(const GameState& state, int64_t newRankXp) {
    ScoreCommit c;
    // newRankXp is the new total, not an increment: going from 350 to 500 reports 150 gained.
    c.gained = newRankXp - state.rank_xp;
    c.rank = ApplyRankUps(state.rank, newRankXp);
    c.rankXp = newRankXp;
    return c;
}

}  // namespace bm::rules
