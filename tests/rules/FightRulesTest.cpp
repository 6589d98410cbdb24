// The fight's rules on their own, with worked examples: the values below are worked out by
// hand (in single precision where the rules say so), not by the code's own expressions.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "model/FightRules.h"
#include "model/ItemInfo.h"
#include "platform/Random.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;

// Sets the class and rank explicitly, so that the expected numbers do not lean on the defaults of
// GameState.
GameState Rank0(PC pc) {
    GameState gs;
    gs.playerClass = pc;
    gs.rank = 0;
    return gs;
}

// Fills in the four values the reward cases vary and leaves the other stats at their defaults. A
// chest count of 1 makes the monster a chest.
EnemyInfo::Stats Monster(int64_t xp, int64_t coins, int32_t chest = 0, int64_t gems = 0) {
    EnemyInfo::Stats m;
    m.xp = xp;
    m.coins = coins;
    m.chest_num = chest;
    m.gems = gems;
    return m;
}

TEST(FightRulesTest, NextEnemyStepsThroughWavesAndStages) {
    using GM = GameState::GameMode;
    const struct {
        const char* name;
        GM mode;
        // Stage and wave count from 0 and the enemy from 1, so "stage 1, wave 1, enemy 3" in a
        // case name is 0, 0, 3 here.
        int32_t stage, wave, enemy;
        // The expected values are, in order, more, stageNum, waveNum, enemyNum, newWave and
        // newStage.
        rules::NextEnemyStep want;
    } cases[] = {
        {"Campaign stage 1, enemy 3 of 10", GM::STORY, 0, 0, 3, {true, 0, 0, 4, false, false}},
        {"Campaign stage 1, last of wave 1", GM::STORY, 0, 0, 10, {true, 0, 1, 1, true, false}},
        {"Campaign stage 1, last of wave 5: the boss", GM::STORY, 0, 4, 10, {true, 0, 5, 1, true, false}},
        {"Campaign boss 1: stage 2", GM::STORY, 0, 5, 1, {true, 1, 0, 1, true, true}},
        {"Campaign stage 2 waves hold 15", GM::STORY, 1, 0, 14, {true, 1, 0, 15, false, false}},
        {"Campaign's tenth boss ends it", GM::STORY, 9, 5, 1, {false, 9, 5, 1, false, false}},
        {"Endless, last of a stage", GM::ENDLESS, 0, 4, 3, {true, 1, 0, 1, true, false}},
        {"Boss Lair boss 24 to 25", GM::ULTIMATE, 7, 2, 1, {true, 8, 0, 1, true, false}},
        {"Boss Lair's 25th boss ends it", GM::ULTIMATE, 8, 0, 1, {false, 8, 0, 1, false, false}},
    };
    // In the campaign, wave index 5 is the boss, and beating it leads to wave 0 of the next stage.
    // In the Boss Lair each stage holds three bosses: stage 7, wave 2 is boss 7 × 3 + 2 + 1 = 24,
    // and stage 8, wave 0 is the 25th.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameState gs;
        gs.gameMode = c.mode;
        gs.stageNum = c.stage;
        gs.waveNum = c.wave;
        gs.enemyNum = c.enemy;
        const rules::NextEnemyStep n = rules::NextEnemy(gs);
        // When nothing follows, more is false and the position stays where it was, so the numbers
        // alone do not tell that the run has ended.
        EXPECT_EQ(n.more, c.want.more);
        EXPECT_EQ(n.stageNum, c.want.stageNum);
        EXPECT_EQ(n.waveNum, c.want.waveNum);
        EXPECT_EQ(n.enemyNum, c.want.enemyNum);
        EXPECT_EQ(n.newWave, c.want.newWave);
        // This flag is set for a campaign boss only. In the endless and Boss Lair cases the stage
        // number goes up while the flag stays false, so the two cannot stand in for each other.
        EXPECT_EQ(n.newStage, c.want.newStage);
    }
}

