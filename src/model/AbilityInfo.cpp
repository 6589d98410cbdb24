/*
 * Answers lookups on the constant ability tables, in two steps: a rank and slot give an abNum, and
 * a class and abNum give the stats, from which name, text and icon follow. Nothing is stored
 * between calls. Out-of-range classes and ability numbers are brought into range, whereas a locked
 * or invalid slot yields -1, which callers must test before a lookup, because GetStats would clamp
 * it to ability 0.
 */
#include "model/AbilityInfo.h"

#include <algorithm>

namespace bm {

const AbilityInfo::Stats& AbilityInfo::GetStats(GameState::PlayerClass pc, int abNum) {
    int row = static_cast<int>(pc) - 1;
    if (row < 0 || row >= NUM_CLASSES) row = 0;
    abNum = std::clamp(abNum, 0, ABILITIES_PER_CLASS - 1);
    return allStats[static_cast<size_t>(row)][static_cast<size_t>(abNum)];
}

std::string AbilityInfo::GetName(GameState::PlayerClass pc, int abNum) {
    // Clamped here too, since abNum also picks the prefix: 11 / 3 would index a fourth one.
    abNum = std::clamp(abNum, 0, ABILITIES_PER_CLASS - 1);
    const Stats& st = GetStats(pc, abNum);
    std::string name(NAME_PREFIXES[static_cast<size_t>(abNum / SLOTS)]);
    name += BASE_NAMES[static_cast<size_t>(st.type)];
    return name;
}

std::string AbilityInfo::GetDesc(GameState::PlayerClass pc, int abNum) {
    return GetDesc(GetStats(pc, abNum));
}

std::string AbilityInfo::GetDesc(const Stats& st) {
    const std::string v1 = std::to_string(st.val1);
    const std::string v2 = std::to_string(st.val2);
    // NONE and values outside the enum end at "Unknown".
    switch (st.type) {
        case AbilityType::SHIELD_SLAM: return "Deal " + v1 + "% damage and stun";
        case AbilityType::REINFORCE: return "Reduce damage taken by " + v1 + "%";
        case AbilityType::BERSERKER: return "Increase damage +" + v1 + "%, but +" + v2 + "% damage taken";
        case AbilityType::ICE_NOVA: return "Deal " + v1 + "% damage and freeze";
        case AbilityType::FIREBALL:
        case AbilityType::HOLY_SHOCK: return "Deal " + v1 + "% damage";
        case AbilityType::MAGE_ARMOR:
            return "Increase damage +" + v1 + "% and reduce damage taken by " + v2 + "%";
        case AbilityType::POISON: return "Deal " + v1 + "% damage every 0.5 seconds";
        case AbilityType::FLURRY: return "Do " + v1 + " auto attacks per second";
        case AbilityType::EVASION: return v1 + "% chance of evading incoming attacks";
        case AbilityType::HEAL: return "Heal " + v1 + "% max health and then " + v2 + "% per second";
        case AbilityType::DIVINE_SHIELD:
            return "Absorb " + v1 + " incoming attack" + (st.val1 >= 2 ? "s" : "");
        case AbilityType::NONE: break;
    }
    return "Unknown";
}

int AbilityInfo::GetSpriteIndex(AbilityType type) {
    // NONE would give -1 and is raised to 0; DIVINE_SHIELD, 12, gives the last index, 11.
    return std::clamp(static_cast<int>(type) - 1, 0, NUM_ICONS - 1);
}

int AbilityInfo::GetSpriteIndex(GameState::PlayerClass pc, int abNum) {
    return GetSpriteIndex(GetStats(pc, abNum).type);
}

// Sounds must be supplied in the same order as the icons.
int AbilityInfo::GetSoundIndex(AbilityType type) { return GetSpriteIndex(type); }

int AbilityInfo::SlotTier(int rank, int slot) {
    if (slot < 0 || slot >= SLOTS) return -1;
    if (rank < UNLOCK_RANKS[static_cast<size_t>(slot)]) return -1;
    // Slot s finds its thresholds at s, s + 3 and s + 6, which must not decrease. Rank 30 in slot
    // 0 passes 0 and 20 but not 36, so the tier is 1.
    int tier = 0;
    while (tier + 1 < TIERS && rank >= UNLOCK_RANKS[static_cast<size_t>(slot + SLOTS * (tier + 1))]) ++tier;
    return tier;
}

int AbilityInfo::SlotAbility(int rank, int slot) {
    const int tier = SlotTier(rank, slot);
    return tier < 0 ? -1 : SLOTS * tier + slot;
}

// Counts tiers, not slots, and equal thresholds count together: rank 35 gives 5, rank 36 gives 7.
int AbilityInfo::UnlockedCount(int rank) {
    return static_cast<int>(std::count_if(UNLOCK_RANKS.begin(), UNLOCK_RANKS.end(),
                                          [rank](int need) { return rank >= need; }));
}

}  // namespace bm
