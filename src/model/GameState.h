// The player state: the record of the class being played and of its current attempt — mode
// and class, position in the attempt, level, experience, money, gear, the class's lasting
// rank, the derived combat stats and the options — with the rules on it (stat calculation,
// damage roll, experience curve, level-up, a new attempt) and the rank lookups.
//
// One instance lives in the Session (`session.state`). Operations that need something outside
// the record take it as a parameter: the lifetime statistics (achievement bonuses, account
// stock) as `GameStatistics&`, the random source as `Random&`. Nothing here reaches a global.
//
// Field list for saving a class slot (everything else is derived or per-process):
//   gameMode, stageNum, waveNum, enemyNum, level, ulti_level, health, xp, coins,
//   coins_aquired, rank, rank_xp, enemy_kills, boss_kills, death_count, equip[8] and inv[24]
//   (packed item texts, empty slot = null), stonesActive[1..4], attempt_over,
//   monster_kind, monster_health, monster_mana.
// Derived by CalcStats (never saved): base_*, max_health, attack, regen, auto_rate,
//   crit_chance, crit_damage, soldOut.
// Options: effectsVolume, confirmBuy, confirmSell, abilityCounters (femaleVoice and xdebug
//   are never changed by the game).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/Numbers.h"
#include "model/ItemInfo.h"

namespace bm {

class GameStatistics;
class Random;

class GameState {
public:
    enum class GameMode : int32_t {
        NONE = 0,      // no attempt under way (main menu, class menu)
        STORY = 1,     // Campaign: 10 stages of waves with a boss each
        ENDLESS = 2,   // Endless: monsters until death
        ULTIMATE = 3,  // Boss Lair: a ladder of ultimate bosses
    };

    // The class value is also its save slot and the index of its lifetime statistics.
    enum class PlayerClass : int32_t {
        NONE = 0,
        WARRIOR = 1,
        MAGE = 2,
        ROGUE = 3,
        CLERIC = 4,
    };

    // Campaign stages a class must have completed to unlock Endless / Boss Lair.
    static constexpr int32_t ENDLESS_UNLOCK = 4;
    static constexpr int32_t ULTIMATE_UNLOCK = 10;
    // Slots of the equipment (one per item type HELMET..SHIELD) and of the inventory.
    static constexpr int NUM_EQUIP = ItemInfo::NUM_EQUIP;
    static constexpr int NUM_INV = 24;
    // Stone kinds are indexed 1..4 (ItemInfo::Stone); element 0 is never used.
    static constexpr int NUM_STONE_SLOTS = 5;

    // --- Mode, class and position ---
    GameMode gameMode = GameMode::NONE;
    PlayerClass playerClass = PlayerClass::NONE;
    int32_t stageNum = 0;   // current stage from 0 (Campaign: 0..9)
    int32_t waveNum = 0;    // current wave within the stage from 0
    int32_t enemyNum = 0;   // current enemy within the wave from 1 (a new attempt sets 1)

    // --- Progress ---
    int32_t level = 0;       // character level; 0 = no attempt loaded
    int32_t ulti_level = 0;  // level at which every Boss Lair attempt of this class starts

    // --- Base stats (level and equipped items, before rank and achievement boosts) ---
    int64_t base_health = 0;
    int64_t base_attack = 0;
    float base_regen = 0;
    float base_auto_rate = 0;
    float base_crit_chance = 0;
    float base_crit_damage = 0;

    // --- Boosted stats ---
    int64_t max_health = 0;
    int64_t health = 0;   // current health, 0..max_health
    int64_t attack = 0;   // damage base of taps, automatic hits and abilities
    float regen = 0;      // health regained per second
    float auto_rate = 0;  // automatic hits per second
    float crit_chance = 0;  // percent, one decimal
    float crit_damage = 0;  // extra damage of a critical hit in percent, whole number

    // --- Money and tallies ---
    int64_t xp = 0;             // experience towards the next level
    int64_t coins = 0;          // coins held in this attempt
    int64_t coins_aquired = 0;  // coins gained from monsters in this attempt
    int32_t rank = 0;           // 0..50, lasts across attempts
    int64_t rank_xp = 0;        // total rank experience, lasts across attempts
    int32_t enemy_kills = 0;
    int32_t boss_kills = 0;
    int32_t death_count = 0;    // deaths of this class over all attempts
    // The attempt has ended (a confirmed death, a surrender, the mode completed) and goes to its
    // score screen; saved, so a restart goes on to the score screen instead of the fight.
    bool attempt_over = false;
    // The monster on screen, saved so a restart brings the same one back: the kind its spawn
    // drew (EnemyInfo::KIND_*, a type, or EnemyInfo::NO_KIND when no monster is saved), its
    // health and its mana. A kill or a new attempt clears it; the next spawn draws anew.
    int32_t monster_kind = -1;
    int64_t monster_health = 0;
    int32_t monster_mana = 0;

