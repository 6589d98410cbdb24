// Fight rules as functions of the player state and the lifetime record: what a kill pays, what
// a revival pack costs and gives, what the score screen commits. They change nothing and draw
// nothing; the controllers of the fight apply their results and show them.
#pragma once

#include <cstdint>

#include "model/EnemyInfo.h"
#include "model/GameState.h"
#include "model/GameStatistics.h"

namespace bm::rules {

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