TEST(FightRulesTest, HitDamageModifiersInOrder) {
    using AT = AbilityInfo::AbilityType;
    const struct {
        const char* name;
        bool autoHit;
        AT type;
        int32_t abilityDamage, damageBonus, berserk, mageArmor;
        bool damageStone;
        int64_t want;
    } cases[] = {
        {"plain tap", false, AT::NONE, 0, 0, 0, 0, false, 100},
        {"a percentage without an ability type is no ability", true, AT::NONE, 250, 0, 0, 0, false, 100},
        {"fireball 250 %", true, AT::FIREBALL, 250, 0, 0, 0, false, 250},
        {"achievement bonus 10 %", false, AT::NONE, 0, 10, 0, 0, false, 110},
        {"berserker 20 %", false, AT::NONE, 0, 0, 20, 0, false, 120},
        {"berserker, then mage armor 30 % of 120", false, AT::NONE, 0, 0, 20, 30, false, 156},
        {"damage stone", true, AT::NONE, 0, 0, 0, 0, true, 150},
        // 250, then 1.61 × 250 = 402.5 → 403, then 403 × 1.5 = 604.5 → 605.
        {"ability, every achievement, stone", true, AT::FIREBALL, 250, 61, 0, 0, true, 605},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameState gs;
        gs.playerClass = PC::MAGE;
        // The fields ending in 1 raise the damage dealt; those ending in 2, used in the test of
        // hits taken, change the damage received. Mage armor works on the amount after berserker:
        // 100 becomes 120, and 30 % of that adds 36, giving 156.
        gs.abilBerserker1 = c.berserk;
        gs.abilMageArmor1 = c.mageArmor;
        gs.stonesActive[size_t(ItemInfo::Stone::DAMAGE)] = c.damageStone;
        GameStatistics stats;
        stats.damageBonus = c.damageBonus;
        // The base damage is 100 in every case, so the wanted value reads directly as a percentage
        // of it.
        EXPECT_EQ(rules::HitDamage(gs, stats, 100, c.autoHit, c.type, c.abilityDamage), c.want);
    }
    // Legendary gloves double taps only; the Mage's legendary shield adds a quarter to every hit.
    SeededRandom random(1);
    GameState gs;
    gs.playerClass = PC::MAGE;
    // Equipment slots are indexed by item type minus one. A type whose value is 0 would wrap
    // around to a huge unsigned index.
    gs.equip[size_t(ItemInfo::Type::GLOVES) - 1] =
        std::make_shared<ItemInfo>(gs, random, 1, ItemInfo::Type::GLOVES, ItemInfo::QUALITY_LEGENDARY, 0);
    const GameStatistics none;
    EXPECT_EQ(rules::HitDamage(gs, none, 100, false, AT::NONE, 0), 200);
    // The same gloves leave an automatic hit at 100, so the doubling depends on the autoHit flag
    // and not on the gloves alone.
    EXPECT_EQ(rules::HitDamage(gs, none, 100, true, AT::NONE, 0), 100);
    gs.equip[size_t(ItemInfo::Type::SHIELD) - 1] =
        std::make_shared<ItemInfo>(gs, random, 1, ItemInfo::Type::SHIELD, ItemInfo::QUALITY_LEGENDARY, 0);
    EXPECT_EQ(rules::HitDamage(gs, none, 100, true, AT::NONE, 0), 125);
    // Both items multiply: a tap gives 100 × 2 × 1.25 = 250, while the automatic hit above gets
    // the shield's quarter alone.
    EXPECT_EQ(rules::HitDamage(gs, none, 100, false, AT::NONE, 0), 250);
}

