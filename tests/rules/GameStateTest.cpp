/*
 * Checks how the player record turns level, class rank, account bonuses and worn gear into combat
 * stats, and how levelling and respawning change that record. Tests fill in the plain input fields
 * of the state and the statistics, then call CalcStats, which rewrites the derived values such as
 * max_health, regen and soldOut. LevelUp and Respawn leave health and max_health already
 * refreshed, so their tests read them directly. Damage rolls, the experience curve, text
 * substitution and the demo preset are checked on their own, and expected numbers are mostly
 * literals, so a changed formula shows up here first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "model/GameState.h"
#include "model/Ranks.h"
#include "model/ItemInfo.h"
#include "platform/Random.h"
#include "model/GameStatistics.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;
using Type = ItemInfo::Type;

// Shared starting point for the tests that need items or account bonuses. The state, statistics
// and random source are built anew for each test, so nothing leaks from one test into the next.
class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gs.playerClass = PC::WARRIOR;
        // A new record starts at level 0, which is below the level 1 that the base numbers in
        // these tests assume.
        gs.level = 1;
    }
    // An item rebuilt from packed text with the given health and regeneration put in place.
    std::shared_ptr<ItemInfo> Item(const char* packed, int64_t health = 0, float regen = 0) {
        // In the packed text the first number is the base level, the third the item type, the
        // fourth the quality with 4 for legendary, and the last three the attribute levels.
        // "1:2:1:4:1:2:2:2" is therefore a level 1 legendary helmet.
        auto item = std::make_shared<ItemInfo>(gs, random, packed);
        item->health = health;
        // Zeroing attack and both critical values leaves health and regeneration as the stats a
        // test has to account for, whatever the packed text would have produced.
        item->attack = 0;
        item->regen = regen;
        item->crit_chance = 0;
        item->crit_damage = 0;
        return item;
    }
    GameState gs;
    GameStatistics stats;
    // The fixed seed keeps generated items repeatable. Where attribute levels are rolled, the
    // tests still assert a range and not an exact value.
    SeededRandom random{7};
};

TEST_F(GameStateTest, LevelOneWithoutGear) {
    for (PC pc : {PC::NONE, PC::WARRIOR, PC::MAGE, PC::ROGUE, PC::CLERIC}) {
        gs.playerClass = pc;
        // Lies below the maximum of 100, so CalcStats has to leave it alone. Recomputing stats is
        // not a heal.
        gs.health = 5;
        gs.CalcStats(stats);
        SCOPED_TRACE(static_cast<int>(pc));
        EXPECT_EQ(gs.base_health, 100);
        EXPECT_EQ(gs.max_health, 100);
        EXPECT_EQ(gs.base_attack, 10);
        EXPECT_EQ(gs.attack, 10);
        EXPECT_FLOAT_EQ(gs.regen, 2);
        EXPECT_FLOAT_EQ(gs.auto_rate, 1);
        EXPECT_FLOAT_EQ(gs.crit_chance, 10);
        EXPECT_FLOAT_EQ(gs.crit_damage, 100);
        EXPECT_EQ(gs.health, 5);
    }
}

// Rank boosts and the health and regeneration bonuses are percentages of the level's base value,
// while the critical bonuses are added as points. In the Rogue row 300 health with 10% gives 330
// and regen 5 with 50% gives 7.5, but critical chance is simply 11 + 2 = 13.
TEST_F(GameStateTest, RankAndAchievementBoosts) {
    struct Case {
        PC pc;
        int32_t level, rank, healthBonus, regenBonus, critChanceBonus, critDamageBonus;
        int64_t maxHealth, attack;
        float regen, autoRate, critChance, critDamage;
    };
    const Case cases[] = {
        // Warrior rank 5: health boost 61 (not 60), attack 40, regen 31 (not 30), auto 100.
        {PC::WARRIOR, 1, 5, 0, 0, 0, 0, 161, 14, 2.62f, 2.0f, 10.0f, 100.0f},
        // Level 11: base health 300, attack 40, regen 5, crit 11 / 110; bonuses on top.
        {PC::ROGUE, 11, 0, 10, 50, 2, 5, 330, 40, 7.5f, 1.0f, 13.0f, 115.0f},
        // Cleric rank 50: health 1950, attack 1000, regen 975, auto 1200.
        {PC::CLERIC, 11, 50, 0, 0, 0, 0, 6150, 440, 53.75f, 13.0f, 11.0f, 110.0f},
    };
    // One state serves all rows, so each row writes every input that it varies. A field left out
    // here would carry over from the row before.
    for (const auto& c : cases) {
        gs.playerClass = c.pc;
        gs.level = c.level;
        gs.rank = c.rank;
        stats.healthBonus = c.healthBonus;
        stats.regenBonus = c.regenBonus;
        stats.critChanceBonus = c.critChanceBonus;
        stats.critDamageBonus = c.critDamageBonus;
        gs.CalcStats(stats);
        SCOPED_TRACE(static_cast<int>(c.pc));
        EXPECT_EQ(gs.max_health, c.maxHealth);
        EXPECT_EQ(gs.attack, c.attack);
        EXPECT_FLOAT_EQ(gs.regen, c.regen);
        EXPECT_FLOAT_EQ(gs.auto_rate, c.autoRate);
        EXPECT_FLOAT_EQ(gs.crit_chance, c.critChance);
        EXPECT_FLOAT_EQ(gs.crit_damage, c.critDamage);
    }
}

// Both ends of the range are covered: 1000 falls to the level 1 maximum of 100, and a negative
// value rises to 0.
TEST_F(GameStateTest, HealthIsClampedToTheNewMaximum) {
    gs.health = 1000;
    gs.CalcStats(stats);
    EXPECT_EQ(gs.health, 100);
    gs.health = -5;
    gs.CalcStats(stats);
    EXPECT_EQ(gs.health, 0);
}

TEST_F(GameStateTest, LegendaryHelmetBoostsHealthBeforeTheChestRegen) {
    // Legendary helmet +60 health, legendary chest +140 health: base 300, helmet 360,
    // chest regen ceil(360 * 0.2) / 10 = 7.2 (not 6.0 from the unboosted 300).
    gs.equip[0] = Item("1:2:1:4:1:2:2:2", 60);
    gs.equip[1] = Item("1:2:2:4:1:2:2:2", 140);
    gs.CalcStats(stats);
    EXPECT_EQ(gs.base_health, 360);
    EXPECT_EQ(gs.max_health, 360);
    // The level 1 regeneration of 2 plus the 7.2 from the chest.
    EXPECT_FLOAT_EQ(gs.base_regen, 9.2f);
    EXPECT_FLOAT_EQ(gs.regen, 9.2f);
    EXPECT_TRUE(gs.soldOut[0]);
    EXPECT_TRUE(gs.soldOut[1]);
    EXPECT_FALSE(gs.soldOut[2]);
}

// Two rules that are easy to mix up: a legendary power works only while the item is worn, but
// soldOut is set for a legendary in the bag as well as a worn one.
TEST_F(GameStateTest, OnlyEquippedLegendariesActButInventoryOnesAreSoldOut) {
    gs.inv[3] = Item("1:2:4:4:2:2:2:2");   // legendary weapon in the bag
    gs.inv[4] = Item("1:2:1:4:1:2:2:2");   // legendary helmet in the bag
    gs.inv[5] = Item("1:3:5:2:1:3:3:3");   // ordinary belt
    gs.inv[6] = Item("1:2:9:4:0:2:2:2");   // a stone: no slot to mark
    // Quality 0 boots still add their plain regeneration, which is why base_regen becomes 2 + 1.5
    // = 3.5 below.
    gs.equip[6] = Item("1:1:7:0:3:1:1:1", 0, 1.5f);  // ordinary boots
    gs.CalcStats(stats);
    EXPECT_FLOAT_EQ(gs.auto_rate, 1.0f);
    EXPECT_EQ(gs.base_health, 100);
    EXPECT_FLOAT_EQ(gs.base_regen, 3.5f);
    // Index is the item type minus 1, so the helmet marks 0 and the weapon marks 3. The belt in
    // the bag and the worn boots mark nothing because they are not legendary.
    const bool expected[8] = {true, false, false, true, false, false, false, false};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(gs.soldOut[i], expected[i]) << i;

    // Wearing the weapon raises auto_rate from 1.0 to 1.5. Nothing changes until CalcStats runs
    // again.
    std::swap(gs.inv[3], gs.equip[3]);
    gs.CalcStats(stats);
    EXPECT_FLOAT_EQ(gs.auto_rate, 1.5f);
    EXPECT_TRUE(gs.isArtifactEquiped(Type::WEAPON));
    EXPECT_FALSE(gs.isArtifactEquiped(Type::BOOTS));
    // Types without an equipment slot, including a value outside the enumeration, must answer
    // false and not index past the slots.
    EXPECT_FALSE(gs.isArtifactEquiped(Type::STONE));
    EXPECT_FALSE(gs.isArtifactEquiped(Type::NONE));
    EXPECT_FALSE(gs.isArtifactEquiped(static_cast<Type>(40)));
}

TEST(CalcDamage, RollsAndCriticalHits) {
    struct Case {
        int64_t attack;
        float r1, r2, critChance, critDamage;
        int64_t damage;
        bool crit;
    };
    // The first roll scales the attack and the second decides the critical hit, which needs a roll
    // strictly below the chance. Row two: 100 * 0.9 = 90, and 9.9 is under 10, so 100% extra
    // damage doubles it to 180. The last row would overflow and has to stop at the largest 64-bit
    // value.
    const Case cases[] = {
        {100, 1.0f, 50.0f, 10, 100, 100, false},
        {100, 0.9f, 9.9f, 10, 100, 180, true},
        {100, 1.1f, 10.0f, 10, 100, 110, false},  // a roll equal to the chance is no crit
        {7, 0.95f, 50.0f, 10, 100, 7, false},     // 6.65 rounds up
        {10, 1.0f, 0.0f, 0, 100, 10, false},      // chance 0 never crits, even on a 0 roll
        {10, 1.0f, 100.0f, 100, 100, 10, false},  // chance 100 misses only on exactly 100
        {10, 1.0f, 99.99f, 100, 150, 25, true},
        {std::numeric_limits<int64_t>::max(), 1.1f, 0.0f, 100, 100,
         std::numeric_limits<int64_t>::max(), true},
    };
    for (const auto& c : cases) {
        ScriptedRandom random;
        random.PushFloat(c.r1);
        random.PushFloat(c.r2);
        // Starts as the opposite of the expected result, so the check below fails if CalcDamage
        // leaves the output argument unwritten.
        bool crit = !c.crit;
        EXPECT_EQ(GameState::CalcDamage(random, c.attack, c.critChance, c.critDamage, crit),
                  c.damage)
            << c.attack << " " << c.r1 << " " << c.r2;
        EXPECT_EQ(crit, c.crit);
        // Both rolls are consumed in every case, even when the chance is 0 and the second one
        // cannot matter. Skipping a roll would shift the sequence for later callers.
        EXPECT_EQ(random.PendingFloats(), 0u);
    }
}

TEST(NextLevelXp, ExperienceCurve) {
    const struct {
        int32_t level;
        int64_t xp;
    } cases[] = {{1, 102}, {2, 514}, {10, 24778}, {20, 151534},
                 {std::numeric_limits<int32_t>::max(), std::numeric_limits<int64_t>::max()}};
    GameState gs;
    for (const auto& c : cases) {
        gs.level = c.level;
        EXPECT_EQ(gs.NextLevelXp(), c.xp) << c.level;
    }
}

TEST_F(GameStateTest, LevelUpCarriesTheSurplusAndHeals) {
    gs.CalcStats(stats);
    gs.xp = 101;
    gs.health = 40;
    // One point short of the 102 needed at level 1. A refused level-up must leave level,
    // experience and health untouched.
    EXPECT_FALSE(gs.LevelUp(stats, random));
    EXPECT_EQ(gs.level, 1);
    EXPECT_EQ(gs.xp, 101);
    EXPECT_EQ(gs.health, 40);

    gs.xp = 102;
    EXPECT_TRUE(gs.LevelUp(stats, random));
    EXPECT_EQ(gs.level, 2);
    EXPECT_EQ(gs.xp, 0);
    EXPECT_EQ(gs.max_health, 120);
    EXPECT_EQ(gs.health, 120);

    // A large gain levels up several times in a row, each time with a full heal.
    gs.level = 1;
    // The first step costs 102 and the second 514, which leaves 7, too little for level 3.
    gs.xp = 102 + 514 + 7;
    int ups = 0;
    while (gs.LevelUp(stats, random)) {
        ++ups;
        EXPECT_EQ(gs.health, gs.max_health);
        // Lowering health after each success proves that the next success heals again. The final,
        // refused call does not heal, so health ends at 1.
        gs.health = 1;
    }
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(gs.level, 3);
    EXPECT_EQ(gs.xp, 7);
    EXPECT_EQ(gs.health, 1);
}

// Legendary items follow the player's level both in the bag and when worn. Going from level 1 to 2
// moves their attribute levels from 2 to 4, twice the level.
TEST_F(GameStateTest, LevelUpRelevelsLegendaryItemsEverywhere) {
    gs.inv[0] = std::make_shared<ItemInfo>(gs, random, 1, Type::HELMET, 4, 0);
    gs.equip[3] = std::make_shared<ItemInfo>(gs, random, 1, Type::WEAPON, 4, 0);
    EXPECT_EQ(gs.inv[0]->Pack(), "1:2:1:4:21553:2:2:2");
    gs.xp = 102;
    ASSERT_TRUE(gs.LevelUp(stats, random));
    // Reads the stored text and not Pack(), so the text has to be refreshed as part of the
    // level-up.
    EXPECT_EQ(gs.inv[0]->packed, "2:4:1:4:21553:4:4:4");
    EXPECT_EQ(gs.equip[3]->attrib_levels[0], 4);
    // Base attack is 3 * level + 7, here 13, plus the weapon's attack after it was raised. Stats
    // therefore have to be computed after the items change.
    EXPECT_EQ(gs.attack, 3 * 2 + 7 + gs.equip[3]->attack);
}

TEST_F(GameStateTest, RespawnInTheCampaignFromNothingLoaded) {
    // Level 0 stands for a record with nothing loaded. The leftover rank, rank experience, lair
    // level and death count set here must all be cleared by the respawn.
    gs.level = 0;
    gs.gameMode = Mode::STORY;
    gs.rank = 7;
    gs.rank_xp = 5000;
    gs.ulti_level = 33;
    gs.death_count = 4;
    gs.Respawn(stats, random, 0);
    EXPECT_EQ(gs.level, 1);
    EXPECT_EQ(gs.rank, 0);
    EXPECT_EQ(gs.rank_xp, 0);
    EXPECT_EQ(gs.ulti_level, 0);
    EXPECT_EQ(gs.death_count, 0);
    EXPECT_EQ(gs.stageNum, 0);
    EXPECT_EQ(gs.waveNum, 0);
    EXPECT_EQ(gs.enemyNum, 1);
    const Type expected[8] = {Type::HELMET, Type::CHEST, Type::NONE,  Type::WEAPON,
                              Type::NONE,   Type::LEGS,  Type::NONE,  Type::SHIELD};
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE(s);
        if (expected[s] == Type::NONE) {
            EXPECT_EQ(gs.equip[s], nullptr);
            continue;
        }
        ASSERT_NE(gs.equip[s], nullptr);
        EXPECT_EQ(gs.equip[s]->type, expected[s]);
        EXPECT_EQ(gs.equip[s]->quality, 0);
        EXPECT_EQ(gs.equip[s]->attrib_levels[0], 1);
    }
    for (const auto& item : gs.inv) EXPECT_EQ(item, nullptr);
    EXPECT_EQ(gs.health, gs.max_health);
    // More than the bare level 1 value of 100, so the starter gear was in place before the stats
    // were computed and health was filled.
    EXPECT_GT(gs.max_health, 100);
}

// Here the level comes from ulti_level, while rank and death count survive because a character
// already exists. Coins, experience, abilities and active stones belong to the old attempt and are
// reset.
TEST_F(GameStateTest, RespawnInBossLairKeepsLegendariesAndFillsTheRest) {
    gs.level = 37;
    gs.gameMode = Mode::ULTIMATE;
    gs.ulti_level = 80;
    gs.rank = 12;
    gs.death_count = 2;
    gs.coins = 999;
    gs.xp = 50;
    gs.abilDivineShield = 3;
    gs.abilPoison = true;
    auto helmet = std::make_shared<ItemInfo>(gs, random, 37, Type::HELMET, 4, 0);
    auto boots = std::make_shared<ItemInfo>(gs, random, 37, Type::BOOTS, 4, 0);
    gs.equip[0] = helmet;
    gs.inv[9] = boots;  // a kept legendary from the bag goes to its slot
    // Quality 3 is not legendary, so these gloves are dropped and slot 2 gets a newly made item.
    gs.inv[2] = std::make_shared<ItemInfo>(gs, random, 37, Type::GLOVES, 3, 0);
    gs.stonesActive[2] = true;

    gs.Respawn(stats, random, 0);
    EXPECT_EQ(gs.level, 80);
    EXPECT_EQ(gs.rank, 12);
    EXPECT_EQ(gs.death_count, 2);
    EXPECT_EQ(gs.coins, 0);
    EXPECT_EQ(gs.xp, 0);
    EXPECT_EQ(gs.abilDivineShield, 0);
    EXPECT_FALSE(gs.abilPoison);
    EXPECT_FALSE(gs.stonesActive[2]);
    EXPECT_EQ(stats.stones[2], 3);  // stones of the old attempt are not given back
    // Compares pointers: the same object is kept and raised, not replaced by a copy.
    EXPECT_EQ(gs.equip[0], helmet);
    EXPECT_EQ(gs.equip[6], boots);
    EXPECT_EQ(helmet->attrib_levels[0], 160);
    EXPECT_EQ(boots->base_level, 80);
    for (int s : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(s);
        ASSERT_NE(gs.equip[s], nullptr);
        EXPECT_EQ(static_cast<int>(gs.equip[s]->type), s + 1);
        EXPECT_EQ(gs.equip[s]->quality, 1);
        EXPECT_EQ(gs.equip[s]->base_level, 80);
        // Filler gear rolls its attribute levels between 1.5 and 2 times the level, 120 to 160 at
        // level 80. Kept legendaries get the full 160.
        for (int32_t lvl : gs.equip[s]->attrib_levels) {
            EXPECT_GE(lvl, 120);
            EXPECT_LE(lvl, 160);
        }
    }
    for (const auto& item : gs.inv) EXPECT_EQ(item, nullptr);
    EXPECT_EQ(gs.health, gs.max_health);
    EXPECT_TRUE(gs.soldOut[0]);
}

TEST_F(GameStateTest, RespawnNeverLosesOrMisplacesLegendaries) {
    // Damaged data: two legendary helmets and a stone record among the items.
    gs.level = 5;
    gs.gameMode = Mode::ENDLESS;
    auto first = std::make_shared<ItemInfo>(gs, random, 5, Type::HELMET, 4, 0);
    auto second = std::make_shared<ItemInfo>(gs, random, 5, Type::HELMET, 4, 0);
    gs.equip[0] = first;
    gs.inv[0] = second;
    gs.inv[1] = std::make_shared<ItemInfo>(gs, random, "1:0:9:2:0:0:0:0");
    gs.Respawn(stats, random, 0);
    // The worn helmet keeps the slot and the second one stays in the bag, because one slot cannot
    // hold both. The stone is not legendary gear and is removed.
    EXPECT_EQ(gs.equip[0], first);
    EXPECT_EQ(gs.inv[0], second);
    EXPECT_EQ(gs.inv[1], nullptr);
    EXPECT_EQ(gs.level, 1);
}

TEST_F(GameStateTest, RespawnAtADevelopmentStartStage) {
    // The start stage counts from 1 and stageNum from 0, so stage 4 becomes 3. Too large a stage
    // is capped at 9 in the campaign and 8 in endless mode. The level is stageNum * 10 + 1, as in
    // 3 giving 31.
    const struct {
        Mode mode;
        int stage;
        int32_t stageNum, waveNum, level;
    } cases[] = {
        {Mode::STORY, 4, 3, 5, 31},
        {Mode::STORY, 25, 9, 5, 91},
        {Mode::ENDLESS, 25, 8, 0, 81},
    };
    for (const auto& c : cases) {
        gs.level = 3;
        gs.gameMode = c.mode;
        gs.Respawn(stats, random, c.stage);
        EXPECT_EQ(gs.stageNum, c.stageNum);
        EXPECT_EQ(gs.waveNum, c.waveNum);
        EXPECT_EQ(gs.boss_kills, c.stageNum);
        EXPECT_EQ(gs.level, c.level);
        EXPECT_EQ(gs.coins, 100000000);
    }
}

TEST_F(GameStateTest, ActiveStonesGoBackToTheStock) {
    gs.stonesActive[1] = true;
    gs.stonesActive[3] = true;
    gs.RestoreActiveStones(stats);
    const int32_t expected[5] = {0, 4, 3, 4, 3};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(stats.stones[s], expected[s]) << s;
        EXPECT_FALSE(gs.stonesActive[s]);
    }
    // The flags were cleared by the first call, so a second one must not hand out the stones
    // again.
    gs.RestoreActiveStones(stats);
    EXPECT_EQ(stats.stones[1], 4);
}

TEST(GameStateText, NamesInTexts) {
    EXPECT_EQ(GameState::PlayerClassName(PC::WARRIOR), "Warrior");
    EXPECT_EQ(GameState::PlayerClassName(PC::MAGE), "Mage");
    EXPECT_EQ(GameState::PlayerClassName(PC::ROGUE), "Rogue");
    EXPECT_EQ(GameState::PlayerClassName(PC::CLERIC), "Cleric");
    EXPECT_EQ(GameState::PlayerClassName(PC::NONE), "Character");
    // A class value outside the enumeration falls back to the neutral word.
    EXPECT_EQ(GameState::PlayerClassName(static_cast<PC>(7)), "Character");

    GameState gs;
    gs.playerClass = PC::ROGUE;
    EXPECT_EQ(gs.ReplacePCinText("The %PC% wins, %PC%!"), "The Rogue wins, Rogue!");
    // A marker without its closing percent sign is ordinary text and stays as it is.
    EXPECT_EQ(gs.ReplacePCinText("no marks %PC"), "no marks %PC");
    const struct {
        Mode mode;
        const char* text;
    } modes[] = {{Mode::NONE, "Beat the campaign"},
                 {Mode::STORY, "Beat the campaign"},
                 {Mode::ENDLESS, "Beat the endless mode"},
                 {Mode::ULTIMATE, "Beat the boss lair"}};
    for (const auto& m : modes) {
        gs.gameMode = m.mode;
        EXPECT_EQ(gs.ReplaceModeInText("Beat the %MODE%"), m.text);
    }
}

TEST(GameStateDemo, DemoPresetPerClass) {
    const struct {
        PC pc;
        int32_t rank, ulti;
        int64_t rankXp;
    } cases[] = {
        {PC::WARRIOR, 25, 77, 1337500},  // 1250000 * 1.07
        {PC::MAGE, 12, 0, 18725},        // 17500 * 1.07
        {PC::ROGUE, 30, 157, 2675000},   // 2500000 * 1.07
        {PC::CLERIC, 18, 0, 214000},     // 200000 * 1.07
        {PC::NONE, 0, 0, 0},
    };
    // A new state and new statistics for each class keep one preset from hiding a missing value in
    // the next. The gems are granted even when no class is chosen.
    for (const auto& c : cases) {
        GameState gs;
        GameStatistics stats;
        gs.playerClass = c.pc;
        gs.SetDemoStats(stats);
        EXPECT_EQ(gs.rank, c.rank);
        EXPECT_EQ(gs.ulti_level, c.ulti);
        EXPECT_EQ(gs.rank_xp, c.rankXp) << static_cast<int>(c.pc);
        EXPECT_EQ(stats.gems, 10000);
    }
}

TEST(GameStateDefaults, FreshRecord) {
    GameState gs;
    EXPECT_EQ(gs.gameMode, Mode::NONE);
    EXPECT_EQ(gs.level, 0);
    EXPECT_FLOAT_EQ(gs.effectsVolume, 1.0f);
    EXPECT_TRUE(gs.confirmBuy);
    EXPECT_TRUE(gs.confirmSell);
    EXPECT_TRUE(gs.abilityCounters);
    EXPECT_FALSE(gs.femaleVoice);
    EXPECT_TRUE(gs.xdebug.empty());
    GameStatistics stats;
    EXPECT_EQ(stats.stones[1], 3);
    EXPECT_EQ(stats.gems, 0);
}

}  // namespace
}  // namespace bm
