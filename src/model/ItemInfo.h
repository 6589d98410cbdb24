// One piece of equipment (or a stone shown in the preparation screen): slot type and quality,
// the item levels of its attributes, which attributes it carries, the values that follow from
// them, its prices and its packed text "base:level0:type:quality:attribs:level1:level2:level3".
//
// The values depend on the character being played at the moment of calculation (its level and
// class), so every operation that computes values takes the player state; operations that draw
// random levels or attributes also take the random source.
//
// Items are shared by reference (std::shared_ptr<ItemInfo>); moving an item between slots
// moves the reference.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace bm {

class GameState;
class Log;
class Random;

class ItemInfo {
public:
    // The equipment slot; the slot index in GameState::equip is the value minus 1.
    enum class Type : int32_t {
        NONE = 0,
        HELMET = 1,
        CHEST = 2,
        GLOVES = 3,
        WEAPON = 4,
        BELT = 5,
        LEGS = 6,
        BOOTS = 7,
        SHIELD = 8,
        STONE = 9,
    };
    static constexpr int32_t NUM_TYPES = 10;

    enum class Attrib : int32_t {
        NONE = 0,
        HEALTH = 1,
        ATTACK = 2,
        REGEN = 3,
        CRIT_CHANCE = 4,
        CRIT_DAMAGE = 5,
    };

    // A stone is an item of type STONE whose quality holds the stone kind.
    enum class Stone : int32_t {
        NONE = 0,
        XP = 1,
        COIN = 2,
        DAMAGE = 3,
        TRAIN = 4,
    };

    static constexpr int NUM_EQUIP = 8;
    // Quality 4 is legendary (an artifact).
    static constexpr int32_t QUALITY_LEGENDARY = 4;

    // Which attributes a type can carry, one hexadecimal digit per attribute, HEALTH in the
    // most significant digit, CRIT_DAMAGE in the lowest: 2 = primary, 1 = possible extra.
    static constexpr std::array<int32_t, NUM_TYPES> ATTRIB_MAP = {
        0, 131345, 131345, 69665, 8465, 65810, 131345, 66065, 131345, 0};
    // The shield row for Mage and Rogue, whose off-hand items (orb, parry dagger) give attack.
    static constexpr int32_t ATTRIB_MAP_ATTACK_SHIELD = 8465;