TEST(FightRulesTest, HitTakenGoesThroughTheDefencesInOrder) {
    using O = rules::HitTaken::Outcome;
    // 100, Berserker +20 % = 120, Mage Armor −30 % (36) = 84, Reinforce −10 % (8) = 76.
    GameState gs;
    gs.playerClass = PC::MAGE;
    gs.abilBerserker2 = 20;
    gs.abilMageArmor2 = 30;
    // Each percentage is taken from what the previous step left, not from the original 100. Here
    // 10 % of 84 is 8.4, which counts as 8, so 76 remains.
    gs.abilReinforce = 10;
    ScriptedRandom random;
    rules::HitTaken t = rules::TakeHit(gs, 100, random);
    EXPECT_EQ(t.outcome, O::LANDED);
    EXPECT_EQ(t.damage, 76);

    // A reduction to nothing, and the Divine Shield, draw nothing (no evasion roll).
    GameState shielded;
    shielded.abilReinforce = 100;
    // Evasion is set so that a roll would have something to decide if it came too early. The
    // outcome must be NO_DAMAGE because the reduction to zero is settled first.
    shielded.abilEvasion = 50;
    EXPECT_EQ(rules::TakeHit(shielded, 100, random).outcome, O::NO_DAMAGE);
    // The full reduction has to go before the Divine Shield is tried, or the hit would end as
    // NO_DAMAGE again and not reach it.
    shielded.abilReinforce = 0;
    shielded.abilDivineShield = 2;
    EXPECT_EQ(rules::TakeHit(shielded, 100, random).outcome, O::ABSORBED);
    EXPECT_EQ(random.PendingInts(), 0u);

    // Evasion 30: a draw of 29 evades, 30 lands.
    GameState evasive;
    evasive.abilEvasion = 30;
    // A draw evades when it is below the chance. The draws 0 to 29 are thirty values, which makes
    // exactly 30 in 100.
    random.PushInt(29);
    EXPECT_EQ(rules::TakeHit(evasive, 100, random).outcome, O::EVADED);
    random.PushInt(30);
    t = rules::TakeHit(evasive, 100, random);
    EXPECT_EQ(t.outcome, O::LANDED);
    EXPECT_EQ(t.damage, 100);

    // The legendary shield blocks 25 in 100 for a Warrior (draws 24 block, 25 do not), first.
    SeededRandom seeded(1);
    GameState warrior;
    warrior.playerClass = PC::WARRIOR;
    // The Divine Shield is up as well, to show which defence goes first: a successful block ends
    // the hit before it, and a failed block falls through to it.
    warrior.abilDivineShield = 1;
    warrior.equip[size_t(ItemInfo::Type::SHIELD) - 1] =
        std::make_shared<ItemInfo>(warrior, seeded, 1, ItemInfo::Type::SHIELD, ItemInfo::QUALITY_LEGENDARY, 0);
    random.PushInt(24);
    EXPECT_EQ(rules::TakeHit(warrior, 100, random).outcome, O::BLOCKED);
    random.PushInt(25);
    EXPECT_EQ(rules::TakeHit(warrior, 100, random).outcome, O::ABSORBED);
    // Both pushed draws are used up, so the block roll happened on each hit, including the one the
    // Divine Shield then absorbed.
    EXPECT_EQ(random.PendingInts(), 0u);
}