    // --- Gear (shared references; null = empty slot) ---
    // The item of type t (HELMET 1 .. SHIELD 8) sits in equip[t - 1].
    std::array<std::shared_ptr<ItemInfo>, NUM_EQUIP> equip{};
    // Per slot type: a legendary item of that type is owned (equipped or in the inventory).
    std::array<bool, NUM_EQUIP> soldOut{};
    // Stones switched on for this attempt, indexed by ItemInfo::Stone 1..4.
    std::array<bool, NUM_STONE_SLOTS> stonesActive{};
    std::array<std::shared_ptr<ItemInfo>, NUM_INV> inv{};

    // --- Ability effects: written while an ability runs, cleared when it ends ---
    int32_t abilReinforce = 0;
    int32_t abilBerserker1 = 0;
    int32_t abilBerserker2 = 0;
    int32_t abilMageArmor1 = 0;
    int32_t abilMageArmor2 = 0;
    bool abilPoison = false;
    bool abilFlurry = false;
    int32_t abilEvasion = 0;
    bool abilHeal = false;
    int32_t abilDivineShield = 0;  // hits the Divine Shield can still absorb

    // --- Options ---
    float effectsVolume = 1;  // 0..1
    bool femaleVoice = false;
    bool confirmBuy = true;
    bool confirmSell = true;
    bool abilityCounters = true;
    std::string xdebug;  // debug text shown by the settings screen when not empty
    // Comfort options, each saved under its own key; the defaults keep the game as it looks.
    struct Comfort {
        bool reduceFlashing = false;  // toasts, labels and hits without blinking
        bool damageNumbers = true;    // damage and heal numbers fly up
        bool largerText = false;      // the fight display and dialogs one text size up
        bool focusPause = true;       // the fight pauses when the window loses the focus
        bool mute = false;            // no sound at all
    } comfort;

    // --- Rules ---

    // Recomputes the base stats, the boosted stats and soldOut, and clamps health.
    // Reads the achievement bonuses of `stats`.
    void CalcStats(const GameStatistics& stats);

    // One damage roll: attack times a random 0.9..1.1, a critical hit when a roll of 0..100 is
    // strictly below crit_chance (then times crit_damage / 100 + 1), rounded up.
    static int64_t CalcDamage(Random& random, int64_t attack, float crit_chance, float crit_damage,
                              bool& crit);

    // Experience needed to leave the current level.
    int64_t NextLevelXp() const;

    // Gains one level if xp suffices (re-levels every item, recomputes stats, heals fully).
    bool LevelUp(const GameStatistics& stats, Random& random);

    // Begins a new attempt of the current class in the current mode: new position, level 1
    // (or ulti_level in Boss Lair), fresh starting gear, legendary items kept.
    void Respawn(const GameStatistics& stats, Random& random);
    // The same with an explicit development start stage (0 = off); Respawn passes the
    // BRAWLMORA_SPAWN_TO_STAGE build setting.
    void Respawn(const GameStatistics& stats, Random& random, int spawnToStage);

    // Hands the stones switched on for the attempt back to the account's stock.
    void RestoreActiveStones(GameStatistics& stats);

    // A legendary item is equipped in the slot of `type` (HELMET..SHIELD; others give false).
    bool isArtifactEquiped(ItemInfo::Type type) const;

    // The short number format of every screen (see bm::FormatNum).
    static std::string FormatNum(float num, bool withSign) { return bm::FormatNum(num, withSign); }

    // "Warrior", "Mage", "Rogue", "Cleric"; any other value "Character".
    static std::string PlayerClassName(PlayerClass pc);
    // Replaces every "%PC%" with the name of playerClass.
    std::string ReplacePCinText(std::string_view text) const;
    // Replaces every "%MODE%" with "boss lair", "endless mode" or "campaign".
    std::string ReplaceModeInText(std::string_view text) const;

    // Development preset: the loader calls it after loading a slot when the BRAWLMORA_DEMO_MODE build
    // setting (BuildConfig.h) is 1. Sets rank, rank experience, Boss Lair level and 10000 gems.
    void SetDemoStats(GameStatistics& stats);

    // --- Rank lookups (tables in core/Ranks.h) ---
    static int32_t RankTitleLevel(int32_t rankParam);
    static std::string RankTitle(PlayerClass pcParam, int32_t rankParam);
    static std::string RankName(PlayerClass pcParam, int32_t rankParam);
    static int64_t NextRank(int32_t rankParam);
    // Whole-percent rank boosts with the factor of playerClass.
    int32_t RankBoostHealth(int32_t rankParam) const;
    int32_t RankBoostAttack(int32_t rankParam) const;
    int32_t RankBoostRegen(int32_t rankParam) const;
    int32_t RankBoostAutoAttack(int32_t rankParam) const;
    int32_t RankBoostXp(int32_t rankParam) const;
    int32_t RankBoostCoins(int32_t rankParam) const;
};

}  // namespace bm
