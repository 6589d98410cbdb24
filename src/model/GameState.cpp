/*
 * Turns the record of a class into combat numbers and carries it from level to level and from
 * attempt to attempt. Level, gear, rank and achievement bonuses flow into the derived fields
 * through CalcStats, which overwrites them from scratch, so it can run at any time without piling
 * up. LevelUp and Respawn share one order: set the level, recalculate the items against it, run
 * CalcStats to sum those items, then fill health from the new max_health. Stones taken for an
 * attempt go back through RestoreActiveStones, which has to run before Respawn clears their flags.
 */
#include "model/GameState.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "BuildConfig.h"
#include "model/Ranks.h"
#include "platform/Random.h"
#include "model/GameStatistics.h"

namespace bm {

namespace {

using Type = ItemInfo::Type;

// The search resumes behind each hit in the source text, so inserted text is never searched again,
// even if it contains the token. The token must not be empty: find would then hit at pos each time
// and the loop would not advance. Both callers pass a fixed literal.
std::string ReplaceAll(std::string_view text, std::string_view token, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(token, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(with);
        pos = hit + token.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Equipment slot of an item type, or -1 for a type without a slot (NONE, STONE, damaged).
int SlotOf(Type t) {
    // HELMET (1) gives slot 0 and SHIELD (8) gives slot 7, matching equip[t - 1].
    const int v = static_cast<int>(t);
    return (v >= 1 && v <= ItemInfo::NUM_EQUIP) ? v - 1 : -1;
}

}  // namespace

// Works in layers whose order matters: flat level values plus item values, then the legendary
// effects on those sums, then the rank and achievement factors. At level 1 without gear the bases
// are 100 health, 10 attack, 2.0 regeneration, 10 percent critical chance and 100 percent critical
// damage.
void GameState::CalcStats(const GameStatistics& stats) {
    // Widened to 64 bits first, so 20 * L cannot overflow at the highest 32-bit level.
    const int64_t L = level;
    const float lMinus1 = static_cast<float>(L - 1);

    base_health = 20 * L + 80;
    base_attack = 3 * L + 7;
    base_regen = 2.0f + 0.3f * lMinus1;
    base_crit_chance = 10.0f + 0.1f * lMinus1;
    base_crit_damage = static_cast<float>(100 + (L - 1));
    base_auto_rate = 1.0f;

    // This pass resets every soldOut flag, so the inventory pass below must follow it; in the
    // other order its marks would be wiped.
    for (int i = 0; i < NUM_EQUIP; ++i) {
        soldOut[i] = false;
        const ItemInfo* item = equip[i].get();
        if (!item) continue;
        base_health = SatAdd(base_health, item->health);
        base_attack = SatAdd(base_attack, item->attack);
        base_regen += item->regen;
        base_crit_chance += item->crit_chance;
        base_crit_damage += item->crit_damage;
        if (item->isArtifact()) soldOut[i] = true;
    }
    for (const auto& item : inv) {
        if (!item || !item->isArtifact()) continue;
        const int slot = SlotOf(item->type);
        if (slot >= 0) soldOut[slot] = true;
    }

    // Legendary weapon, helmet and chest act on the bases; the chest's regeneration comes
    // from the helmet-boosted health.
    if (isArtifactEquiped(Type::WEAPON)) base_auto_rate += 0.5f;
    if (isArtifactEquiped(Type::HELMET))
        base_health = CeilToInt64(static_cast<float>(base_health) * 1.2f);
    // Rounding up before the division gives steps of 0.1: a base_health of 101 yields 20.2,
    // rounded to 21, which adds 2.1 regeneration.
    if (isArtifactEquiped(Type::CHEST))
        base_regen += std::ceil(static_cast<float>(base_health) * 0.2f) / 10.0f;

    // Percentages become factors (25 becomes 1.25), and rank and achievement factors multiply: 20
    // and 10 percent together give 1.32, not 1.30.
    const float healthRank = static_cast<float>(RankBoostHealth(rank)) / 100.0f + 1.0f;
    const float healthAch = static_cast<float>(stats.healthBonus) / 100.0f + 1.0f;
    max_health = CeilToInt64(healthRank * healthAch * static_cast<float>(base_health));

    // Attack takes the rank factor alone; the achievement damage bonus is not part of this value.
    const float attackRank = static_cast<float>(RankBoostAttack(rank)) / 100.0f + 1.0f;
    attack = CeilToInt64(attackRank * static_cast<float>(base_attack));

    const float regenRank = static_cast<float>(RankBoostRegen(rank)) / 100.0f + 1.0f;
    const float regenAch = static_cast<float>(stats.regenBonus) / 100.0f + 1.0f;
    regen = base_regen * (regenRank * regenAch);

    auto_rate = (static_cast<float>(RankBoostAutoAttack(rank)) / 100.0f + 1.0f) * base_auto_rate;

    // The achievement bonus is added as percentage points instead of scaling the chance. Scaling
    // by 10 around the ceil rounds up to one decimal, so 12.34 becomes 12.4.
    crit_chance =
        std::ceil((base_crit_chance + static_cast<float>(stats.critChanceBonus)) * 10.0f) / 10.0f;
    crit_damage = std::ceil(base_crit_damage + static_cast<float>(stats.critDamageBonus));

    // Exact integer clamp: the same as a float clamp wherever floats hold the values exactly,
    // and it never shaves the low digits off a large health.
    health = std::clamp<int64_t>(health, 0, std::max<int64_t>(max_health, 0));
}

// Both random numbers are drawn on every call, critical or not, so each call advances the random
// source equally. With attack 10, a factor of 1.0 and crit_damage 100, a critical hit deals 10 * 2
// = 20.
int64_t GameState::CalcDamage(Random& random, int64_t attack, float crit_chance,
                              float crit_damage, bool& crit) {
    crit = false;
    float d = random.Range(0.9f, 1.1f) * static_cast<float>(attack);
    const float roll = random.Range(0.0f, 100.0f);
    // The strict comparison means a chance of 0 never gives a critical hit, even on a roll of
    // exactly 0.
    if (roll < crit_chance) {
        crit = true;
        d = d * (crit_damage / 100.0f + 1.0f);
    }
    return CeilToInt64(d);
}

// A power curve times a factor that doubles every 32 levels. Level 1 needs 100 * 2^(1/32), about
// 102.19, floored to 102; level 32 needs about 579,000.
int64_t GameState::NextLevelXp() const {
    const float L = static_cast<float>(level);
    const float curve = std::pow(L, 2.3f) * 100.0f;
    return FloorToInt64(curve * std::pow(2.0f, L / 32.0f));
}

// Takes one level per call and carries the surplus over, so a large gain needs repeated calls
// until it returns false. At level 1 with 150 xp the cost is 102, leaving 48 at level 2.
bool GameState::LevelUp(const GameStatistics& stats, Random& random) {
    // Read before the level rises, because NextLevelXp depends on level and the price is that of
    // the level being left.
    const int64_t threshold = NextLevelXp();
    if (xp < threshold) return false;
    // The top level is never left: one more would overflow the level.
    if (level == std::numeric_limits<int32_t>::max()) return false;
    level += 1;
    xp -= threshold;
    for (auto& item : equip)
        if (item) item->CalcStats(*this, random);
    for (auto& item : inv)
        if (item) item->CalcStats(*this, random);
    // Must come before the heal, which would otherwise fill health to the old maximum.
    CalcStats(stats);
    health = max_health;
    return true;
}

void GameState::Respawn(const GameStatistics& stats, Random& random) {
    Respawn(stats, random, BRAWLMORA_SPAWN_TO_STAGE);
}

void GameState::Respawn(const GameStatistics& stats, Random& random, int spawnToStage) {
    // Kept aside because level is overwritten below, while the gear step still needs to know
    // whether an attempt was loaded. Below 1 the lasting rank fields are wiped and no old item is
    // carried over.
    const int32_t entryLevel = level;
    if (entryLevel < 1) {
        ulti_level = 0;
        rank = 0;
        rank_xp = 0;
        death_count = 0;
    }

    stageNum = 0;
    waveNum = 0;
    enemyNum = 1;
    attempt_over = false;
    monster_kind = -1;
    monster_health = 0;
    monster_mana = 0;
    enemy_kills = 0;
    boss_kills = 0;
    // A Boss Lair attempt starts at the class's Boss Lair level, never below the first.
    level = (gameMode == GameMode::ULTIMATE) ? std::max(ulti_level, 1) : 1;
    xp = 0;
    coins = 0;
    coins_aquired = 0;

    // A start stage of 4 in Campaign gives stageNum 3, waveNum 5, boss_kills 3 and level 1 + 30 =
    // 31. Larger values are capped at the stage index 9, or 8 in the other modes.
    if (spawnToStage > 0) {
        const bool story = gameMode == GameMode::STORY;
        stageNum = std::min(spawnToStage - 1, story ? 9 : 8);
        waveNum = story ? 5 : 0;
        boss_kills = stageNum;
        level = SaturateToInt32(int64_t(level) + 10 * int64_t(boss_kills));
        coins = 100000000;
    }

    abilReinforce = 0;
    abilBerserker1 = 0;
    abilBerserker2 = 0;
    abilMageArmor1 = 0;
    abilMageArmor2 = 0;
    abilPoison = false;
    abilFlurry = false;
    abilEvasion = 0;
    abilHeal = false;
    abilDivineShield = 0;

    // Holds references to the legendary items while both arrays are emptied. Equipped items are
    // collected first, so they get their slot back ahead of an inventory item of the same type.
    std::vector<std::shared_ptr<ItemInfo>> kept;
    if (entryLevel >= 1) {
        for (const auto& item : equip)
            if (item && item->isArtifact()) kept.push_back(item);
        for (const auto& item : inv)
            if (item && item->isArtifact()) kept.push_back(item);
    }
    equip.fill(nullptr);
    inv.fill(nullptr);
    // Clears the flags without touching the account's stock.
    stonesActive.fill(false);

    for (auto& item : kept) {
        const int slot = SlotOf(item->type);
        // A legendary item without an equipment slot (a stone) is not gear and is dropped.
        if (slot < 0) continue;
        if (!equip[slot]) {
            equip[slot] = item;
        } else {
            // A second legendary item of one type (only possible with damaged data) is kept in
            // the inventory rather than destroyed.
            auto free = std::find(inv.begin(), inv.end(), nullptr);
            if (free == inv.end()) continue;
            *free = item;
        }
        // The new starting level is already set here, so the item's values follow it rather than
        // the level of the last attempt.
        item->CalcStats(*this, random);
    }

    // Boss Lair fills all eight slots, while the other modes fill five and leave the rest empty
    // unless a kept item sits there. A kept item is never replaced.
    if (gameMode == GameMode::ULTIMATE) {
        for (int s = 0; s < NUM_EQUIP; ++s)
            if (!equip[s])
                equip[s] = std::make_shared<ItemInfo>(*this, random, level,
                                                      static_cast<Type>(s + 1), 1, 0);
    } else {
        for (Type t : {Type::HELMET, Type::CHEST, Type::LEGS, Type::WEAPON, Type::SHIELD}) {
            const int s = SlotOf(t);
            if (!equip[s]) equip[s] = std::make_shared<ItemInfo>(*this, random, level, t, 0, 0);
        }
    }

    CalcStats(stats);
    health = max_health;
}

// Each flag is cleared as its stone is returned, so a second call hands nothing back twice.
void GameState::RestoreActiveStones(GameStatistics& stats) {
    for (int s = 1; s < NUM_STONE_SLOTS; ++s) {
        if (!stonesActive[s]) continue;
        stats.stones[s] = SaturateToInt32(int64_t(stats.stones[s]) + 1);
        stonesActive[s] = false;
    }
}

bool GameState::isArtifactEquiped(ItemInfo::Type type) const {
    const int slot = SlotOf(type);
    if (slot < 0) return false;
    const auto& item = equip[slot];
    return item && item->isArtifact();
}

std::string GameState::PlayerClassName(PlayerClass pc) {
    switch (pc) {
        case PlayerClass::WARRIOR: return "Warrior";
        case PlayerClass::MAGE: return "Mage";
        case PlayerClass::ROGUE: return "Rogue";
        case PlayerClass::CLERIC: return "Cleric";
        default: return "Character";
    }
}

std::string GameState::ReplacePCinText(std::string_view text) const {
    return ReplaceAll(text, "%PC%", PlayerClassName(playerClass));
}

std::string GameState::ReplaceModeInText(std::string_view text) const {
    // The default also covers NONE, not just STORY.
    std::string_view mode = "campaign";
    if (gameMode == GameMode::ULTIMATE) mode = "boss lair";
    else if (gameMode == GameMode::ENDLESS) mode = "endless mode";
    return ReplaceAll(text, "%MODE%", mode);
}

// Classes without an ulti_level here keep the one they have, and NONE keeps its rank too.
void GameState::SetDemoStats(GameStatistics& stats) {
    switch (playerClass) {
        case PlayerClass::WARRIOR:
            rank = 25;
            ulti_level = 77;
            break;
        case PlayerClass::MAGE: rank = 12; break;
        case PlayerClass::ROGUE:
            rank = 30;
            ulti_level = 157;
            break;
        case PlayerClass::CLERIC: rank = 18; break;
        default: break;
    }
    // The bounds keep rank - 1 inside RANK_SCORES: rank 25 reads entry 24 and sets rank_xp 7
    // percent above it. Rank 0 leaves rank_xp alone.
    if (rank > 0 && rank <= NUM_RANKS)
        rank_xp = FloorToInt64(static_cast<float>(RANK_SCORES[rank - 1]) * 1.07f);
    stats.gems = 10000;
}

// The bm:: prefix is required in these forwarders: the member hides the namespace function of the
// same name, so an unqualified call here would call itself.
int32_t GameState::RankTitleLevel(int32_t rankParam) { return bm::RankTitleLevel(rankParam); }
std::string GameState::RankTitle(PlayerClass pcParam, int32_t rankParam) {
    return bm::RankTitle(pcParam, rankParam);
}
std::string GameState::RankName(PlayerClass pcParam, int32_t rankParam) {
    return bm::RankName(pcParam, rankParam);
}
int64_t GameState::NextRank(int32_t rankParam) { return bm::NextRank(rankParam); }
// The boost lookups add playerClass but take the rank from the caller, so a rank other than the
// current one can be queried.
int32_t GameState::RankBoostHealth(int32_t r) const { return bm::RankBoostHealth(playerClass, r); }
int32_t GameState::RankBoostAttack(int32_t r) const { return bm::RankBoostAttack(playerClass, r); }
int32_t GameState::RankBoostRegen(int32_t r) const { return bm::RankBoostRegen(playerClass, r); }
int32_t GameState::RankBoostAutoAttack(int32_t r) const {
    return bm::RankBoostAutoAttack(playerClass, r);
}
int32_t GameState::RankBoostXp(int32_t r) const { return bm::RankBoostXp(playerClass, r); }
int32_t GameState::RankBoostCoins(int32_t r) const { return bm::RankBoostCoins(playerClass, r); }

}  // namespace bm