TEST(FightRulesTest, KillRewardsWithBoostsAndStones) {
    const struct {
        const char* name;
        EnemyInfo::Stats monster;
        int32_t xpBonus, coinsBonus;
        bool xpStone, coinStone;
        // The expected values are, in order, experience, pieces, value of a piece, total coins and
        // gems.
        rules::KillReward want;
    } cases[] = {
        // 22 coins in three pieces of ceiling(22 / 3) = 8: 24 gained.
        {"plain", Monster(7, 22), 0, 0, false, false, {7, 3, 8, 24, 0}},
        // A chest drops ten pieces: ceiling(22 / 10) = 3 each.
        {"chest", Monster(0, 22, 1), 0, 0, false, false, {0, 10, 3, 30, 0}},
        // Stones: experience ceiling(7 × 1.5) = 11, pieces ceiling(8 × 1.5) = 12.
        {"stones", Monster(7, 22), 0, 0, true, true, {11, 3, 12, 36, 0}},
        // Every achievement: 1.61 × 100 is 161 in single precision; 1.1 × 22 / 3 = 8.07 → 9.
        {"bonuses", Monster(100, 22), 61, 10, false, false, {161, 3, 9, 27, 0}},
        {"gems", Monster(0, 0, 0, 2), 0, 0, false, false, {0, 3, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameState gs = Rank0(PC::WARRIOR);
        // The stones apply after the split into pieces: 22 / 3 is rounded up to 8 first, then 8 ×
        // 1.5 = 12. Applying the stone to the 22 coins first would give 33 / 3 = 11.
        gs.stonesActive[size_t(ItemInfo::Stone::XP)] = c.xpStone;
        gs.stonesActive[size_t(ItemInfo::Stone::COIN)] = c.coinStone;
        GameStatistics stats;
        stats.xpBonus = c.xpBonus;
        stats.coinsBonus = c.coinsBonus;
        const rules::KillReward r = rules::RewardOfKill(gs, stats, c.monster);
        EXPECT_EQ(r.xp, c.want.xp);
        EXPECT_EQ(r.pieces, c.want.pieces);
        EXPECT_EQ(r.pieceValue, c.want.pieceValue);
        // The total is pieces times piece value, so rounding each piece up can pay out more than
        // the monster carries: 3 × 8 = 24 for 22 coins.
        EXPECT_EQ(r.coins, c.want.coins);
        EXPECT_EQ(r.gems, c.want.gems);
    }
}

TEST(FightRulesTest, RevivalPacksNeedTheirGems) {
    const struct {
        int64_t gems;
        int32_t revivals, quantity, price;
        bool ok;
        int64_t gemsAfter;
        int32_t revivalsAfter;
    } cases[] = {
        {1449, 0, 5, 1450, false, 1449, 0},
        {1450, 0, 5, 1450, true, 0, 5},
        {1451, 2, 5, 1450, true, 1, 7},
        {300, 1, 1, 300, true, 0, 2},
        {9000, 3, 0, 0, false, 9000, 3},      // no pack chosen
        {9000, 3, 1, -10, false, 9000, 3},    // a damaged price
        {6500, std::numeric_limits<int32_t>::max() - 3, 25, 6500, true, 0, std::numeric_limits<int32_t>::max()},
    };
    // A balance equal to the price is enough, while one gem less is refused. A refusal returns
    // both numbers unchanged. In the last case adding 25 would overflow the 32-bit count, so it
    // stops at the maximum, and the full price is still taken.
    for (const auto& c : cases) {
        GameStatistics stats;
        stats.gems = c.gems;
        stats.revivals = c.revivals;
        const rules::RevivalPurchase p = rules::BuyRevivals(stats, c.quantity, c.price);
        EXPECT_EQ(p.ok, c.ok) << c.gems << " for " << c.price;
        EXPECT_EQ(p.gemsAfter, c.gemsAfter);
        EXPECT_EQ(p.revivalsAfter, c.revivalsAfter);
    }
}

TEST(FightRulesTest, ScoreCommitRaisesTheRankAsFarAsTheExperienceReaches) {
    GameState gs = Rank0(PC::MAGE);
    gs.rank_xp = 1000;
    // 130000 rank experience stops at rank 17.
    const rules::ScoreCommit c = rules::CommitScore(gs, 130000);
    EXPECT_EQ(c.rank, 17);
    EXPECT_EQ(c.rankXp, 130000);
    EXPECT_EQ(c.gained, 129000);
    // Nothing gained: the rank stays.
    const rules::ScoreCommit none = rules::CommitScore(gs, 1000);
    EXPECT_EQ(none.gained, 0);
    EXPECT_EQ(none.rankXp, 1000);
}

}  // namespace
}  // namespace bm
