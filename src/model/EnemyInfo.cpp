/*
 * Turns a mode and a position in the fight into a finished monster. The constant rows are expanded
 * once into shared Stats tables; SpawnMonster copies a row into curStats and then scales that copy
 * in place, so the tables stay as built. Positions are clamped before they index anything, and
 * Boss Lair bosses, stage bosses and special monsters return early, ahead of the code for ordinary
 * types. Two members carry state between calls: lastMType makes a repeated type less likely, and
 * kind holds what was drawn so that a later call can pass it back as keepKind.
 */
#include "model/EnemyInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/Numbers.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace bm {
namespace {

// A stat times a factor: single precision, rounded up.
int64_t MulCeil(int64_t value, float factor) { return CeilToInt64(static_cast<float>(value) * factor); }

// Unscaled values: SpawnMonster multiplies them afterwards, so the first boss's 400 health here
// becomes 2400 in the fight.
struct WaveRow {
    int64_t health;
    int64_t attack;
};

// Health / attack of the five monster waves and the boss of each Campaign stage.
constexpr WaveRow WAVE_ROWS[EnemyInfo::MAIN_STAGES][EnemyInfo::WAVES_PER_STAGE] = {
    {{150, 12}, {200, 14}, {250, 15}, {300, 17}, {350, 18}, {400, 20}},
    {{800, 28}, {1200, 34}, {1600, 40}, {2000, 44}, {2400, 48}, {2800, 52}},
    {{2250, 47}, {3600, 60}, {4950, 70}, {6300, 79}, {7650, 87}, {9000, 94}},
    {{4800, 69}, {8000, 89}, {11200, 105}, {14400, 120}, {17600, 132}, {20800, 144}},
    {{8750, 93}, {15000, 122}, {21250, 145}, {27500, 165}, {33750, 183}, {40000, 200}},
    {{36720, 191}, {47520, 217}, {58320, 241}, {69120, 262}, {79920, 282}, {90720, 301}},
    {{65170, 255}, {82320, 286}, {99470, 315}, {116620, 341}, {133770, 365}, {150920, 388}},
    {{107520, 327}, {133120, 364}, {158720, 398}, {184320, 429}, {209920, 458}, {235520, 485}},
    {{167670, 409}, {204120, 451}, {240570, 490}, {277020, 526}, {313470, 559}, {349920, 591}},
    {{250000, 500}, {300000, 547}, {350000, 591}, {400000, 632}, {450000, 670}, {500000, 707}},
};
// Gems of a wave monster and of the boss, and the boss's mana, per stage.
constexpr int64_t WAVE_GEMS[EnemyInfo::MAIN_STAGES] = {1, 2, 2, 3, 3, 4, 4, 5, 5, 7};
constexpr int64_t BOSS_GEMS[EnemyInfo::MAIN_STAGES] = {2, 3, 4, 6, 8, 12, 14, 16, 20, 25};
constexpr int32_t BOSS_MANA[EnemyInfo::MAIN_STAGES] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Crit values are in percent. Experience and coins are missing because the Stats constructor
// derives them from health.
struct UltiRow {
    int64_t health;
    int64_t attack;
    float crit_chance;
    float crit_damage;
    int64_t gems;
    int32_t mana;
};

// Ladder order matters: the row number gives both boss_num (row + 1) and the attack delays, which
// shrink from row to row.
constexpr UltiRow ULTI_ROWS[EnemyInfo::NUM_ULTI_STATS] = {
    {1996500, 900, 5, 50, 4, 45},        {2662000, 1000, 6, 60, 5, 48},
    {3327500, 1150, 7, 70, 6, 51},       {4787000, 1400, 8, 80, 7, 54},
    {5651000, 1500, 9, 90, 8, 57},       {6515000, 1600, 10, 100, 10, 60},
    {9020500, 1900, 11, 110, 12, 63},    {10119000, 2000, 12, 120, 14, 66},
    {11217500, 2100, 13, 130, 16, 69},   {15051000, 2450, 14, 140, 18, 72},
    {16423000, 2550, 15, 150, 20, 75},   {17795000, 2650, 16, 160, 22, 78},
    {22058500, 3000, 17, 170, 24, 81},   {23746000, 3100, 18, 180, 26, 84},
    {25433500, 3200, 19, 190, 28, 87},   {32889000, 3600, 20, 200, 30, 90},
    {34937000, 3700, 21, 210, 32, 93},   {36985000, 3850, 22, 220, 34, 96},
    {46794500, 4300, 23, 230, 36, 99},   {49251000, 4400, 24, 240, 38, 102},
    {51707500, 4550, 25, 250, 40, 105},  {64273000, 5050, 26, 260, 45, 108},
    {67189000, 5200, 27, 270, 50, 111},  {70105000, 5300, 28, 280, 55, 114},
    {115883500, 7000, 35, 350, 75, 150},
};

// Called before the position is clamped, so the message shows the numbers that came in. Does
// nothing without a log.
void LogClamp(Log* log, const char* what, int stageNum, int waveNum) {
    if (!log) return;
    log->Write(std::string("Monster position out of range (") + what + " stage " + std::to_string(stageNum) +
               ", wave " + std::to_string(waveNum) + "); using the nearest one");
}

}  // namespace

