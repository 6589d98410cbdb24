/*
 * Creates items, restores them from packed text, and derives their values and prices. A new item
 * needs CalcAttOrder, SelectRandomAttribs and CalcStats in that order, as each uses the result of
 * the one before; a restored item skips the selection because its text holds the chosen
 * attributes. CalcStats settles the levels, gets the values from CalcAttribValue and repacks the
 * text. A later change of character level or class reaches the values only through another
 * CalcStats.
 */
#include "model/ItemInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/GameState.h"
#include "model/Numbers.h"
#include "platform/Codecs.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace bm {

namespace {

using PC = GameState::PlayerClass;

bool ValidType(int32_t t) { return t >= 0 && t < ItemInfo::NUM_TYPES; }

// Row of the per-class tables; a damaged class value reads as NONE.
int ClassRow(const GameState& gs) {
    const int v = static_cast<int>(gs.playerClass);
    return (v >= 0 && v <= 4) ? v : 0;
}

int32_t SatDouble(int32_t v) { return SaturateToInt32(int64_t(v) * 2); }

// Reads the packed pieces in their saved order; returns the raw type value.
int32_t ReadPacked(std::string_view text, int32_t& base_level, std::array<int32_t, 4>& levels,
                   int32_t& quality, int32_t& attribs) {
    const auto parts = codecs::Split(text, ':');
    auto piece = [&](size_t i) { return i < parts.size() ? ParseInt32(parts[i]) : 0; };
    base_level = piece(0);
    levels[0] = piece(1);
    const int32_t type = piece(2);
    quality = piece(3);
    attribs = piece(4);
    levels[1] = piece(5);
    levels[2] = piece(6);
    levels[3] = piece(7);
    return type;
}

}  // namespace

ItemInfo::ItemInfo(const GameState& gs, Random& random, int32_t base_level_, Type type_,
                   int32_t quality_, int32_t level_cap_)
    : type(ValidType(static_cast<int32_t>(type_)) ? type_ : Type::NONE),
      quality(quality_),
      base_level(base_level_),
      level_cap(level_cap_) {
    CalcAttOrder(gs);
    SelectRandomAttribs(random);
    CalcStats(gs, random);
}

ItemInfo::ItemInfo(const GameState& gs, Random& random, std::string_view old_packed) {
    const int32_t rawType = ReadPacked(old_packed, base_level, attrib_levels, quality, attribs);
    type = ValidType(rawType) ? static_cast<Type>(rawType) : Type::NONE;
    if (!ValidType(rawType)) attribs = 0;
    CalcAttOrder(gs);
    CalcStats(gs, random);
}

std::shared_ptr<ItemInfo> ItemInfo::FromPacked(const GameState& gs, Random& random, Log& log,
                                               std::string_view old_packed) {
    int32_t base = 0, q = 0, att = 0;
    std::array<int32_t, 4> levels{};
    const int32_t rawType = ReadPacked(old_packed, base, levels, q, att);
    // The raw number is tested before construction, because the constructor turns an unknown type
    // into NONE and the difference would be lost.
    if (!ValidType(rawType)) {
        log.Write("Dropped a saved item with unknown type " + std::to_string(rawType) + ": \"" +
                  std::string(old_packed.substr(0, 64)) + "\"");
        return nullptr;
    }
    return std::make_shared<ItemInfo>(gs, random, old_packed);
}

std::string ItemInfo::Pack() const {
    std::string s;
    // The order must match ReadPacked piece for piece. The level range and the values are left
    // out, since CalcStats computes them again on loading.
    for (int64_t v : {int64_t(base_level), int64_t(attrib_levels[0]), int64_t(type),
                      int64_t(quality), int64_t(attribs), int64_t(attrib_levels[1]),
                      int64_t(attrib_levels[2]), int64_t(attrib_levels[3])}) {
        if (!s.empty()) s += ':';
        s += std::to_string(v);
    }
    return s;
}

bool ItemInfo::isArtifact() const { return quality == QUALITY_LEGENDARY || type == Type::STONE; }

void ItemInfo::CalcAttOrder(const GameState& gs) {
    att_order.fill(Attrib::NONE);
    int32_t map = ATTRIB_MAP[static_cast<int>(type)];
    if (type == Type::SHIELD &&
        (gs.playerClass == PC::MAGE || gs.playerClass == PC::ROGUE))
        map = ATTRIB_MAP_ATTACK_SHIELD;
    // Digits are read from CRIT_DAMAGE up to HEALTH while extras fill positions 3 down to 1, which
    // leaves them ascending. Gloves, 69665 or hex 11021, give CRIT_CHANCE, HEALTH, ATTACK,
    // CRIT_DAMAGE.
    int p = 3;
    for (int n = 5; n >= 1; --n) {
        const int digit = map & 0xF;
        if (digit == 1 && p >= 1) {
            att_order[p] = static_cast<Attrib>(n);
            --p;
        } else if (digit == 2) {
            att_order[0] = static_cast<Attrib>(n);
        }
        map >>= 4;
    }
}

void ItemInfo::SelectRandomAttribs(Random& random) {
    attribs = static_cast<int32_t>(att_order[0]);
    int k = std::max(quality, 0);
    int shift = 4;
    for (int j = 1; j <= 3 && k > 0; ++j) {
        // With 4 - j candidates left and k still to choose, this one is taken with chance k / (4 -
        // j). At quality 1 that is 1/3, then 1/2, then certain, so the extras are equally likely.
        const int r = random.Range(0, 4 - j);
        if (r < k) {
            // The shift moves only on a choice, so groups have no gaps. A helmet whose one extra
            // is CRIT_CHANCE gets 1 + (4 << 4) = 65, and that extra uses attrib_levels[1] despite
            // being at position 2 of att_order.
            attribs += static_cast<int32_t>(att_order[j]) << shift;
            --k;
            shift += 4;
        }
    }
}

