/*
 * Checks how SpawnMonster turns a mode, stage, wave and enemy number into a monster: its numbers
 * go into curStats, its picture is returned, and lastMType and kind remember what was drawn. Stats
 * come from the wave and boss tables or, in Endless, from a growth formula, and are then scaled by
 * monster type. Randomness enters through the Random passed in, so the tests script the draws and
 * count them. The order of draws matters: the special roll, where there is one, comes before the
 * type draws. Since lastMType carries over between spawns, tests set it or start from a fresh
 * EnemyInfo.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "model/EnemyInfo.h"
#include "model/Numbers.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace bm {
namespace {

using Mode = GameState::GameMode;
using List = EnemyInfo::SpriteList;

// Counts every draw, so tests can prove that a monster drew nothing.
class CountingRandom : public Random {
public:
    // Counts before handing the call on, so a draw is recorded whatever value the script returns.
    int Range(int a, int b) override {
        ++intDraws;
        return inner.Range(a, b);
    }
    float Range(float a, float b) override {
        ++floatDraws;
        return inner.Range(a, b);
    }
    // Tests push their scripted values straight into this generator; the wrapper adds nothing but
    // the counts.
    ScriptedRandom inner;
    int intDraws = 0;
    int floatDraws = 0;
};

// Experience is a tenth of health, while coins grow more slowly: from 400 to 2800 health is seven
// times as much, but coins go from 44 to 172, about four times.
TEST(EnemyInfoTest, ConstructorsDeriveXpAndCoinsFromHealth) {
    struct Case {
        int64_t health, xp, coins;
    } cases[] = {{150, 15, 22}, {400, 40, 44}, {2800, 280, 172}, {500000, 50000, 6504}};
    for (const Case& c : cases) {
        // The short form takes health, attack and gems; the crit values get their defaults of 5
        // and 50, and the rest stays zero.
        const EnemyInfo::Stats s(c.health, 7, 1);
        EXPECT_EQ(s.xp, c.xp) << c.health;
        EXPECT_EQ(s.coins, c.coins) << c.health;
        EXPECT_FLOAT_EQ(s.crit_chance, 5);
        EXPECT_FLOAT_EQ(s.crit_damage, 50);
        EXPECT_EQ(s.mana, 0);
        EXPECT_FLOAT_EQ(s.attack_delay, 0);
        EXPECT_EQ(s.mattack, 0);
        EXPECT_EQ(s.boss_num, 0);
        EXPECT_EQ(s.chest_num, 0);
    }
    // A fourth argument sets the mana, which marks a boss row in the wave table.
    const EnemyInfo::Stats boss(400, 20, 2, 5);
    EXPECT_EQ(boss.mana, 5);
    EXPECT_EQ(boss.gems, 2);
    const EnemyInfo::Stats ulti(115883500, 7000, 35, 350, 75, 150);
    EXPECT_EQ(ulti.xp, 11588350);
    EXPECT_EQ(ulti.coins, 294254);  // single precision; double precision would give 294255
}

// Wave rows lie six to a stage, so a row is stage * 6 + wave: row 12 opens the third stage and row
// 59 is the last stage's boss.
TEST(EnemyInfoTest, TablesHoldTheirRows) {
    const auto& w = EnemyInfo::waveStats();
    EXPECT_EQ(w[0].health, 150);
    EXPECT_EQ(w[0].attack, 12);
    EXPECT_EQ(w[0].gems, 1);
    EXPECT_EQ(w[5].health, 400);
    EXPECT_EQ(w[5].mana, 5);
    EXPECT_EQ(w[12].health, 2250);  // stage 3 opens below stage 2's last waves
    EXPECT_EQ(w[59].health, 500000);
    EXPECT_EQ(w[59].mana, 14);
    EXPECT_EQ(w[59].gems, 25);
    for (int i = 0; i < EnemyInfo::NUM_WAVE_STATS; ++i) {
        // The sixth wave of a stage is its boss: rows 5, 11, 17 and so on up to 59.
        const bool boss = i % 6 == 5;
        EXPECT_EQ(w[static_cast<size_t>(i)].mana > 0, boss) << i;
        EXPECT_FLOAT_EQ(w[static_cast<size_t>(i)].crit_chance, 5) << i;
    }
    const auto& u = EnemyInfo::ultiStats();
    EXPECT_EQ(u[0].health, 1996500);
    EXPECT_EQ(u[24].attack, 7000);
    EXPECT_FLOAT_EQ(u[24].crit_damage, 350);
    EXPECT_EQ(u[23].mana, 114);
}

// One spawn with its position, scripted draws and complete expected result.
struct SpawnCase {
    const char* name;
    Mode mode;
    // Stage and wave count from zero, but enemy counts from one.
    int stage, wave, enemy;
    // -1 means no monster came before, so no type can count as a repeat.
    int lastTypeBefore;
    std::vector<int> draws;  // scripted integer draws: special roll, then type draws
    // Expected monster.
    int64_t health, attack;
    float delay, critChance, critDamage;
    int64_t xp, coins, gems;
    int32_t mana;
    int64_t mattack;
    float mdelay;
    int32_t boss, chest;
    EnemyInfo::Sprite sprite;
    // Special monsters, story bosses and Boss Lair bosses leave the remembered type as it was.
    int lastTypeAfter;
};

// The first three rows scale the same table row of 150 health, 12 attack, 15 xp and 22 coins.
// Strength gives 150 * 2 = 300 health and 15 * 1.5 = 22.5 xp, rounded up to 23; agility gives 225
// health and 33 coins; magic gives 180 health and 30 attack. A story boss gets six times its row's
// health, 400 * 6 = 2400, and a Boss Lair boss fifteen times, 1996500 * 15 = 29947500.
TEST(EnemyInfoTest, SpawnMonsterExamples) {
    const SpawnCase cases[] = {
        {"strength s0w0", Mode::STORY, 0, 0, 1, -1, {0},
         300, 18, 3.0f, 5, 50, 23, 22, 0, 0, 0, 0, 0, 0, {List::STR, 0}, 0},
        {"agility s0w0", Mode::STORY, 0, 0, 1, -1, {1},
         225, 18, 1.5f, 8, 75, 18, 33, 0, 0, 0, 0, 0, 0, {List::AGIL, 0}, 1},
        {"magic s0w0", Mode::STORY, 0, 0, 1, -1, {2},
         180, 30, 2.5f, 5, 50, 20, 29, 0, 0, 0, 0, 0, 0, {List::MAG, 0}, 2},
        {"boss of stage 0", Mode::STORY, 0, 5, 1, 1, {},
         2400, 40, 3.0f, 5, 50, 120, 132, 2, 5, 50, 2.5f, 1, 0, {List::BOSS, 0}, 1},
        {"boss of stage 9", Mode::STORY, 9, 5, 1, 1, {},
         3000000, 1414, 1.5f, 5, 50, 150000, 19512, 25, 14, 1768, 1.25f, 10, 0, {List::BOSS, 9}, 1},
        // 45000 xp * 1.2 in single precision is 54000.004, rounded up to 54001.
        {"agility s9w4", Mode::STORY, 9, 4, 2, 0, {50, 1},
         675000, 1005, 0.75f, 8, 75, 54001, 9062, 0, 0, 0, 0, 0, 0, {List::AGIL, 49}, 1},
        {"magic s8w3 speed 0.6", Mode::STORY, 8, 3, 1, 0, {2},
         332424, 1315, 1.5f, 5, 50, 36013, 5592, 0, 0, 0, 0, 0, 0, {List::MAG, 43}, 2},
        {"first Endless enemy", Mode::ENDLESS, 0, 0, 1, 2, {},
         225, 18, 1.5f, 8, 75, 61, 150, 0, 0, 0, 0, 0, 0, {List::AGIL, 0}, 1},
        {"Endless stage 12 pictures repeat", Mode::ENDLESS, 12, 1, 3, -1, {},
         0, 0, 1.5f, 5, 50, 0, 0, 0, 0, 0, 0, 0, 0, {List::STR, 11}, 0},
        {"Boss Lair boss 1", Mode::ULTIMATE, 0, 0, 1, 2, {},
         29947500, 1440, 2.91f, 5, 50, 59895000, 171430, 4, 90, 2250, 2.425f, 1, 0, {List::ULTI, 0}, 2},
        {"Boss Lair boss 25", Mode::ULTIMATE, 8, 0, 1, 2, {},
         1738252500, 11200, 0.75f, 35, 350, 3476505000LL, 2942540, 75, 300, 17500, 0.625f, 25, 0,
         {List::ULTI, 24}, 2},
        {"chest monster of stage 4", Mode::STORY, 4, 2, 2, 2, {1},
         10625, 0, 0, 5, 50, 0, 3560, 3, 0, 0, 0, 0, 3, {List::SPECIAL, 5}, 2},
        {"gem monster", Mode::STORY, 1, 0, 3, 0, {0},
         800, 0, 0, 5, 50, 0, 0, 2, 0, 0, 0, 0, 0, {List::SPECIAL, 0}, 0},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyInfo info;
        // Must be set before the spawn, which compares its type draw with it and then overwrites
        // it.
        info.lastMType = c.lastTypeBefore;
        CountingRandom rng;
        for (int d : c.draws) rng.inner.PushInt(d);
        const EnemyInfo::Sprite sprite = info.SpawnMonster(c.mode, c.stage, c.wave, c.enemy, rng);
        // The count must match the script exactly: a skipped special roll or an extra type draw
        // would shift the meaning of the values after it.
        EXPECT_EQ(rng.intDraws, static_cast<int>(c.draws.size()));
        EXPECT_EQ(rng.floatDraws, 0);
        const EnemyInfo::Stats& s = info.curStats;
        if (c.health != 0) {  // 0 = health, attack, xp and coins not checked here
            EXPECT_EQ(s.health, c.health);
            EXPECT_EQ(s.attack, c.attack);
            EXPECT_EQ(s.xp, c.xp);
            EXPECT_EQ(s.coins, c.coins);
        }
        EXPECT_FLOAT_EQ(s.attack_delay, c.delay);
        EXPECT_FLOAT_EQ(s.crit_chance, c.critChance);
        EXPECT_FLOAT_EQ(s.crit_damage, c.critDamage);
        EXPECT_EQ(s.gems, c.gems);
        EXPECT_EQ(s.mana, c.mana);
        EXPECT_EQ(s.mattack, c.mattack);
        EXPECT_FLOAT_EQ(s.mattack_delay, c.mdelay);
        EXPECT_EQ(s.boss_num, c.boss);
        EXPECT_EQ(s.chest_num, c.chest);
        EXPECT_EQ(sprite.list, c.sprite.list);
        EXPECT_EQ(sprite.index, c.sprite.index);
        EXPECT_EQ(info.lastMType, c.lastTypeAfter);
    }
}

// A type equal to the previous one is drawn again a single time, which makes repeats rarer without
// ruling them out.
TEST(EnemyInfoTest, TypeIsRedrawnOnceWhenItRepeats) {
    struct Case {
        int last;
        std::initializer_list<int> draws;
        int type;
    } cases[] = {
        {1, {1, 2}, 2},   // repeat -> second draw
        {1, {1, 1}, 1},   // the second draw is kept even when it repeats again
        {0, {2}, 2},      // no repeat -> one draw
        {-1, {0}, 0},     // nothing before the first monster
    };
    for (const Case& c : cases) {
        EnemyInfo info;
        info.lastMType = c.last;
        CountingRandom rng;
        for (int d : c.draws) rng.inner.PushInt(d);
        // The first enemy of a wave gets no special roll, so the scripted values here are type
        // draws alone.
        info.SpawnMonster(Mode::STORY, 2, 1, 1, rng);
        EXPECT_EQ(info.lastMType, c.type);
        EXPECT_EQ(rng.intDraws, static_cast<int>(c.draws.size()));
    }
}

// A repeat needs both draws to hit the old type, 1/3 * 1/3 = 1/9. The tolerance of 0.002 on 60000
// spawns allows 480 to 720 monsters of each special kind.
TEST(EnemyInfoTest, SeededCampaignRatesOfRepeatsAndSpecials) {
    // Over many later enemies: about 1 in 9 ordinary monsters repeats the previous type (the
    // re-draw), about 1 in 100 is a gem monster and 1 in 100 a chest monster.
    EnemyInfo info;
    SeededRandom rng(2024);
    int ordinary = 0, repeats = 0, gemMonsters = 0, chests = 0;
    constexpr int kSpawns = 60000;
    for (int n = 0; n < kSpawns; ++n) {
        // Read before the spawn, which replaces it for an ordinary monster.
        const int before = info.lastMType;
        // n % 5 stays clear of wave 5, the boss, and enemy 2 is the first one that can be special.
        const auto sprite = info.SpawnMonster(Mode::STORY, n % 10, n % 5, 2, rng);
        if (sprite.list == List::SPECIAL) {
            (info.curStats.chest_num > 0 ? chests : gemMonsters)++;
            // A special monster does not touch the remembered type, so the next ordinary one is
            // compared with the last ordinary one.
            EXPECT_EQ(info.lastMType, before);
            continue;
        }
        ++ordinary;
        repeats += info.lastMType == before;
    }
    EXPECT_NEAR(static_cast<double>(repeats) / ordinary, 1.0 / 9.0, 0.01);
    EXPECT_NEAR(static_cast<double>(gemMonsters) / kSpawns, 0.01, 0.002);
    EXPECT_NEAR(static_cast<double>(chests) / kSpawns, 0.01, 0.002);
}

TEST(EnemyInfoTest, FirstEnemiesBossesEndlessAndBossLairAreNeverSpecial) {
    // Every roll the random source gives would make a gem monster if it were used as the
    // special roll; it must only ever be used as a type draw.
    for (int stage = 0; stage < EnemyInfo::MAIN_STAGES; ++stage) {
        for (int wave = 0; wave < EnemyInfo::WAVES_PER_STAGE; ++wave) {
            EnemyInfo info;
            CountingRandom rng;
            for (int i = 0; i < 4; ++i) rng.inner.PushInt(0);
            const auto sprite = info.SpawnMonster(Mode::STORY, stage, wave, 1, rng);
            EXPECT_NE(sprite.list, List::SPECIAL) << stage << " " << wave;
            EXPECT_EQ(info.curStats.chest_num, 0);
            // Gem and chest monsters have no attack, so a positive value is a second sign of an
            // ordinary monster or boss.
            EXPECT_GT(info.curStats.attack, 0);
            // A boss draws nothing. Otherwise there is one type draw, since a fresh EnemyInfo has
            // no earlier type for the drawn 0 to repeat.
            EXPECT_EQ(rng.intDraws, wave == 5 ? 0 : 1) << stage << " " << wave;
        }
    }
    // Endless draws nothing at all: the type follows the enemy number (1 agility, 2 magic, 3
    // strength), and the pictures start over every ten stages. Stage 12, wave 1 gives 2 * 5 + 1 =
    // 11.
    for (int stage = 0; stage < 30; ++stage) {
        for (int wave = 0; wave < EnemyInfo::MWAVES_PER_STAGE; ++wave) {
            for (int enemy = 1; enemy <= 3; ++enemy) {
                EnemyInfo info;
                CountingRandom rng;
                const auto sprite = info.SpawnMonster(Mode::ENDLESS, stage, wave, enemy, rng);
                EXPECT_NE(sprite.list, List::SPECIAL);
                EXPECT_EQ(rng.intDraws, 0);
                EXPECT_EQ(info.curStats.gems, 0);
                EXPECT_EQ(info.lastMType, enemy % 3);
                EXPECT_EQ(sprite.index, (stage % 10) * 5 + wave);
            }
        }
    }
    for (int i = 0; i < EnemyInfo::NUM_ULTI_STATS; ++i) {
        EnemyInfo info;
        CountingRandom rng;
        // Boss Lair rows lie three to a stage, so i / 3 and i % 3 lead back to row i, whose boss
        // number counts from one.
        const auto sprite = info.SpawnMonster(Mode::ULTIMATE, i / 3, i % 3, 2, rng);
        EXPECT_EQ(sprite.list, List::ULTI);
        EXPECT_EQ(info.curStats.boss_num, i + 1);
        EXPECT_EQ(rng.intDraws, 0);
    }
}

TEST(EnemyInfoTest, BossPicturesWrapAroundTheirCounts) {
    EnemyInfo info;
    info.bossSpriteCount = 4;
    info.ultiSpriteCount = 10;
    CountingRandom rng;
    // Stage 9 asks for picture 9, and 9 % 4 = 1.
    EXPECT_EQ(info.SpawnMonster(Mode::STORY, 9, 5, 1, rng).index, 1);
    // Stage 8, wave 0 is row 24, and 24 % 10 = 4.
    EXPECT_EQ(info.SpawnMonster(Mode::ULTIMATE, 8, 0, 1, rng).index, 4);
    // A scene without boss pictures still gets a valid index.
    info.bossSpriteCount = 0;
    info.ultiSpriteCount = 0;
    EXPECT_EQ(info.SpawnMonster(Mode::STORY, 3, 5, 1, rng).index, 0);
    EXPECT_EQ(info.SpawnMonster(Mode::ULTIMATE, 2, 1, 1, rng).index, 0);
}

TEST(EnemyInfoTest, SpawnOverwritesTheWholeRecord) {
    EnemyInfo info;
    CountingRandom rng;
    rng.inner.PushInt(1);  // chest
    info.SpawnMonster(Mode::STORY, 7, 1, 2, rng);
    ASSERT_EQ(info.curStats.chest_num, 4);
    // 50 is neither the gem roll (0) nor the chest roll (1), so the 0 after it is read as the
    // strength type.
    rng.inner.PushInt(50);
    rng.inner.PushInt(0);
    info.SpawnMonster(Mode::STORY, 7, 1, 3, rng);
    // The same EnemyInfo is reused, so a chest number left from the first spawn would still show
    // here.
    EXPECT_EQ(info.curStats.chest_num, 0);
    EXPECT_EQ(info.curStats.gems, 0);
    EXPECT_GT(info.curStats.attack_delay, 0);
}

// Stage and wave are held at the nearest valid value, and the spawn still yields a usable monster.
// Story stage -2, wave 9 becomes stage 0, wave 5, boss 1; Boss Lair stage 3, wave 7 becomes wave
// 2, row 3 * 3 + 2 = 11, boss 12.
TEST(EnemyInfoTest, PositionOutsideTheTablesIsClampedAndLogged) {
    struct Case {
        Mode mode;
        int stage, wave;
        int32_t boss;
    } cases[] = {
        {Mode::STORY, 14, 5, 10},
        {Mode::STORY, -2, 9, 1},
        {Mode::ULTIMATE, 9, 0, 25},
        {Mode::ULTIMATE, 3, 7, 12},
        {Mode::ULTIMATE, -1, 0, 1},
    };
    for (const Case& c : cases) {
        EnemyInfo info;
        MemoryLog log;
        CountingRandom rng;
        info.SpawnMonster(c.mode, c.stage, c.wave, 1, rng, &log);
        EXPECT_EQ(info.curStats.boss_num, c.boss) << c.stage << " " << c.wave;
        EXPECT_TRUE(log.Contains("Monster position out of range"));
        EXPECT_GT(info.curStats.health, 0);
    }
    EnemyInfo info;
    MemoryLog log;
    CountingRandom rng;
    // Endless needs the lower bound too: its growth formula has no table to run out of, but a
    // negative stage is still out of range.
    info.SpawnMonster(Mode::ENDLESS, -5, 8, 1, rng, &log);
    EXPECT_TRUE(log.Contains("Monster position out of range"));
    EXPECT_GT(info.curStats.health, 0);
}

TEST(EnemyInfoTest, DeepEndlessStrengthExperienceStaysPositive) {
    // Stage index 1000, third enemy: a strength monster whose experience passes 2^31.
    EnemyInfo info;
    CountingRandom rng;
    info.SpawnMonster(Mode::ENDLESS, 1000, 0, 3, rng);
    ASSERT_EQ(info.lastMType, EnemyInfo::TYPE_STRENGTH);
    const float b = float(15 * 1000 + 14) / 15.0f;
    // Repeats the calculation in single precision, rounding up after each step, because another
    // precision or a single final rounding can change the last digits. The base is about 1.58
    // billion and still fits 32 bits; the strength factor of 1.5 lifts it to about 2.38 billion,
    // past 2147483647.
    const int64_t baseXp = CeilToInt64(std::pow(b, 2.5f) * 50.0f);
    EXPECT_EQ(info.curStats.xp, CeilToInt64(float(baseXp) * 1.5f));
    EXPECT_GT(info.curStats.xp, int64_t(std::numeric_limits<int32_t>::max()));
}

// Story uses the stage itself, Endless repeats the first ten (23 gives 3), and Boss Lair has a
// range after those, so its stage 8 gives 18.
TEST(EnemyInfoTest, BackgroundsFollowTheStage) {
    EXPECT_EQ(EnemyInfo::BackSpriteIndex(Mode::STORY, 3), 3);
    EXPECT_EQ(EnemyInfo::BackSpriteIndex(Mode::ENDLESS, 23), 3);
    EXPECT_EQ(EnemyInfo::BackSpriteIndex(Mode::ULTIMATE, 8), 18);
}

// A kept kind brings back the monster an earlier spawn drew at that position, drawing
// nothing; where the position draws nothing, or cannot have that kind, the kind is ignored.
TEST(EnemyInfoTest, KeptKindSpawnsTheSameMonsterWithoutDrawing) {
    using GM = GameState::GameMode;
    const struct {
        const char* name;
        int kind;
        int enemyNum;
        int wantKind;
        int32_t chest;
    } cases[] = {
        {"chest", EnemyInfo::KIND_CHEST, 3, EnemyInfo::KIND_CHEST, 1},
        {"gem monster", EnemyInfo::KIND_GEM, 3, EnemyInfo::KIND_GEM, 0},
        {"agility type", EnemyInfo::TYPE_AGILITY, 3, EnemyInfo::TYPE_AGILITY, 0},
        {"magic type, first of its wave", EnemyInfo::TYPE_MAGIC, 1, EnemyInfo::TYPE_MAGIC, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyInfo drawnInfo;
        ScriptedRandom random;
        // The last argument is the kept kind; the null before it stands in the place of the log.
        const EnemyInfo::Sprite kept = drawnInfo.SpawnMonster(GM::STORY, 0, 1, c.enemyNum, random, nullptr, c.kind);
        EXPECT_EQ(random.PendingInts(), 0u);
        EXPECT_EQ(drawnInfo.kind, c.wantKind);
        EXPECT_EQ(drawnInfo.curStats.chest_num, c.chest);
        // The same monster as a spawn that drew that kind.
        EnemyInfo fresh;
        ScriptedRandom scripted;
        // The special roll exists from the second enemy on: 0 makes a gem monster, 1 a chest, and
        // 50 an ordinary one.
        if (c.enemyNum >= 2) scripted.PushInt(c.kind == EnemyInfo::KIND_GEM ? 0 : c.kind == EnemyInfo::KIND_CHEST ? 1 : 50);
        // The three types are numbered below the special kinds, so this adds a type draw for
        // ordinary monsters alone. A special monster has no type to draw.
        if (c.kind <= EnemyInfo::TYPE_MAGIC) scripted.PushInt(c.kind);
        const EnemyInfo::Sprite sprite = fresh.SpawnMonster(GM::STORY, 0, 1, c.enemyNum, scripted);
        // An empty script shows that the drawn spawn used just the values pushed for it, so the
        // comparison below is with the intended kind.
        EXPECT_EQ(scripted.PendingInts(), 0u);
        EXPECT_EQ(fresh.kind, c.wantKind);
        EXPECT_EQ(kept.list, sprite.list);
        EXPECT_EQ(kept.index, sprite.index);
        EXPECT_EQ(drawnInfo.curStats.health, fresh.curStats.health);
        EXPECT_EQ(drawnInfo.curStats.coins, fresh.curStats.coins);
    }
    // A special kind where no special monster can stand (the first of a wave) is drawn anew,
    // and a boss draws nothing whatever is kept.
    EnemyInfo info;
    ScriptedRandom random;
    random.PushInt(2);
    // The chest kind is refused for enemy 1, so the pushed 2 is used as a type draw and gives
    // magic.
    info.SpawnMonster(GM::STORY, 0, 1, 1, random, nullptr, EnemyInfo::KIND_CHEST);
    EXPECT_EQ(info.kind, EnemyInfo::TYPE_MAGIC);
    EXPECT_EQ(info.curStats.chest_num, 0);
    info.SpawnMonster(GM::STORY, 0, 5, 1, random, nullptr, EnemyInfo::KIND_CHEST);
    // The boss also clears the kind left by the spawn before it, so a magic type cannot be kept by
    // mistake for a boss.
    EXPECT_EQ(info.kind, EnemyInfo::NO_KIND);
    EXPECT_EQ(info.curStats.boss_num, 1);
}

}  // namespace
}  // namespace bm
