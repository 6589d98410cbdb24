// The lifetime record shared by all classes: one statistics record per class plus their totals,
// the account's holdings (gems, revival potions, stones), the 41 achievements and the stat
// bonuses they grant. Achievements are never stored as events: a flag is on exactly while the
// statistics meet its condition, and flags and bonuses are recomputed from scratch.
//
// What the save record holds (everything else is derived):
//   gems (int64), revivals (int32), stones[1..4] (int32, index 0 unused),
//   stats[0..4], each with the fields of GameStatistics::Stats in declaration order.
// After loading, call CalcBonuses(false, ...) so flags and bonuses match the loaded statistics;
// SetNewPlayerHoldings() gives the values a fresh account starts from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "BuildConfig.h"

namespace bm {

class GameState;
class GamesService;

// Splits a comma-separated build setting into N identifiers; missing entries are empty,
// entries beyond N are ignored, spaces around an entry are dropped.
template <size_t N>
constexpr std::array<std::string_view, N> SplitIds(std::string_view text) {
    std::array<std::string_view, N> out{};
    if (text.empty()) return out;
    size_t i = 0;
    while (i < N) {
        const size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        out[i++] = item;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

class GameStatistics {
public:
    enum class Achievement : int {
        MK_100, MK_500, MK_2500, MK_10K, MK_50K, MK_250K,
        BK_5, BK_25, BK_100, BK_500, BK_2500, BK_10K,
        CN_25K, CN_250K, CN_2500K, CN_25M, CN_250M, CN_2500M,
        CAMP_WARRIOR, CAMP_MAGE, CAMP_ROGUE, CAMP_CLERIC,
        ULTI_WARRIOR, ULTI_MAGE, ULTI_ROGUE, ULTI_CLERIC,
        EL_50, EL_100, EL_150, EL_200, EL_250,
        PT_1K, PT_5K, PT_30K, PT_200K, PT_1500K,
        RANK_10, RANK_20, RANK_30, RANK_40, RANK_50,
    };
    static constexpr int NUM_ACHIEVEMENTS = 41;

    enum class Leaderboard : int {
        STORY_PROGRESS, STORY_SCORE, ENDLESS_KILLS, ULTI_KILLS,
        WARRIOR_RANK, MAGE_RANK, ROGUE_RANK, CLERIC_RANK,
    };
    static constexpr int NUM_LEADERBOARDS = 8;

    // One statistics record. Element 0 of `stats` is the totals of the four classes: rank and
    // rank_xp the lowest, counters the sum, bests the highest.
    struct Stats {
        int32_t rank = 0;
        int64_t rank_xp = 0;
        int64_t enemy_kills = 0;
        int64_t boss_kills = 0;  // Campaign and Endless bosses
        int64_t ulti_kills = 0;  // Boss Lair bosses
        int32_t max_stage_completed = 0;
        int32_t ulti_level = 0;
        int64_t death_count = 0;
        int64_t total_coins = 0;
        int32_t best_waves = 0;  // stage * 6 + wave
        int64_t best_kills = 0;
        int64_t best_ulti_bosses = 0;
        int64_t best_story_points = 0;

        bool operator==(const Stats&) const = default;
    };
    static constexpr int NUM_RECORDS = 5;  // totals + one per class

    // Parsed achievement detail text: icon number, title, reward text.
    struct Detail {
        int icon = 0;
        std::string title;
        std::string reward;
    };

    // Values of a fresh account.
    static constexpr int32_t NEW_PLAYER_REVIVALS = 3;
    static constexpr int32_t NEW_PLAYER_STONES = 3;
    static constexpr int NUM_STONE_SLOTS = 5;  // indexed by ItemInfo::Stone, 0 unused

    // Achievement bonuses, recomputed from the statistics; all 0 at start.
    int32_t damageBonus = 0;
    int32_t healthBonus = 0;
    int32_t regenBonus = 0;
    int32_t critChanceBonus = 0;
    int32_t critDamageBonus = 0;
    int32_t xpBonus = 0;
    int32_t rankXpBonus = 0;
    int32_t coinsBonus = 0;
    int32_t cooldownBonus = 0;

    // Account-wide holdings, starting at the values of a fresh account.
    int64_t gems = 0;
    int32_t revivals = NEW_PLAYER_REVIVALS;
    // Stones held per kind, indexed by ItemInfo::Stone (XP 1 .. TRAIN 4); element 0 unused.
    std::array<int32_t, NUM_STONE_SLOTS> stones{0, NEW_PLAYER_STONES, NEW_PLAYER_STONES, NEW_PLAYER_STONES,
                                                NEW_PLAYER_STONES};

    std::array<bool, NUM_ACHIEVEMENTS> haveAchList{};
    std::array<Stats, NUM_RECORDS> stats{};

    // Games-service identifiers.
    static constexpr std::array<std::string_view, NUM_ACHIEVEMENTS> IOS_ACH_IDS = {
        "monster_kills_100", "monster_kills_500", "monster_kills_2500", "monster_kills_10k",
        "monster_kills_50k", "monster_kills_250k", "boss_kills_5", "boss_kills_25",
        "boss_kills_100", "boss_kills_500", "boss_kills_2500", "boss_kills_10k",
        "coins_earned_25k", "coins_earned_250k", "coins_earned_2500k", "coins_earned_25m",
        "coins_earned_250m", "coins_earned_2500m", "beat_camp_warrior", "beat_camp_mage",
        "beat_camp_rogue", "beat_camp_cleric", "beat_ulti_warrior", "beat_ulti_mage",
        "beat_ulti_rogue", "beat_ulti_cleric", "endless_50", "endless_100",
        "endless_150", "endless_200", "endless_250", "camp_points_1k",
        "camp_points_5k", "camp_points_30k", "camp_points_200k", "camp_points_1500k",
        "all_rank_10", "all_rank_20", "all_rank_30", "all_rank_40",
        "all_rank_50",
    };
    static constexpr std::array<std::string_view, NUM_LEADERBOARDS> IOS_LEAD_IDS = {
        "campaign_progress", "best_campaign", "best_endless", "best_boss_lair",
        "warrior_rank",      "mage_rank",     "rogue_rank",   "cleric_rank",
    };

    // Identifiers of the Android games service: build settings, empty unless configured.
    static constexpr std::array<std::string_view, NUM_ACHIEVEMENTS> GOOGLE_ACH_IDS =
        SplitIds<NUM_ACHIEVEMENTS>(BM_GOOGLE_ACH_IDS);
    static constexpr std::array<std::string_view, NUM_LEADERBOARDS> GOOGLE_LEAD_IDS =
        SplitIds<NUM_LEADERBOARDS>(BM_GOOGLE_LEAD_IDS);

    // "icon:title:reward" for the achievement list (icon 0..13).
    static constexpr std::array<std::string_view, NUM_ACHIEVEMENTS> ACH_DETAILS = {
        "0:100 Monster Kills:+2% experience",
        "0:500 Monster Kills:+3% experience",
        "0:2500 Monster Kills:+5% experience",
        "0:10k Monster Kills:+7% experience",
        "0:50k Monster Kills:+9% experience",
        "0:250k Monster Kills:+12% experience",
        "1:5 Boss Kills:+2% damage",
        "1:25 Boss Kills:+3% damage",
        "1:100 Boss Kills:+5% damage",
        "1:500 Boss Kills:+7% damage",
        "1:2500 Boss Kills:+9% damage",
        "1:10k Boss Kills:+12% damage",
        "2:25k Coins Earned:+4% coins",
        "2:250k Coins Earned:+6% coins",
        "2:2500k Coins Earned:+10% coins",
        "2:25m Coins Earned:+15% coins",
        "2:250m Coins Earned:+20% coins",
        "2:2500m Coins Earned:+25% coins",
        "3:Beat campaign with warrior:+2% damage, +2% health",
        "4:Beat campaign with mage:+5% damage",
        "5:Beat campaign with rogue:+2% crit chance, +5% crit damage",
        "6:Beat campaign with cleric:+3% health, +3% regen",
        "7:Beat boss lair with warrior:+15% health, +10% rank exp",
        "8:Beat boss lair with mage:+15% damage, +10% rank exp",
        "9:Beat boss lair with rogue:+50% crit damage, +10% rank exp",
        "10:Beat boss lair with cleric:+15% health regen, +10% rank exp",
        "11:Reach enemy 50 in endless:+2% exp, +2% coins, +2% rank exp",
        "11:Reach enemy 100 in endless:+3% exp, +3% coins, +3% rank exp",
        "11:Reach enemy 150 in endless:+4% exp, +4% coins, +4% rank exp",
        "11:Reach enemy 200 in endless:+6% exp, +6% coins, +6% rank exp",
        "11:Reach enemy 250 in endless:+8% exp, +8% coins, +8% rank exp",
        "12:Earn 1k points in 1 campaign:+2% rank exp",
        "12:Earn 5k points in 1 campaign:+3% rank exp",
        "12:Earn 30k points in 1 campaign:+5% rank exp",
        "12:Earn 200k points in 1 campaign:+7% rank exp",
        "12:Earn 1500k points in 1 campaign:+10% rank exp",
        "13:Reach rank 10 on all characters:ability cooldown -1 second",
        "13:Reach rank 20 on all characters:ability cooldown -1 second",
        "13:Reach rank 30 on all characters:ability cooldown -1 second",
        "13:Reach rank 40 on all characters:ability cooldown -1 second",
        "13:Reach rank 50 on all characters:ability cooldown -2 seconds",
    };

    // The record of a class (1..4); 0 and any other value give the totals. Read only.
    const Stats& GetStats(int pcNum) const;
    template <class E>
        requires std::is_enum_v<E>
    const Stats& GetStats(E pc) const {
        return GetStats(static_cast<int>(pc));
    }

    // Folds the finished attempt of state.playerClass into the statistics, rebuilds the totals
    // and recomputes the bonuses, reporting to the games service. Does nothing without a class.
    // Counters and bests saturate instead of overflowing.
    void UpdateStats(const GameState& state, int64_t rankXpGained, GamesService& games);
    // The same with an explicit demo switch; the overload above passes the BRAWLMORA_DEMO_MODE setting.
    void UpdateStats(const GameState& state, int64_t rankXpGained, GamesService& games, bool demoMode);
    // Recomputes flags and bonuses; with updateCloud also reports every earned achievement and
    // the eight leaderboard scores (when the service has identifier tables).
    void CalcBonuses(bool updateCloud, GamesService& games);
    // Development preset of one class's Campaign progress.
    void SetDemoStats(int pcNum);
    // Replaces the totals by the lowest / sum / highest of the four class records.
    void RebuildTotals();
    // 3 revival potions and 3 of each stone, before a saved record replaces them; gems are
    // left as they are (0 at start).
    void SetNewPlayerHoldings();

    // Whether the statistics meet an achievement's condition.
    bool MeetsCondition(Achievement ach) const;
    // Score reported to a leaderboard.
    int64_t LeaderboardScore(Leaderboard board) const;

    static Detail GetDetail(Achievement ach);
    // Parses "icon:title:reward"; an icon that is not an integer gives 0.
    static Detail ParseDetail(std::string_view text);
};

}  // namespace bm