EnemyInfo::Stats::Stats(int64_t health_, int64_t attack_, int64_t gems_) : Stats(health_, attack_, 5, 50, gems_, 0) {}

EnemyInfo::Stats::Stats(int64_t health_, int64_t attack_, int64_t gems_, int32_t mana_)
    : Stats(health_, attack_, 5, 50, gems_, mana_) {}

// The shorter constructors delegate here, so the derived rewards have one formula. Delays, spell
// damage, boss_num and chest_num keep their zero defaults until SpawnMonster sets them.
EnemyInfo::Stats::Stats(int64_t health_, int64_t attack_, float crit_chance_, float crit_damage_, int64_t gems_,
                        int32_t mana_)
    : health(health_), attack(attack_), crit_chance(crit_chance_), crit_damage(crit_damage_), gems(gems_),
      mana(mana_) {
    // Both rewards come from the table health, before SpawnMonster scales it; they get their own
    // factors there. For 150 health this gives 15 xp and 2 * 33.4 / 3 = 22 coins.
    xp = health / 10;
    coins = TruncToInt64(2.0f * std::pow(static_cast<float>(health), 0.7f) / 3.0f);
}

// Built on the first call and shared from then on; C++ guarantees that a local static is
// initialised once even with several threads.
const std::array<EnemyInfo::Stats, EnemyInfo::NUM_WAVE_STATS>& EnemyInfo::waveStats() {
    static const std::array<Stats, NUM_WAVE_STATS> table = [] {
        std::array<Stats, NUM_WAVE_STATS> t;
        for (int stage = 0; stage < MAIN_STAGES; ++stage) {
            for (int wave = 0; wave < WAVES_PER_STAGE; ++wave) {
                const WaveRow& r = WAVE_ROWS[stage][wave];
                // Waves 0 to 4 take the stage's monster gems, wave 5 its boss gems and mana. Stage
                // 2, wave 5 lands in row 17 with 9000 health, 4 gems and 7 mana.
                t[static_cast<size_t>(stage * WAVES_PER_STAGE + wave)] =
                    wave < MWAVES_PER_STAGE ? Stats(r.health, r.attack, WAVE_GEMS[stage])
                                            : Stats(r.health, r.attack, BOSS_GEMS[stage], BOSS_MANA[stage]);
            }
        }
        return t;
    }();
    return table;
}

const std::array<EnemyInfo::Stats, EnemyInfo::NUM_ULTI_STATS>& EnemyInfo::ultiStats() {
    static const std::array<Stats, NUM_ULTI_STATS> table = [] {
        std::array<Stats, NUM_ULTI_STATS> t;
        for (int i = 0; i < NUM_ULTI_STATS; ++i) {
            const UltiRow& r = ULTI_ROWS[i];
            t[static_cast<size_t>(i)] = Stats(r.health, r.attack, r.crit_chance, r.crit_damage, r.gems, r.mana);
        }
        return t;
    }();
    return table;
}

// The double modulo keeps a negative stage in range: -1 gives 9, where a plain % would give -1.
// Boss Lair stage 3 gives 13.
int EnemyInfo::BackSpriteIndex(GameState::GameMode mode, int stageNum) {
    const int idx = ((stageNum % MAIN_STAGES) + MAIN_STAGES) % MAIN_STAGES;
    return mode == GameState::GameMode::ULTIMATE ? MAIN_STAGES + idx : idx;
}

