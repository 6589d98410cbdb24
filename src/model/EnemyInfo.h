// Every number that makes a monster: the Campaign wave table with its stage bosses, the
// ladder of 25 Boss Lair bosses, the chest levels of chest monsters, and SpawnMonster, which
// turns a position in the fight and the game mode into the stats of the next monster and the
// picture to show for it.
//
// The tables are fixed. The mutable part (the monster on screen and the type of the last
// ordinary monster) lives in an EnemyInfo instance owned by the Session.
#pragma once

#include <array>
#include <cstdint>

#include "model/GameState.h"

namespace bm {

class Log;
class Random;

class EnemyInfo {
public:
    // The stats of one monster, copied by value.
    struct Stats {
        int64_t health = 0;
        int64_t attack = 0;        // one normal attack, before the damage roll
        float attack_delay = 0;    // seconds between normal attacks; 0 = never attacks
        float crit_chance = 0;     // percent
        float crit_damage = 0;     // extra percent of a critical attack
        int64_t xp = 0;            // before bonuses
        int64_t coins = 0;         // before bonuses
        int64_t gems = 0;
        int32_t mana = 0;          // spells it can cast
        int64_t mattack = 0;       // one spell, before the damage roll
        float mattack_delay = 0;   // seconds between spells; 0 = none
        int32_t boss_num = 0;      // 0 ordinary; Campaign stage 1..10; Boss Lair place 1..25
        int32_t chest_num = 0;     // 0, or the chest level 1..4 of a chest monster

        Stats() = default;
        // Crit chance 5, crit damage 50, no mana.
        Stats(int64_t health, int64_t attack, int64_t gems);
        // Crit chance 5, crit damage 50.
        Stats(int64_t health, int64_t attack, int64_t gems, int32_t mana);
        // xp = health / 10, coins = 2 * health^0.7 / 3 in single precision, truncated.
        Stats(int64_t health, int64_t attack, float crit_chance, float crit_damage, int64_t gems,
              int32_t mana);

        bool operator==(const Stats&) const = default;
    };

    // Which sprite list of the scene a monster picture comes from: specSprites, strSprites,
    // agilSprites, magSprites, bossSprites, ultiSprites.
    enum class SpriteList : int { SPECIAL, STR, AGIL, MAG, BOSS, ULTI };
    struct Sprite {
        SpriteList list = SpriteList::SPECIAL;
        int index = 0;
        bool operator==(const Sprite&) const = default;
    };

    static constexpr int MAIN_STAGES = 10;
    static constexpr int WAVES_PER_STAGE = 6;
    static constexpr int MWAVES_PER_STAGE = 5;
    static constexpr int ULTI_STAGES = 9;
    static constexpr int ULTI_PER_STAGE = 3;
    static constexpr int NUM_SPEC_SPRITES = 9;
    // Pictures per ordinary monster type (five waves of ten stages) and backgrounds.
    static constexpr int NUM_TYPE_SPRITES = MAIN_STAGES * MWAVES_PER_STAGE;
    static constexpr int NUM_BACK_SPRITES = 20;
    static constexpr int NUM_WAVE_STATS = MAIN_STAGES * WAVES_PER_STAGE;
    static constexpr int NUM_ULTI_STATS = 25;

    // Monster types of ordinary monsters, as stored in lastMType.
    static constexpr int TYPE_STRENGTH = 0;
    static constexpr int TYPE_AGILITY = 1;
    static constexpr int TYPE_MAGIC = 2;
    // What a spawn drew at a position that draws (a Campaign monster that is no boss): one of
    // the three types above, or a special monster. Bosses and Endless monsters draw nothing
    // and read TYPE_STRENGTH .. TYPE_MAGIC or NO_KIND as the position gives them.
    static constexpr int KIND_GEM = 3;
    static constexpr int KIND_CHEST = 4;
    static constexpr int NO_KIND = -1;

    // Chest level of a chest monster by stage (stage mod 10).
    static constexpr std::array<int32_t, MAIN_STAGES> chestLevels = {1, 1, 2, 2, 3, 3, 3, 4, 4, 4};

    // Row stageNum * 6 + waveNum; wave 5 is the stage boss.
    static const std::array<Stats, NUM_WAVE_STATS>& waveStats();
    // Row i is boss i + 1 of the Boss Lair ladder.
    static const std::array<Stats, NUM_ULTI_STATS>& ultiStats();

    // Background index: stage mod 10, or 10 + stage mod 10 in the Boss Lair.
    static int BackSpriteIndex(GameState::GameMode mode, int stageNum);

    // Fills curStats for the monster at this position and returns its picture. Draws from
    // `random` only in the Campaign (special monster, then type). A position outside the
    // tables is clamped into them and logged to `log` when one is given. With keepKind (a
    // kind an earlier spawn at this position drew, as saved) nothing is drawn and that
    // monster comes back; a kind the position cannot have is ignored and drawn anew.
    Sprite SpawnMonster(GameState::GameMode mode, int stageNum, int waveNum, int enemyNum, Random& random,
                        Log* log = nullptr, int keepKind = NO_KIND);

    // The monster on screen; every SpawnMonster overwrites it completely.
    Stats curStats;
    // Type of the last ordinary monster, -1 before the first. Carries over between attempts.
    int lastMType = -1;
    // What the last spawn drew (KIND_GEM, KIND_CHEST or a type), NO_KIND where nothing is drawn.
    int kind = NO_KIND;

    // Counts of the scene's boss and Boss Lair pictures, which are used modulo their count.
    int bossSpriteCount = MAIN_STAGES;
    int ultiSpriteCount = NUM_ULTI_STATS;
};

}  // namespace bm
