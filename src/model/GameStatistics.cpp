/*
 * Folds an attempt's results into the record of its class and derives totals, achievements and
 * bonuses from the records. UpdateStats writes records 1 to 4, RebuildTotals condenses them into
 * record 0, and CalcBonuses then tests the rule table against both; this order matters, since most
 * rules read record 0. The bonus sums left behind feed GameState::CalcStats, so stats computed
 * earlier do not reflect them until it runs again. The same pass can report achievements and
 * scores to the platform's games service.
 */
#include "model/GameStatistics.h"

#include <algorithm>
#include <charconv>

#include "model/GameState.h"
#include "model/Numbers.h"
#include "platform/GamesService.h"

namespace bm {
namespace {

using Ach = GameStatistics::Achievement;
using Board = GameStatistics::Leaderboard;

// Which statistic an achievement tests.
enum class Measure {
    TOTAL_KILLS,        // totals enemy_kills
    TOTAL_BOSSES,       // totals boss_kills + ulti_kills
    TOTAL_COINS,        // totals total_coins
    CLASS_STAGES,       // the class's max_stage_completed
    CLASS_ULTI_BOSSES,  // the class's best_ulti_bosses
    TOTAL_BEST_KILLS,   // totals best_kills
    TOTAL_STORY_POINTS, // totals best_story_points
    TOTAL_RANK,         // totals rank (the lowest class rank)
};

// What one achievement grants. Unnamed fields stay 0, so all fields can be summed without checking
// which ones a rule uses. GameState::CalcStats treats health and regen as percentages that scale a
// stat, but adds critChance and critDamage as points.
struct Bonus {
    int damage = 0, health = 0, regen = 0, critChance = 0, critDamage = 0;
    int xp = 0, rankXp = 0, coins = 0, cooldown = 0;
};

// Met once the measured value reaches the threshold. pcNum is the class number 1 to 4 for the
// per-class measures and is ignored for the rest. RULES needs a full set of entries: one left out
// at the end would be zero-filled, and its threshold of 0 would count as met from the start.
struct Rule {
    Measure measure;
    int pcNum;  // for the per-class measures
    int64_t threshold;
    Bonus bonus;
};

// These helpers start from an all-zero Bonus and fill in what they name, so the table shows just
// the values that matter and can still be built at compile time.
constexpr Bonus Xp(int v) { Bonus b; b.xp = v; return b; }
constexpr Bonus Damage(int v) { Bonus b; b.damage = v; return b; }
constexpr Bonus Coins(int v) { Bonus b; b.coins = v; return b; }
constexpr Bonus RankXp(int v) { Bonus b; b.rankXp = v; return b; }
constexpr Bonus Cooldown(int v) { Bonus b; b.cooldown = v; return b; }
// Grants the same amount of experience, coins and rank experience.
constexpr Bonus Endless(int v) { Bonus b; b.xp = v; b.coins = v; b.rankXp = v; return b; }
// The arguments are positional, so their order matters in the table: Make(0, 0, 0, 2, 5, 0) is 2
// critical chance and 5 critical damage. Xp, coins and cooldown cannot be set here and stay 0.
constexpr Bonus Make(int damage, int health, int regen, int critChance, int critDamage, int rankXp) {
    Bonus b;
    b.damage = damage; b.health = health; b.regen = regen;
    b.critChance = critChance; b.critDamage = critDamage; b.rankXp = rankXp;
    return b;
}

// In Achievement order.
constexpr std::array<Rule, GameStatistics::NUM_ACHIEVEMENTS> RULES = {{
    {Measure::TOTAL_KILLS, 0, 100, Xp(2)},
    {Measure::TOTAL_KILLS, 0, 500, Xp(3)},
    {Measure::TOTAL_KILLS, 0, 2500, Xp(5)},
    {Measure::TOTAL_KILLS, 0, 10000, Xp(7)},
    {Measure::TOTAL_KILLS, 0, 50000, Xp(9)},
    {Measure::TOTAL_KILLS, 0, 250000, Xp(12)},
    {Measure::TOTAL_BOSSES, 0, 5, Damage(2)},
    {Measure::TOTAL_BOSSES, 0, 25, Damage(3)},
    {Measure::TOTAL_BOSSES, 0, 100, Damage(5)},
    {Measure::TOTAL_BOSSES, 0, 500, Damage(7)},
    {Measure::TOTAL_BOSSES, 0, 2500, Damage(9)},
    {Measure::TOTAL_BOSSES, 0, 10000, Damage(12)},
    {Measure::TOTAL_COINS, 0, 25000, Coins(4)},
    {Measure::TOTAL_COINS, 0, 250000, Coins(6)},
    {Measure::TOTAL_COINS, 0, 2500000, Coins(10)},
    {Measure::TOTAL_COINS, 0, 25000000, Coins(15)},
    {Measure::TOTAL_COINS, 0, 250000000, Coins(20)},
    {Measure::TOTAL_COINS, 0, 2500000000LL, Coins(25)},
    {Measure::CLASS_STAGES, 1, 10, Make(2, 2, 0, 0, 0, 0)},
    {Measure::CLASS_STAGES, 2, 10, Make(5, 0, 0, 0, 0, 0)},
    {Measure::CLASS_STAGES, 3, 10, Make(0, 0, 0, 2, 5, 0)},
    {Measure::CLASS_STAGES, 4, 10, Make(0, 3, 3, 0, 0, 0)},
    {Measure::CLASS_ULTI_BOSSES, 1, 25, Make(0, 15, 0, 0, 0, 10)},
    {Measure::CLASS_ULTI_BOSSES, 2, 25, Make(15, 0, 0, 0, 0, 10)},
    {Measure::CLASS_ULTI_BOSSES, 3, 25, Make(0, 0, 0, 0, 50, 10)},
    {Measure::CLASS_ULTI_BOSSES, 4, 25, Make(0, 0, 15, 0, 0, 10)},
    // Kill counts one below the enemy number of the title: 49 kills reach enemy 50.
    {Measure::TOTAL_BEST_KILLS, 0, 49, Endless(2)},
    {Measure::TOTAL_BEST_KILLS, 0, 99, Endless(3)},
    {Measure::TOTAL_BEST_KILLS, 0, 149, Endless(4)},
    {Measure::TOTAL_BEST_KILLS, 0, 199, Endless(6)},
    {Measure::TOTAL_BEST_KILLS, 0, 249, Endless(8)},
    {Measure::TOTAL_STORY_POINTS, 0, 1000, RankXp(2)},
    {Measure::TOTAL_STORY_POINTS, 0, 5000, RankXp(3)},
    {Measure::TOTAL_STORY_POINTS, 0, 30000, RankXp(5)},
    {Measure::TOTAL_STORY_POINTS, 0, 200000, RankXp(7)},
    {Measure::TOTAL_STORY_POINTS, 0, 1500000, RankXp(10)},
    {Measure::TOTAL_RANK, 0, 10, Cooldown(1)},
    {Measure::TOTAL_RANK, 0, 20, Cooldown(1)},
    {Measure::TOTAL_RANK, 0, 30, Cooldown(1)},
    {Measure::TOTAL_RANK, 0, 40, Cooldown(1)},
    {Measure::TOTAL_RANK, 0, 50, Cooldown(2)},
}};

}  // namespace

const GameStatistics::Stats& GameStatistics::GetStats(int pcNum) const {
    // An unknown class number falls back to the totals in record 0, so the returned reference is
    // always a valid element.
    if (pcNum < 1 || pcNum >= NUM_RECORDS) pcNum = 0;
    return stats[static_cast<size_t>(pcNum)];
}

void GameStatistics::SetNewPlayerHoldings() {
    revivals = NEW_PLAYER_REVIVALS;
    stones.fill(NEW_PLAYER_STONES);
    // Stone kinds start at 1, so the unused element is zeroed again after the fill.
    stones[0] = 0;
}

// Builds the totals in a local record and replaces the old ones at the end, so repeated calls give
// the same result. Counters are summed, best results take the highest class, and rank and rank_xp
// take the lowest: ranks 25, 12, 30 and 18 give a total rank of 12.
void GameStatistics::RebuildTotals() {
    Stats t;
    // A minimum needs a real value to start from; starting at 0 would hold it at 0 whatever the
    // classes have reached.
    const Stats& first = stats[1];
    t.rank = first.rank;
    t.rank_xp = first.rank_xp;
    // Starts at 1 because record 0 holds the previous totals, which would otherwise be counted
    // again.
    for (int pc = 1; pc < NUM_RECORDS; ++pc) {
        const Stats& s = stats[static_cast<size_t>(pc)];
        t.rank = std::min(t.rank, s.rank);
        t.rank_xp = std::min(t.rank_xp, s.rank_xp);
        t.enemy_kills = SatAdd(t.enemy_kills, s.enemy_kills);
        t.boss_kills = SatAdd(t.boss_kills, s.boss_kills);
        t.ulti_kills = SatAdd(t.ulti_kills, s.ulti_kills);
        t.max_stage_completed = std::max(t.max_stage_completed, s.max_stage_completed);
        t.ulti_level = std::max(t.ulti_level, s.ulti_level);
        t.death_count = SatAdd(t.death_count, s.death_count);
        t.total_coins = SatAdd(t.total_coins, s.total_coins);
        t.best_waves = std::max(t.best_waves, s.best_waves);
        t.best_kills = std::max(t.best_kills, s.best_kills);
        t.best_ulti_bosses = std::max(t.best_ulti_bosses, s.best_ulti_bosses);
        t.best_story_points = std::max(t.best_story_points, s.best_story_points);
    }
    stats[0] = t;
}

// Passes the build setting on as an argument, so the overload below does not depend on the build
// itself.
void GameStatistics::UpdateStats(const GameState& state, int64_t rankXpGained, GamesService& games) {
    UpdateStats(state, rankXpGained, games, BRAWLMORA_DEMO_MODE != 0);
}

// Adds the attempt's kills and coins to the class record, so it should run once per attempt: a
// second call with the same state would count them twice, while the best values would not change.
// A state without a valid class returns before anything is touched, and totals and bonuses are
// then not refreshed either.
void GameStatistics::UpdateStats(const GameState& state, int64_t rankXpGained, GamesService& games,
                                 bool demoMode) {
    const int pc = static_cast<int>(state.playerClass);
    if (pc < 1 || pc >= NUM_RECORDS) return;
    Stats& s = stats[static_cast<size_t>(pc)];
    // Copied rather than added, because the state already carries the lasting rank values.
    s.rank = state.rank;
    s.rank_xp = state.rank_xp;
    s.enemy_kills = SatAdd(s.enemy_kills, state.enemy_kills);
    // Boss Lair kills have a counter of their own; the boss achievements add both counters
    // together.
    if (state.gameMode == GameState::GameMode::ULTIMATE)
        s.ulti_kills = SatAdd(s.ulti_kills, state.boss_kills);
    else
        s.boss_kills = SatAdd(s.boss_kills, state.boss_kills);
    s.death_count = SatAdd(s.death_count, state.death_count);
    // Uses the coins gained, not the coins held, so the balance at the end of the attempt has no
    // influence.
    s.total_coins = SatAdd(s.total_coins, state.coins_aquired);

    switch (state.gameMode) {
        case GameState::GameMode::STORY:
            // The preset overwrites the record, so it has to come before the maxima below; run
            // later, it could replace a better real result.
            if (demoMode) SetDemoStats(pc);
            s.max_stage_completed = std::max<int32_t>(s.max_stage_completed, state.boss_kills);
            // Counts six waves per stage: stageNum 3 and waveNum 4 give 4 + 18 = 22. The sum is
            // formed in 64 bits so it cannot overflow before it is narrowed.
            s.best_waves = std::max(s.best_waves, SaturateToInt32(int64_t{state.waveNum} + int64_t{state.stageNum} * 6));
            s.best_story_points = std::max(s.best_story_points, rankXpGained);
            // A plain copy instead of a maximum, made for Campaign attempts alone; the other modes
            // leave the recorded value as it is.
            s.ulti_level = state.ulti_level;
            break;
        case GameState::GameMode::ENDLESS:
            s.best_kills = std::max<int64_t>(s.best_kills, state.enemy_kills);
            break;
        case GameState::GameMode::ULTIMATE:
            // Compares the kills of this single attempt, whereas ulti_kills above grows with each
            // one.
            s.best_ulti_bosses = std::max<int64_t>(s.best_ulti_bosses, state.boss_kills);
            break;
        default:
            break;
    }

    // The totals must be current before CalcBonuses tests its rules, or an achievement earned by
    // this attempt would be missed until the next update.
    RebuildTotals();
    CalcBonuses(true, games);
}

// Looks up the rule by the achievement's number, picks one value from the totals or from a class
// record, and compares it with the threshold. A number outside the table counts as not met.
bool GameStatistics::MeetsCondition(Achievement ach) const {
    const int i = static_cast<int>(ach);
    if (i < 0 || i >= NUM_ACHIEVEMENTS) return false;
    const Rule& r = RULES[static_cast<size_t>(i)];
    const Stats& t = stats[0];
    int64_t value = 0;
    switch (r.measure) {
        case Measure::TOTAL_KILLS: value = t.enemy_kills; break;
        case Measure::TOTAL_BOSSES: value = SatAdd(t.boss_kills, t.ulti_kills); break;
        case Measure::TOTAL_COINS: value = t.total_coins; break;
        case Measure::CLASS_STAGES: value = stats[static_cast<size_t>(r.pcNum)].max_stage_completed; break;
        case Measure::CLASS_ULTI_BOSSES: value = stats[static_cast<size_t>(r.pcNum)].best_ulti_bosses; break;
        case Measure::TOTAL_BEST_KILLS: value = t.best_kills; break;
        case Measure::TOTAL_STORY_POINTS: value = t.best_story_points; break;
        // The total is the lowest class rank, so all four classes must reach the threshold: ranks
        // 25, 12, 30 and 18 meet 10 but not 20.
        case Measure::TOTAL_RANK: value = t.rank; break;
    }
    return value >= r.threshold;
}

// The first four boards read the totals; the rank boards read the class records directly, because
// the totals hold just the lowest rank. An unlisted board scores 0.
int64_t GameStatistics::LeaderboardScore(Leaderboard board) const {
    const Stats& t = stats[0];
    switch (board) {
        case Board::STORY_PROGRESS: return t.max_stage_completed;
        case Board::STORY_SCORE: return t.best_story_points;
        case Board::ENDLESS_KILLS: return t.best_kills;
        case Board::ULTI_KILLS: return t.best_ulti_bosses;
        case Board::WARRIOR_RANK: return stats[1].rank;
        case Board::MAGE_RANK: return stats[2].rank;
        case Board::ROGUE_RANK: return stats[3].rank;
        case Board::CLERIC_RANK: return stats[4].rank;
    }
    return 0;
}

// Recomputes every bonus and achievement flag from the current records. With updateCloud false the
// local results are the same, but nothing is sent.
void GameStatistics::CalcBonuses(bool updateCloud, GamesService& games) {
    // The loop below adds to these fields, so without the reset each run would stack on the last.
    damageBonus = healthBonus = regenBonus = critChanceBonus = critDamageBonus = 0;
    xpBonus = rankXpBonus = coinsBonus = cooldownBonus = 0;

    // Null means the provider has no identifier table. Both pointers are set together, so a
    // non-null achIds also guarantees leadIds for the leaderboard loop.
    const std::array<std::string_view, NUM_ACHIEVEMENTS>* achIds = nullptr;
    const std::array<std::string_view, NUM_LEADERBOARDS>* leadIds = nullptr;
    switch (games.provider()) {
        case GamesProvider::IOS: achIds = &IOS_ACH_IDS; leadIds = &IOS_LEAD_IDS; break;
        case GamesProvider::GOOGLE: achIds = &GOOGLE_ACH_IDS; leadIds = &GOOGLE_LEAD_IDS; break;
        default: break;
    }
    const bool report = updateCloud && achIds != nullptr;

    for (int i = 0; i < NUM_ACHIEVEMENTS; ++i) {
        const bool have = MeetsCondition(static_cast<Achievement>(i));
        // Written for met and unmet rules alike, so a flag follows the records and can drop back
        // to false.
        haveAchList[static_cast<size_t>(i)] = have;
        if (!have) continue;
        const Bonus& b = RULES[static_cast<size_t>(i)].bonus;
        // Tiers add up rather than replace one another: 2500 total kills meet three rules and give
        // 2 + 3 + 5 = 10 in xpBonus.
        damageBonus += b.damage;
        healthBonus += b.health;
        regenBonus += b.regen;
        critChanceBonus += b.critChance;
        critDamageBonus += b.critDamage;
        xpBonus += b.xp;
        rankXpBonus += b.rankXp;
        coinsBonus += b.coins;
        cooldownBonus += b.cooldown;
        // Every earned achievement is reported on every run; an identifier that was never
        // configured is skipped.
        const std::string_view id = report ? (*achIds)[static_cast<size_t>(i)] : std::string_view{};
        if (!id.empty()) games.ReportAchievement(std::string(id), 100.0);
    }

    // The bonuses are complete at this point; what follows is reporting alone.
    if (!report) return;
    for (int i = 0; i < NUM_LEADERBOARDS; ++i) {
        const std::string_view id = (*leadIds)[static_cast<size_t>(i)];
        if (!id.empty()) games.ReportScore(std::string(id), LeaderboardScore(static_cast<Leaderboard>(i)));
    }
}

// Assigns fixed values whatever the record held before. The waves fit the count of six per stage
// used in UpdateStats: 10 stages are 60 waves, and 2 stages plus 5 waves are 17. Other class
// numbers change nothing.
void GameStatistics::SetDemoStats(int pcNum) {
    int32_t stages = 0;
    int32_t waves = 0;
    switch (pcNum) {
        case 1: stages = 10; waves = 60; break;
        case 2: stages = 2; waves = 17; break;
        case 3: stages = 10; waves = 60; break;
        case 4: stages = 6; waves = 40; break;
        default: return;
    }
    Stats& s = stats[static_cast<size_t>(pcNum)];
    s.max_stage_completed = stages;
    s.best_waves = waves;
}

// An achievement outside the table gives an empty Detail instead of reading past its end.
GameStatistics::Detail GameStatistics::GetDetail(Achievement ach) {
    const int i = static_cast<int>(ach);
    if (i < 0 || i >= NUM_ACHIEVEMENTS) return {};
    return ParseDetail(ACH_DETAILS[static_cast<size_t>(i)]);
}

// Splits "icon:title:reward" at the first two colons. "7:Title:Reward: more" gives icon 7, "Title"
// and "Reward: more", since later colons stay in the reward. Missing parts remain at their
// defaults.
GameStatistics::Detail GameStatistics::ParseDetail(std::string_view text) {
    Detail d;
    const size_t a = text.find(':');
    // Without a colon, a is npos and substr takes the whole text, so a lone number still yields an
    // icon.
    const std::string_view iconText = text.substr(0, a);
    int icon = 0;
    const auto res = std::from_chars(iconText.data(), iconText.data() + iconText.size(), icon);
    // The number must use up the entire part: "7x" or a leading space gives 0, as do an empty part
    // and a value too large for int.
    d.icon = (res.ec == std::errc() && res.ptr == iconText.data() + iconText.size()) ? icon : 0;
    if (a == std::string_view::npos) return d;
    const std::string_view rest = text.substr(a + 1);
    const size_t b = rest.find(':');
    // With no second colon the title runs to the end of the text and the reward is left empty.
    d.title = std::string(rest.substr(0, b));
    if (b != std::string_view::npos) d.reward = std::string(rest.substr(b + 1));
    return d;
}

}  // namespace bm
