#include "screens/stats/StatsPanel.h"

#include <cstdint>

#include "screens/ui/GameFlow.h"
#include "model/Numbers.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "model/GameStatistics.h"

namespace bm {

// Both boss counts together; damaged huge counts stop at the largest value.
int64_t StatsPanel::BossKills(const GameStatistics::Stats& s) {
    int64_t sum = 0;
    if (__builtin_add_overflow(s.boss_kills, s.ulti_kills, &sum)) return s.boss_kills < 0 ? INT64_MIN : INT64_MAX;
    return sum;
}

std::string StatsPanel::CampaignText(int32_t bestWaves) {
    // A damaged negative count reads as no progress.
    if (bestWaves <= 0) return "None";
    const int32_t stage = (bestWaves - 1) / 6 + 1;
    const int32_t wave = (bestWaves - 1) % 6;
    return "Stage " + std::to_string(stage) + " - " + (wave == 5 ? std::string("Boss") : "Wave " + std::to_string(wave + 1));
}

std::string StatsPanel::BestText(int64_t best) { return best <= 0 ? "None" : std::to_string(best); }

void StatsPanel::ShowStats() {
    if (!game) return;
    const GameStatistics& stats = game->session().stats;
    const GameStatistics::Stats& t = stats.GetStats(0);
    using PC = GameState::PlayerClass;

    // The class with the most rank experience; the first one on a tie.
    int best = 1;
    for (int c = 2; c <= NUM_CLASSES; ++c)
        if (stats.GetStats(c).rank_xp > stats.GetStats(best).rank_xp) best = c;
    if (bestRank) bestRank->text = RankName(PC(best), stats.GetStats(best).rank);

    if (enemies) enemies->text = std::to_string(t.enemy_kills);
    if (bosses) bosses->text = std::to_string(BossKills(t));
    if (coins) coins->text = FormatNum(float(t.total_coins), false);

    for (int c = 1; c <= NUM_CLASSES; ++c) {
        const GameStatistics::Stats& s = stats.GetStats(c);
        const size_t i = size_t(c - 1);
        if (rank[i]) rank[i]->text = RankName(PC(c), s.rank);
        if (rankExp[i]) rankExp[i]->text = std::to_string(s.rank_xp);
        if (campaign[i]) campaign[i]->text = CampaignText(s.best_waves);
        if (endless[i]) endless[i]->text = BestText(s.best_kills);
        if (bossLair[i]) bossLair[i]->text = BestText(s.best_ulti_bosses);
    }
}

}  // namespace bm
