// The texts of items: the coloured name (label), the description of a known item (its item
// level and exact values), of an unknown shop offer (level range and value ranges), of a
// stone, the special property of a legendary item, and the comparison lines of the popup that
// show how the character's stats would change. Names follow the class being played: the same
// helmet is a "Helmet" for the Warrior and a "Hat" for the Mage.
//
// All operations are static and take the player state for the current class and stats.
#pragma once

#include <array>
#include <string>

#include "model/ItemInfo.h"

namespace bm {

class DeltaTarget;
class GameState;

class ItemDescription {
public:
    // Row = class - 1 (NONE uses row 0), column = item type.
    static constexpr const char* TYPE_NAMES[4][10] = {
        {"Unknown", "Helmet", "Beastplate", "Gloves", "Sword", "Belt", "Leggings", "Boots",
         "Shield", "Stone"},
        {"Unknown", "Hat", "Robe", "Gloves", "Staff", "Belt", "Pants", "Shoes", "Orb", "Stone"},
        {"Unknown", "Helmet", "Vestment", "Gloves", "Dagger", "Belt", "Pants", "Boots",
         "Parry Dagger", "Stone"},
        {"Unknown", "Helmet", "Coat", "Gloves", "Hammer", "Belt", "Pants", "Boots", "Shield",
         "Stone"},
    };

    static constexpr std::array<const char*, 5> QUALITY_COLOR = {"#FFFFFF", "#00FF00", "#0066FF",
                                                                 "#CC00FF", "#FF6600"};

    // Rows: 0 Warrior items and the weapons and shields of Warrior, Rogue and Cleric; 1-3 the
    // other items of Mage, Rogue, Cleric; 4 the Mage's weapon; 5 the Mage's shield.
    static constexpr const char* QUALITY_NAMES[6][5] = {
        {"Rusty", "Bronze", "Steel", "Mithril", "Dragon"},
        {"Tattered", "Cloth", "Magic", "Mystic", "Arcane"},
        {"Tattered", "Leather", "Studded", "Wolfhide", "Dragonscale"},
        {"Tattered", "Blessed", "Enchanted", "Mythical", "Divine"},
        {"Pine", "Oak", "Ebony", "Ironbark", "Unique"},
        {"Glass", "Amber", "Emerald", "Diamond", "Unique"},
    };

    static constexpr std::array<const char*, 5> STONE_NAMES = {
        "Unknown", "Stone of Learning", "Stone of Riches", "Stone of Power", "Stone of Training"};

    static constexpr std::array<const char*, 5> STONE_DESCS = {
        "Unknown", "50% boost to\n  level exp gained", "50% boost to\n  coins gained",
        "50% boost to\n  tap damage", "50% boost to\n  rank exp gained"};

    // Index = attribute - 1.
    static constexpr std::array<const char*, 5> ATTRIB_NAMES = {
        "Health", "Attack", "Regenerate", "Crit Chance", "Crit Damage"};

    // By class: names of legendary weapons and shields.
    static constexpr std::array<const char*, 5> ARTIFACT_SWORD_NAMES = {
        "Unknown", "Excalibur", "Caduceus", "Sting", "Mjolnir"};
    static constexpr std::array<const char*, 5> ARTIFACT_SHIELD_NAMES = {
        "Unknown", "Aegis", "Merlins Orb", "Carnwennan", "Ancile"};

    // By type: the special property of a legendary item (shields use the next table).
    static constexpr std::array<const char*, 9> ARTIFACT_PROPS = {
        "Unknown",
        "20% increase to max health",
        "2% max health regen / second",
        "Tap damage doubled",
        "+0.5 auto-attacks / second",
        "+20% bonus rank experience",
        "+2 seconds ability duration",
        "-3 seconds ability cooldown",
        "SHIELD"};
    // By class: the property of a legendary shield.
    static constexpr std::array<const char*, 5> ARTIFACT_SHIELD_PROPS = {
        "Unknown", "25% chance to block attack", "+25% additional damage",
        "25% chance to hit twice", "25% chance to block attack"};

    // The coloured name: "<color=#00FF00>Bronze Helmet</color>".
    static std::string GetLabel(const GameState& gs, const ItemInfo& item);
    // The name of an item type for the current class.
    static std::string GetTypeString(const GameState& gs, ItemInfo::Type t);
    // Item level and exact values (owned and bought items).
    static std::string GetKnownDesc(const GameState& gs, const ItemInfo& item);
    // Level range and value ranges (shop offers).
    static std::string GetUnknownDesc(const GameState& gs, const ItemInfo& item);
    // The description of a stone.
    static std::string GetStoneDesc(const ItemInfo& item);
    // The item's value of `att` (0 for NONE).
    static float GetAttribValue(const ItemInfo& item, ItemInfo::Attrib att);
    // Appends the range line of one attribute.
    static void AppendAttribRange(const GameState& gs, const ItemInfo& item, std::string& builder,
                                  ItemInfo::Attrib att);
    // Appends the three lines of a legendary item.
    static void AppendArtifactProps(const GameState& gs, const ItemInfo& item,
                                    std::string& builder);
    // Adds one comparison line per attribute either item carries: from the character's
    // current value to the value with `toItem` in place of `fromItem` (either may be null).
    static void SetPopupDeltas(DeltaTarget& popup, const GameState& gs, const ItemInfo* fromItem,
                               const ItemInfo* toItem);
};

}  // namespace bm
