/*
 * Turns an item and the player state into colour-tagged text, and into stat comparison lines for a
 * popup. The class picks the table row, quality and type pick the entry, and small helpers keep
 * those indexes in range. Known items show their stored values, while offers are calculated at
 * both ends of their level range through ItemInfo::CalcAttribValue. Both descriptions hand stones
 * to GetStoneDesc and end legendary items with AppendArtifactProps. No state is kept between
 * calls.
 */
#include "model/ItemDescription.h"

#include <algorithm>

#include "model/GameState.h"
#include "model/Numbers.h"
#include "model/DeltaTarget.h"

namespace bm {

namespace {

using Attrib = ItemInfo::Attrib;
using Type = ItemInfo::Type;
using PC = GameState::PlayerClass;

// Table indexes that stay inside their tables whatever a damaged record holds.
// A damaged class value reads as NONE.
int ClassIndex(const GameState& gs) {
    const int v = static_cast<int>(gs.playerClass);
    return (v >= 0 && v <= 4) ? v : 0;
}
// Classes 1 to 4 map to rows 0 to 3, so the Rogue, class 3, uses row 2; NONE would give -1 and is
// raised to 0.
int TypeRow(const GameState& gs) { return std::max(ClassIndex(gs) - 1, 0); }
int QualityIndex(const ItemInfo& item) {
    return (item.quality >= 0 && item.quality <= 4) ? item.quality : 0;
}
int StoneIndex(const ItemInfo& item) {
    return (item.quality >= 1 && item.quality <= 4) ? item.quality : 0;
}
int TypeIndex(Type t) {
    const int v = static_cast<int>(t);
    return (v >= 0 && v < ItemInfo::NUM_TYPES) ? v : 0;
}

const char* Unit(Attrib att) {
    switch (att) {
        case Attrib::REGEN: return "/s";
        case Attrib::CRIT_CHANCE:
        case Attrib::CRIT_DAMAGE: return "%";
        default: return "";
    }
}

// Must hold before an attribute is used as an index into ATTRIB_NAMES, which is shifted by 1: NONE
// would read entry -1.
bool HasName(Attrib att) {
    const int a = static_cast<int>(att);
    return a >= 1 && a <= 5;
}

}  // namespace

std::string ItemDescription::GetTypeString(const GameState& gs, Type t) {
    return TYPE_NAMES[TypeRow(gs)][TypeIndex(t)];
}

std::string ItemDescription::GetLabel(const GameState& gs, const ItemInfo& item) {
    const char* color = QUALITY_COLOR[QualityIndex(item)];
    std::string name;
    const bool legendary = item.quality == ItemInfo::QUALITY_LEGENDARY;
    // A Stone of Training also has quality 4, so the type is tested too and the stone reaches its
    // own branch. Other legendary items use the quality tables, for example "Dragon Helmet" for a
    // Warrior.
    if (legendary && item.type == Type::WEAPON) {
        name = ARTIFACT_SWORD_NAMES[ClassIndex(gs)];
    } else if (legendary && item.type == Type::SHIELD) {
        name = ARTIFACT_SHIELD_NAMES[ClassIndex(gs)];
    } else if (item.type == Type::STONE) {
        name = STONE_NAMES[StoneIndex(item)];
        color = QUALITY_COLOR[4];
    } else {
        int row = TypeRow(gs);
        // Weapons and shields leave the class row: the Mage uses rows 4 and 5, everyone else row
        // 0. For a Rogue, quality 1 gives "Bronze Dagger" but "Leather Gloves".
        if (item.type == Type::WEAPON || item.type == Type::SHIELD) {
            row = 0;
            if (gs.playerClass == PC::MAGE) row = item.type == Type::WEAPON ? 4 : 5;
        }
        name = std::string(QUALITY_NAMES[row][QualityIndex(item)]) + " " +
               GetTypeString(gs, item.type);
    }
    return std::string("<color=") + color + ">" + name + "</color>";
}

float ItemDescription::GetAttribValue(const ItemInfo& item, Attrib att) {
    switch (att) {
        case Attrib::HEALTH: return static_cast<float>(item.health);
        case Attrib::ATTACK: return static_cast<float>(item.attack);
        case Attrib::REGEN: return item.regen;
        case Attrib::CRIT_CHANCE: return item.crit_chance;
        case Attrib::CRIT_DAMAGE: return item.crit_damage;
        default: return 0;
    }
}

std::string ItemDescription::GetKnownDesc(const GameState& gs, const ItemInfo& item) {
    if (item.type == Type::STONE) return GetStoneDesc(item);
    std::string s = "Item Level " + std::to_string(item.attrib_levels[0]);
    for (Attrib att : item.GetAttOrder()) {
        const float v = GetAttribValue(item, att);
        // The order lists what the type may carry, not what this item has; attributes that were
        // not chosen still hold 0 and get no line.
        if (v == 0 || !HasName(att)) continue;
        s += "\n<color=#009900>";
        s += ATTRIB_NAMES[static_cast<int>(att) - 1];
        s += ":  +";
        s += FormatGeneral(v);
        s += Unit(att);
        s += "</color>";
    }
    if (item.quality == 0) s += "\n";
    if (item.quality == ItemInfo::QUALITY_LEGENDARY) AppendArtifactProps(gs, item, s);
    return s;
}

std::string ItemDescription::GetUnknownDesc(const GameState& gs, const ItemInfo& item) {
    if (item.type == Type::STONE) return GetStoneDesc(item);
    std::string s = "Item Level  " + std::to_string(item.min_level);
    if (item.min_level < item.max_level) s += " - " + std::to_string(item.max_level);
    const auto& order = item.GetAttOrder();
    AppendAttribRange(gs, item, s, order[0]);
    switch (item.quality) {
        case 1: s += "\n<color=#009900>+ one extra attribute</color>"; break;
        case 2: s += "\n<color=#009900>+ two extra attributes</color>"; break;
        case 3: s += "\n<color=#009900>+ three extra attributes</color>"; break;
        // SelectRandomAttribs takes all three extras at quality 4, so positions 1 to 3 can be
        // named without checking GetAttribs. Lower qualities only state how many extras there are.
        case ItemInfo::QUALITY_LEGENDARY:
            for (int i = 1; i < 4; ++i) AppendAttribRange(gs, item, s, order[i]);
            AppendArtifactProps(gs, item, s);
            break;
        default: break;
    }
    return s;
}

std::string ItemDescription::GetStoneDesc(const ItemInfo& item) {
    return std::string("<color=#009900>") + STONE_DESCS[StoneIndex(item)] + "</color>" +
           "\n<color=#00ccff>Lasts until death</color>";
}

void ItemDescription::AppendAttribRange(const GameState& gs, const ItemInfo& item,
                                        std::string& builder, Attrib att) {
    // An item without that position (type NONE) has no line to show.
    if (!HasName(att)) return;
    // No table lowers a value as the level rises, so the ends of the level range also bound the
    // value. With equal levels, as for quality 0 and legendary items, one number is written.
    const float low = item.CalcAttribValue(gs, att, item.min_level);
    const float high = item.CalcAttribValue(gs, att, item.max_level);
    const char* unit = Unit(att);
    builder += "\n<color=#009900>";
    builder += ATTRIB_NAMES[static_cast<int>(att) - 1];
    builder += ": ";
    builder += FormatNum(low, false);
    builder += unit;
    if (item.min_level < item.max_level) {
        builder += " - ";
        builder += FormatNum(high, false);
        builder += unit;
    }
    builder += "</color>";
}

void ItemDescription::AppendArtifactProps(const GameState& gs, const ItemInfo& item,
                                          std::string& builder) {
    // ARTIFACT_PROPS ends at index 8 while types run to 9, so the cap keeps a STONE from reading
    // past the end.
    const char* prop = item.type == Type::SHIELD
                           ? ARTIFACT_SHIELD_PROPS[ClassIndex(gs)]
                           : ARTIFACT_PROPS[std::min(TypeIndex(item.type), 8)];
    builder += "\n<color=#00ccff>";
    builder += prop;
    builder += "</color>";
    builder += "\n<color=#00ccff>Always 2 x player level</color>";
    builder += "\n<color=#00ccff>Kept on death</color>";
}

void ItemDescription::SetPopupDeltas(DeltaTarget& popup, const GameState& gs,
                                     const ItemInfo* fromItem, const ItemInfo* toItem) {
    // The new item sets the order of the lines, or the old one when nothing replaces it. An
    // attribute missing from that order gets no line, so both items need to be of the same type.
    const ItemInfo* listItem = toItem ? toItem : fromItem;
    if (!listItem) return;
    for (Attrib att : listItem->GetAttOrder()) {
        if (!HasName(att)) continue;
        const float from = fromItem ? GetAttribValue(*fromItem, att) : 0.0f;
        const float to = toItem ? GetAttribValue(*toItem, att) : 0.0f;
        if (from == 0 && to == 0) continue;
        // Replacing 50 health with 80 passes max_health and a change of +30; with toItem null the
        // change is -50.
        const float change = to - from;
        const char* label = ATTRIB_NAMES[static_cast<int>(att) - 1];
        switch (att) {
            case Attrib::HEALTH:
                popup.SetDelta(label, static_cast<float>(gs.max_health), change, false, "");
                break;
            case Attrib::ATTACK:
                popup.SetDelta(label, static_cast<float>(gs.attack), change, false, "");
                break;
            case Attrib::REGEN: popup.SetDelta(label, gs.regen, change, true, "/s"); break;
            case Attrib::CRIT_CHANCE:
                popup.SetDelta(label, gs.crit_chance, change, false, "%");
                break;
            case Attrib::CRIT_DAMAGE:
                popup.SetDelta(label, gs.crit_damage, change, true, "%");
                break;
            default: break;
        }
    }
}

}  // namespace bm