EnemyInfo::Sprite EnemyInfo::SpawnMonster(GameState::GameMode mode, int stageNum, int waveNum, int enemyNum,
                                          Random& random, Log* log, int keepKind) {
    // Reset first, so that the boss and Endless paths, which never set it, do not keep the kind of
    // an earlier monster.
    kind = NO_KIND;
    // Boss Lair: a boss of the ladder, three per stage.
    if (mode == GameState::GameMode::ULTIMATE) {
        // In 64 bits: a damaged stage must not wrap round into the table.
        const int64_t index = int64_t(stageNum) * ULTI_PER_STAGE + waveNum;
        // NUM_ULTI_STATS serves as the "outside the table" mark that the next test looks for.
        int i = index >= 0 && index < NUM_ULTI_STATS ? static_cast<int>(index) : NUM_ULTI_STATS;
        // The wave is checked by itself because a bad one can still give a valid row: stage 1,
        // wave 4 would be row 7, which belongs to stage 2.
        if (stageNum < 0 || waveNum < 0 || waveNum >= ULTI_PER_STAGE || i >= NUM_ULTI_STATS) {
            LogClamp(log, "Boss Lair", stageNum, waveNum);
            i = std::clamp(stageNum, 0, ULTI_STAGES - 1) * ULTI_PER_STAGE + std::clamp(waveNum, 0, ULTI_PER_STAGE - 1);
            // Nine stages of three make 27 places for 25 bosses. Stage 8, wave 2 clamps to 26 and
            // must come down to 24, the last row.
            i = std::min(i, NUM_ULTI_STATS - 1);
        }
        curStats = ultiStats()[static_cast<size_t>(i)];
        // Falls from 0.97 for the first boss to 0.25 for the last, so the normal attack delay goes
        // from 2.91 to 0.75 seconds.
        const float s = 0.97f - 0.03f * static_cast<float>(i);
        // Saved before attack is overwritten: spell damage is 2.5 times the table attack, not the
        // raised one. The first boss has 900, giving 1440 per attack and 2250 per spell.
        const float a = static_cast<float>(curStats.attack);
        curStats.health = SatMul(curStats.health, 15);
        curStats.attack = CeilToInt64(a * 1.6f);
        curStats.attack_delay = 3.0f * s;
        curStats.xp = SatMul(curStats.xp, 300);
        curStats.coins = SatMul(curStats.coins, 10);
        curStats.mana *= 2;
        curStats.mattack = CeilToInt64(a * 2.5f);
        curStats.mattack_delay = 2.5f * s;
        curStats.boss_num = i + 1;
        // At least 1, since a modulo by an empty picture count would divide by zero.
        const int count = std::max(ultiSpriteCount, 1);
        return {SpriteList::ULTI, i % count};
    }

    const bool endless = mode == GameState::GameMode::ENDLESS;
    if (endless) {
        // The stage has no upper limit here, as Endless does not end; waves run from 0 to 4
        // because it has no stage boss.
        if (stageNum < 0 || waveNum < 0 || waveNum >= MWAVES_PER_STAGE) {
            LogClamp(log, "Endless", stageNum, waveNum);
            stageNum = std::max(stageNum, 0);
            waveNum = std::clamp(waveNum, 0, MWAVES_PER_STAGE - 1);
        }
        // Endless monsters all start from the first row (150 health, 12 attack); their growth is
        // computed further down.
        curStats = waveStats()[0];
    } else {
        if (stageNum < 0 || stageNum >= MAIN_STAGES || waveNum < 0 || waveNum >= WAVES_PER_STAGE) {
            LogClamp(log, "Campaign", stageNum, waveNum);
            stageNum = std::clamp(stageNum, 0, MAIN_STAGES - 1);
            waveNum = std::clamp(waveNum, 0, WAVES_PER_STAGE - 1);
        }
        curStats = waveStats()[static_cast<size_t>(stageNum * WAVES_PER_STAGE + waveNum)];
    }
    // Monsters get faster with the stage, down to half the delay from the tenth stage on.
    const float s = stageNum < 9 ? 1.0f - 0.05f * static_cast<float>(stageNum) : 0.5f;
    // Endless stages past the tenth reuse pictures: stage 12 shows those of stage 2. In the
    // Campaign this equals stageNum.
    const int stageIdx = stageNum % MAIN_STAGES;

    // Stage boss.
    if (!endless && waveNum == MWAVES_PER_STAGE) {
        // Taken before attack is doubled, as spells scale from the table value. The first stage's
        // boss has 20, so it hits for 40 and casts for 50; gems and mana stay as in its row.
        const float a = static_cast<float>(curStats.attack);
        curStats.health = SatMul(curStats.health, 6);
        curStats.attack = SatMul(curStats.attack, 2);
        curStats.attack_delay = 3.0f * s;
        curStats.xp = SatMul(curStats.xp, 3);
        curStats.coins = SatMul(curStats.coins, 3);
        curStats.mattack = CeilToInt64(a * 2.5f);
        curStats.mattack_delay = 2.5f * s;
        curStats.boss_num = stageNum + 1;
        const int count = std::max(bossSpriteCount, 1);
        return {SpriteList::BOSS, stageNum % count};
    }

    // Special monsters: never the first enemy of a wave, and only in the Campaign.
    if (!endless && enemyNum >= 2) {
        // Relies on the three types and the two special kinds being numbered without gaps from 0
        // to 4.
        const bool keep = keepKind >= TYPE_STRENGTH && keepKind <= KIND_CHEST;
        // A kept ordinary type maps to 2, which passes both special cases without a draw.
        // Otherwise 0 and 1 out of 100 values give a gem or a chest monster.
        const int r = !keep ? random.Range(0, 100) : keepKind == KIND_GEM ? 0 : keepKind == KIND_CHEST ? 1 : 2;
        if (r == 0) {  // gem monster: harmless, worth only its gems
            kind = KIND_GEM;
            // Health and gems stay as in the wave's row. Returning from here also leaves lastMType
            // alone, so a special monster does not affect the next type draw.
            curStats.attack = 0;
            curStats.attack_delay = 0;
            curStats.xp = 0;
            curStats.coins = 0;
            return {SpriteList::SPECIAL, 0};
        }
        if (r == 1) {  // chest monster
            kind = KIND_CHEST;
            curStats.chest_num = chestLevels[static_cast<size_t>(stageIdx)];
            curStats.health /= 2;
            curStats.attack = 0;
            curStats.attack_delay = 0;
            curStats.xp = 0;
            curStats.coins = SatMul(curStats.coins, 5);
            // Picture 0 is the gem monster; chest levels 1 to 4 use pictures 1, 3, 5 and 7.
            return {SpriteList::SPECIAL, 2 * curStats.chest_num - 1};
        }
    }

    int t = 0;
    if (!endless) {
        // A special kind can still arrive here when enemyNum is below 2; it fails this test and a
        // type is drawn instead.
        if (keepKind >= TYPE_STRENGTH && keepKind <= TYPE_MAGIC) {
            t = keepKind;
        } else {
            // One re-draw makes the same type twice in a row less likely.
            t = random.Range(0, 3);
            // The second draw may repeat the type again, so with even draws the chance is 1 in 9
            // instead of 1 in 3. The initial -1 matches no type.
            if (t == lastMType) t = random.Range(0, 3);
        }
        kind = t;
    } else {
        // Enemies 1, 2 and 3 of a wave are agility, magic and strength in turn, without touching
        // the random generator.
        t = ((enemyNum % 3) + 3) % 3;
        // Grows by 1 per stage and 0.2 per wave, starting at 1 for the first enemy. At stage 1,
        // wave 0, enemy 1 it is 2: health 150 * 8 = 1200, attack 12 * 4 = 48, coins 400, before
        // the type factors. The sum is in 64 bits so that a huge stage cannot overflow it.
        const float b = static_cast<float>(15 * int64_t(stageNum) + 3 * int64_t(waveNum) + t + 14) / 15.0f;
        const float b2 = b * b;
        curStats.health = CeilToInt64(std::pow(b, 3.0f) * static_cast<float>(curStats.health));
        curStats.attack = CeilToInt64(b2 * static_cast<float>(curStats.attack));
        curStats.xp = CeilToInt64(std::pow(b, 2.5f) * 50.0f);
        curStats.coins = CeilToInt64(b2 * 100.0f);
    }
    lastMType = t;
    // Ordinary monsters pay no gems; the row's amount reaches the player through gem and chest
    // monsters, which have returned by now.
    curStats.gems = 0;

    SpriteList list = SpriteList::STR;
    // Type factors come last, on top of the Campaign row or the Endless growth. Attack over delay
    // comes to 0.5 for strength and 1 for the other two, which strength offsets with the largest
    // health factor.
    switch (t) {
        case TYPE_STRENGTH:
            curStats.health = SatMul(curStats.health, 2);
            curStats.attack = MulCeil(curStats.attack, 1.5f);
            curStats.attack_delay = 3.0f * s;
            // Kept in 64 bits: deep Endless stages give experience beyond the 32-bit range.
            curStats.xp = MulCeil(curStats.xp, 1.5f);
            list = SpriteList::STR;
            break;
        case TYPE_AGILITY:
            curStats.health = MulCeil(curStats.health, 1.5f);
            curStats.attack = MulCeil(curStats.attack, 1.5f);
            curStats.attack_delay = 1.5f * s;
            // Rounded up to whole percents: the usual 5 and 50 become 8 and 75.
            curStats.crit_chance = std::ceil(curStats.crit_chance * 1.5f);
            curStats.crit_damage = std::ceil(curStats.crit_damage * 1.5f);
            curStats.xp = MulCeil(curStats.xp, 1.2f);
            curStats.coins = MulCeil(curStats.coins, 1.5f);
            list = SpriteList::AGIL;
            break;
        default:
            curStats.health = MulCeil(curStats.health, 1.2f);
            curStats.attack = MulCeil(curStats.attack, 2.5f);
            curStats.attack_delay = 2.5f * s;
            curStats.xp = MulCeil(curStats.xp, 1.3f);
            curStats.coins = MulCeil(curStats.coins, 1.3f);
            list = SpriteList::MAG;
            break;
    }
    // Five pictures per stage, giving 0 to 49; waveNum is at most 4 here since stage bosses have
    // returned.
    return {list, stageIdx * MWAVES_PER_STAGE + waveNum};
}

}  // namespace bm
