// Fight rules as functions of the player state and the lifetime record: what a kill pays, what
// a revival pack costs and gives, what the score screen commits. They change nothing and draw
// nothing; the controllers of the fight apply their results and show them.
#pragma once

#include <cstdint>

#include "model/AbilityInfo.h"
#include "model/EnemyInfo.h"
#include "model/GameState.h"
#include "model/GameStatistics.h"
#include "platform/Random.h"

namespace bm::rules {

// Enemies per monster wave in Campaign stages 1 to 10.
inline constexpr int32_t ENEMIES_IN_STAGE_WAVE[10] = {10, 15, 20, 25, 30, 40, 50, 75, 100, 150};

// The enemies of the wave at the state's position: a Campaign monster wave has its stage's
// count, Endless waves three, every other wave (a boss) one.
int32_t EnemiesInWave(const GameState& state);

// The position after a kill: the next enemy, the next wave once the wave's last enemy fell,
// the next stage after its last wave. more is false (and the position stays) when the mode is
// complete: the tenth Campaign boss or the 25th Boss Lair boss. Endless never ends.
struct NextEnemyStep {
    bool more = false;
    int32_t stageNum = 0, waveNum = 0, enemyNum = 0;
    // A wave began (its toast), and in the Campaign with it a stage ("NEXT STAGE").
    bool newWave = false;
    bool newStage = false;
};
NextEnemyStep NextEnemy(const GameState& state);

// The damage of one hit on the monster from its rolled damage (CalcDamage of the attack), with
// every modifier in order: the ability's percentage, the achievement bonus, legendary gloves on
// taps, Berserker, Mage Armor, the Mage's legendary shield, the damage stone.
int64_t HitDamage(const GameState& state, const GameStatistics& stats, int64_t rolled, bool autoHit,
                  AbilityInfo::AbilityType abilityType, int32_t abilityDamage);

// One monster attack on the player from its rolled damage, through the defences in order: the
// legendary shield's block (Warrior and Cleric, 25 in 100), Berserker's extra damage taken,
// Mage Armor, Reinforce, then the Divine Shield's charges and Evasion. Draws from `random`
// only for the block and the evasion, and only when they can apply. The caller applies it:
// a charge of the shield used (ABSORBED), or the damage taken (LANDED).
struct HitTaken {
    enum class Outcome { BLOCKED, NO_DAMAGE, ABSORBED, EVADED, LANDED };
    Outcome outcome = Outcome::NO_DAMAGE;
    int64_t damage = 0;
};
HitTaken TakeHit(const GameState& state, int64_t rolled, Random& random);

// The reward of killing a monster: experience, the coin pieces it drops and what each is worth
// (rank and achievement boosts, then the experience and coin stones), and its gems.
struct KillReward {
    int64_t xp = 0;
    int32_t pieces = 0;
    int64_t pieceValue = 0;
    // pieces × pieceValue: what the coin counter gains.
    int64_t coins = 0;
    int64_t gems = 0;
};
KillReward RewardOfKill(const GameState& state, const GameStatistics& stats, const EnemyInfo::Stats& monster);

// A pack of revival potions bought with gems. Refused (ok false, nothing changes) when the
// pack is empty, its price negative or the gems short; the stock saturates at the largest count.
struct RevivalPurchase {
    bool ok = false;
    int64_t gemsAfter = 0;
    int32_t revivalsAfter = 0;
};
RevivalPurchase BuyRevivals(const GameStatistics& stats, int32_t quantity, int32_t price);

// What the score screen's continue commits: the rank the new rank experience reaches and the
// rank experience gained by the attempt.
struct ScoreCommit {
    int32_t rank = 0;
    int64_t rankXp = 0;
    int64_t gained = 0;
};
ScoreCommit CommitScore(const GameState& state, int64_t newRankXp);

}  // namespace bm::rules