    // Per type: (base value, increase per item level) for HEALTH, ATTACK, REGEN, CRIT_CHANCE,
    // CRIT_DAMAGE. Weapons and shields use the class tables below.
    static constexpr float ITEM_STAT_PAIRS[NUM_TYPES][10] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                           // NONE
        {35, 9, 0, 0, 3, 0.45f, 0.3f, 0.02f, 2, 0.22f},           // HELMET
        {60, 14.5f, 0, 0, 4, 0.6f, 0.3f, 0.02f, 2.5f, 0.16f},     // CHEST
        {25, 6, 9, 3, 0, 0, 0.7f, 0.06f, 4, 0.35f},               // GLOVES
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                           // WEAPON
        {30, 7, 0, 0, 1.5f, 0.25f, 0.3f, 0.02f, 2, 0.18f},        // BELT
        {50, 12, 0, 0, 3, 0.5f, 0.3f, 0.02f, 2.5f, 0.14f},        // LEGS
        {25, 6.5f, 0, 0, 2.5f, 0.4f, 0.3f, 0.02f, 2.5f, 0.16f},   // BOOTS
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                           // SHIELD
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                           // STONE
    };

    // Per class: the fraction by which non-weapon, non-shield item values are raised.
    static constexpr float ITEM_STAT_CLASS_BONUS[5][5] = {
        {0, 0, 0, 0, 0},                // NONE
        {0.15f, 0.2f, 0.15f, 0, 0.1f},  // WARRIOR
        {0, 0.5f, 0, 0.1f, 0.15f},      // MAGE
        {0, 0, 0, 0.25f, 0.25f},        // ROGUE
        {0.25f, 0.25f, 0, 0, 0},        // CLERIC
    };

    // Per class: weapon (base, per level) pairs, same columns as ITEM_STAT_PAIRS.
    static constexpr float WEAPON_STAT_PAIRS[5][10] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 13, 5, 1.5f, 0.2f, 1.5f, 0.1f, 7, 0.8f},
        {0, 0, 19, 6.5f, 1, 0.15f, 1.5f, 0.1f, 10, 1.1f},
        {0, 0, 16, 6, 1, 0.15f, 1.8f, 0.15f, 10, 1.1f},
        {0, 0, 13, 5, 1.5f, 0.2f, 1.5f, 0.1f, 7, 0.8f},
    };

    // Per class: shield (base, per level) pairs, same columns as ITEM_STAT_PAIRS.
    static constexpr float SHIELD_STAT_PAIRS[5][10] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {55, 13, 0, 0, 3.5f, 0.55f, 0.3f, 0.03f, 2, 0.15f},
        {0, 0, 7, 2.5f, 2, 0.3f, 2, 0.06f, 9, 0.9f},
        {0, 0, 8, 3, 1, 0.2f, 1.5f, 0.08f, 15, 1.4f},
        {55, 13, 0, 0, 3.5f, 0.55f, 0.3f, 0.03f, 2, 0.15f},
    };

    // Gem prices of artifacts (and of one stone) in hundreds, by type.
    static constexpr std::array<int32_t, NUM_TYPES> ARTIFACT_PRICES = {0,  25, 30, 35, 55,
                                                                       20, 30, 25, 40, 3};

    // --- Fields ---
    Type type = Type::NONE;
    int32_t quality = 0;   // 0..4; for stones the stone kind 1..4
    int64_t health = 0;
    int64_t attack = 0;
    float regen = 0;
    float crit_chance = 0;
    float crit_damage = 0;
    int32_t base_level = 0;  // the character level the item was made for
    int32_t min_level = 0;   // range from which attribute item levels are drawn
    int32_t max_level = 0;
    // Item level per attribute position; [0] (the primary attribute) is the level shown.
    std::array<int32_t, 4> attrib_levels{};
    std::string packed;  // the packed text, refreshed at the end of every CalcStats

    // Makes a new random item for the current character: chooses the extra attributes by
    // quality and draws the attribute levels. level_cap > 0 caps every attribute level.
    // A type outside NONE..STONE is treated as NONE (no attributes).
    ItemInfo(const GameState& gs, Random& random, int32_t base_level, Type type, int32_t quality,
             int32_t level_cap);

    // Rebuilds an item from its packed text. Unparsable or missing pieces read as 0; a type
    // outside NONE..STONE is treated as NONE. Loaders use FromPacked, which rejects such items.
    ItemInfo(const GameState& gs, Random& random, std::string_view old_packed);

    // Rebuilds an item from saved text; a text whose type is outside NONE..STONE gives null
    // and one log line.
    static std::shared_ptr<ItemInfo> FromPacked(const GameState& gs, Random& random, Log& log,
                                                std::string_view old_packed);

    // The packed text of the item.
    std::string Pack() const;

    // True for a legendary item (quality 4) and for a stone.
    bool isArtifact() const;

    // The attribute order of this type for the class current when it was computed: the
    // primary attribute first, then the possible extras in ascending order.
    const std::array<Attrib, 4>& GetAttOrder() const { return att_order; }

    // The attributes the item carries, one per 4-bit group (primary in bits 0-3).
    int32_t GetAttribs() const { return attribs; }

    // Computes the attribute order of this type for the current class.
    void CalcAttOrder(const GameState& gs);

    // Chooses the extra attributes by quality (selection sampling keeps their order).
    void SelectRandomAttribs(Random& random);

    // Fixes the attribute levels (artifacts follow the character level; empty levels are
    // drawn), recomputes the values and refreshes `packed`.
    void CalcStats(const GameState& gs, Random& random);

    // The value of `att` at item level `lvl` for this item's type and the current class.
    float CalcAttribValue(const GameState& gs, Attrib att, int32_t lvl) const;

    // Moves a shop offer to the current character level (new random levels) if it differs.
    void UpdateBaseLevel(const GameState& gs, Random& random);

    // Price in coins, or in gems for artifacts and stones.
    int64_t GetBuyPrice() const;
    // Coins paid when the item is sold.
    int64_t GetSellPrice() const;
    // The coin value of an item of this type and quality at item level `lvl`.
    int64_t GetCoinValue(float lvl) const;

private:
    int32_t level_cap = 0;  // > 0: no attribute level may exceed it; not saved
    std::array<Attrib, 4> att_order{};
    int32_t attribs = 0;
};

}  // namespace bm
