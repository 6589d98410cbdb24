// The ability catalogue: the three abilities of every class in their three tiers (lesser,
// plain, greater), the rank that unlocks each tier, names, descriptions, and which icon and
// sound belongs to each ability type. Pure tables; nothing here changes after start-up.
//
// An ability is addressed by class and abNum 0..8, where abNum = 3 * tier + slot
// (slot 0..2 = the class's first..third ability, tier 0..2 = lesser, plain, greater).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/GameState.h"

namespace bm {

class AbilityInfo {
public:
    // The effect of an ability; the value also picks its icon and sound (value - 1).
    enum class AbilityType : int {
        NONE = 0,
        SHIELD_SLAM = 1,
        REINFORCE = 2,
        BERSERKER = 3,
        ICE_NOVA = 4,
        FIREBALL = 5,
        MAGE_ARMOR = 6,
        POISON = 7,
        FLURRY = 8,
        EVASION = 9,
        HOLY_SHOCK = 10,
        HEAL = 11,
        DIVINE_SHIELD = 12,
    };

    // One ability tier. val1/val2 mean different things per type (percent of a normal hit,
    // percent less damage taken, extra attacks per second, attacks absorbed, ...).
    struct Stats {
        AbilityType type = AbilityType::NONE;
        int cooldown = 0;  // seconds between uses
        int duration = 0;  // seconds the effect lasts; 0 = immediate
        int val1 = 0;
        int val2 = 0;
    };

    static constexpr int NUM_CLASSES = 4;
    static constexpr int SLOTS = 3;
    static constexpr int TIERS = 3;
    static constexpr int ABILITIES_PER_CLASS = SLOTS * TIERS;
    // Icons and sounds supplied with the scene, one per type from SHIELD_SLAM on.
    static constexpr int NUM_ICONS = 12;

    static constexpr std::array<std::string_view, 13> BASE_NAMES = {
        "None",     "Shield Slam", "Reinforce",  "Berserker", "Ice Nova", "Fireball",     "Mage Armor",
        "Poison",   "Flurry",      "Evasion",    "Holy Shock", "Heal",    "Divine Shield",
    };
    static constexpr std::array<std::string_view, TIERS> NAME_PREFIXES = {"Lesser ", "", "Greater "};
    // Rank needed for each abNum; the same for every class.
    static constexpr std::array<int, ABILITIES_PER_CLASS> UNLOCK_RANKS = {0, 4, 12, 20, 28, 36, 36, 44, 44};

    // Row = class - 1 (Warrior, Mage, Rogue, Cleric), column = abNum.
    static constexpr std::array<std::array<Stats, ABILITIES_PER_CLASS>, NUM_CLASSES> allStats = {{
        {{
            {AbilityType::SHIELD_SLAM, 30, 3, 1200, 0},
            {AbilityType::REINFORCE, 50, 6, 30, 0},
            {AbilityType::BERSERKER, 85, 25, 40, 30},
            {AbilityType::SHIELD_SLAM, 25, 4, 1600, 0},
            {AbilityType::REINFORCE, 40, 8, 40, 0},
            {AbilityType::BERSERKER, 75, 30, 50, 25},
            {AbilityType::SHIELD_SLAM, 20, 6, 2200, 0},
            {AbilityType::REINFORCE, 30, 10, 50, 0},
            {AbilityType::BERSERKER, 60, 35, 60, 20},
        }},
        {{
            {AbilityType::ICE_NOVA, 35, 5, 900, 0},
            {AbilityType::FIREBALL, 30, 0, 1800, 0},
            {AbilityType::MAGE_ARMOR, 90, 30, 25, 10},
            {AbilityType::ICE_NOVA, 30, 6, 1200, 0},
            {AbilityType::FIREBALL, 25, 0, 2500, 0},
            {AbilityType::MAGE_ARMOR, 75, 35, 35, 20},
            {AbilityType::ICE_NOVA, 25, 8, 1800, 0},
            {AbilityType::FIREBALL, 20, 0, 3500, 0},
            {AbilityType::MAGE_ARMOR, 60, 40, 50, 25},
        }},
        {{
            {AbilityType::POISON, 35, 10, 150, 0},
            {AbilityType::FLURRY, 60, 10, 6, 0},
            {AbilityType::EVASION, 60, 6, 50, 0},
            {AbilityType::POISON, 30, 15, 200, 0},
            {AbilityType::FLURRY, 50, 12, 8, 0},
            {AbilityType::EVASION, 50, 9, 60, 0},
            {AbilityType::POISON, 25, 20, 300, 0},
            {AbilityType::FLURRY, 40, 15, 12, 0},
            {AbilityType::EVASION, 40, 15, 75, 0},
        }},
        {{
            {AbilityType::HOLY_SHOCK, 25, 0, 1500, 0},
            {AbilityType::HEAL, 35, 5, 50, 10},
            {AbilityType::DIVINE_SHIELD, 30, 0, 1, 0},
            {AbilityType::HOLY_SHOCK, 20, 0, 2000, 0},
            {AbilityType::HEAL, 30, 7, 50, 12},
            {AbilityType::DIVINE_SHIELD, 25, 0, 2, 0},
            {AbilityType::HOLY_SHOCK, 15, 0, 3000, 0},
            {AbilityType::HEAL, 25, 10, 50, 15},
            {AbilityType::DIVINE_SHIELD, 20, 0, 3, 0},
        }},
    }};

    // The tier of a class. NONE (and any value outside the four classes) reads the Warrior's
    // row; an abNum outside 0..8 is clamped into range.
    static const Stats& GetStats(GameState::PlayerClass pc, int abNum);
    // "Lesser Shield Slam", "Fireball", "Greater Divine Shield".
    static std::string GetName(GameState::PlayerClass pc, int abNum);
    // The effect text, without cooldown or duration ("Absorb 2 incoming attacks").
    static std::string GetDesc(GameState::PlayerClass pc, int abNum);
    static std::string GetDesc(const Stats& stats);

    // Index into the scene's ability icons / sounds for a type (NONE shares the first).
    static int GetSpriteIndex(AbilityType type);
    static int GetSpriteIndex(GameState::PlayerClass pc, int abNum);
    static int GetSoundIndex(AbilityType type);

    // Tier (0 lesser, 1 plain, 2 greater) that a class of this rank has in a slot (0..2), or -1
    // while the slot is still locked. Counts up from the lesser tier and stops at the first tier
    // the rank does not reach.
    static int SlotTier(int rank, int slot);
    // abNum the slot uses at this rank (3 * tier + slot), or -1 while locked.
    static int SlotAbility(int rank, int slot);
    // Number of abNum entries of UNLOCK_RANKS the rank reaches (0..9).
    static int UnlockedCount(int rank);
};

}  // namespace bm