void ItemInfo::CalcStats(const GameState& gs, Random& random) {
    if (isArtifact()) {
        base_level = gs.level;
        min_level = max_level = SatDouble(gs.level);
        // Saved levels are overwritten too: a legendary item restored at character level 12 has
        // level 24 in every position.
        attrib_levels.fill(min_level);
    } else {
        if (quality > 0) {
            min_level = FloorToInt32(1.5f * static_cast<float>(base_level));
            max_level = SatDouble(base_level);
        } else {
            min_level = max_level = base_level;
        }
        // Both ends included; the top of the int range cannot be exceeded.
        const int32_t upper = max_level == std::numeric_limits<int32_t>::max() ? max_level
                                                                               : max_level + 1;
        // Positive levels are kept, so a restored item does not change its rolls; base level 11
        // with quality 1 draws from 16 to 22.
        for (auto& lvl : attrib_levels)
            if (lvl <= 0) lvl = random.Range(min_level, upper);
    }
    // The cap follows the draw, so 22 under a cap of 20 becomes 20. It also limits artifacts, but
    // leaves min_level and max_level alone.
    if (level_cap > 0)
        for (auto& lvl : attrib_levels) lvl = std::min(lvl, level_cap);

    for (int i = 0; i < 4; ++i) {
        const int a = (attribs >> (4 * i)) & 0xF;
        if (a < 1 || a > 5) continue;
        const Attrib att = static_cast<Attrib>(a);
        const float value = CalcAttribValue(gs, att, attrib_levels[i]);
        switch (att) {
            case Attrib::HEALTH: health = TruncToInt64(value); break;
            case Attrib::ATTACK: attack = TruncToInt64(value); break;
            case Attrib::REGEN: regen = value; break;
            case Attrib::CRIT_CHANCE: crit_chance = value; break;
            case Attrib::CRIT_DAMAGE: crit_damage = value; break;
            default: break;
        }
    }
    packed = Pack();
}

float ItemInfo::CalcAttribValue(const GameState& gs, Attrib att, int32_t lvl) const {
    const int a = static_cast<int>(att);
    if (a < 1 || a > 5) return 0;
    const int cls = ClassRow(gs);
    const int col = (a - 1) * 2;
    const float* pairs = nullptr;
    const bool weaponOrShield = type == Type::WEAPON || type == Type::SHIELD;
    if (type == Type::WEAPON) pairs = WEAPON_STAT_PAIRS[cls];
    else if (type == Type::SHIELD) pairs = SHIELD_STAT_PAIRS[cls];
    else pairs = ITEM_STAT_PAIRS[static_cast<int>(type)];

    // Each attribute has two columns, base and increase. A Warrior helmet at level 10 has 35 + 9 *
    // 10 = 125 health, raised by 15% to 143.75 and rounded up to 144.
    float v = pairs[col] + pairs[col + 1] * static_cast<float>(lvl);
    if (!weaponOrShield) v = v + v * ITEM_STAT_CLASS_BONUS[cls][a - 1];
    // These two round up to a tenth instead, so 8.625 becomes 8.7.
    if (att == Attrib::REGEN || att == Attrib::CRIT_CHANCE) return std::ceil(v * 10.0f) / 10.0f;
    return std::ceil(v);
}

void ItemInfo::UpdateBaseLevel(const GameState& gs, Random& random) {
    if (base_level == gs.level) return;
    base_level = gs.level;
    // Zeros make CalcStats draw again; an ordinary item would otherwise keep its old levels. The
    // chosen attributes stay the same.
    attrib_levels.fill(0);
    CalcStats(gs, random);
}

int64_t ItemInfo::GetBuyPrice() const {
    if (isArtifact()) return int64_t(ARTIFACT_PRICES[static_cast<int>(type)]) * 100;
    const float middle = static_cast<float>(int64_t(min_level) + int64_t(max_level)) * 0.5f;
    return GetCoinValue(middle);
}

int64_t ItemInfo::GetSellPrice() const {
    if (quality == QUALITY_LEGENDARY || type == Type::STONE) return 0;
    if (quality == 0) return 10;
    // The quarter is taken after rounding: a quality 1 chest at level 19 is worth 8600 and sells
    // for 2150.
    return GetCoinValue(static_cast<float>(attrib_levels[0])) / 4;
}

int64_t ItemInfo::GetCoinValue(float lvl) const {
    float a = 50.0f + ((lvl - 1.0f) * lvl) * 10.0f;
    if (quality == 3) a = a * 9.0f;
    else if (quality == 2) a = a * 3.5f;
    switch (type) {
        case Type::HELMET:
        case Type::GLOVES: a = a * 1.5f; break;
        case Type::CHEST:
        case Type::SHIELD: a = a * 2.5f; break;
        case Type::WEAPON: a = a * 3.5f; break;
        case Type::LEGS: a = a * 2.0f; break;
        default: break;
    }
    // A value beyond the float range is worth the most a price can hold (NaN: nothing).
    if (std::isnan(a)) return 0;
    // Infinity has to leave before the loop below, since dividing it by 10 would never bring it
    // under 100.
    if (std::isinf(a)) return a > 0 ? std::numeric_limits<int64_t>::max() : 0;
    // Keep two significant digits.
    int p = 0;
    // For example, 8675 becomes 86.75 after two divisions, is floored to 86 and scaled back to
    // 8600.
    while (a >= 100.0f) {
        a = a / 10.0f;
        p += 1;
    }
    int64_t result = FloorToInt64(a);
    for (int i = 0; i < p; ++i) result = SatMul(result, 10);
    return result;
}

}  // namespace bm
