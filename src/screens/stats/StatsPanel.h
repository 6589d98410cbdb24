// The statistics screen: the account's totals (monsters and bosses killed, coins earned, the
// best rank of any class) and, per class, the rank, the rank experience and the best result
// in each mode. Rebuilt from the lifetime statistics every time it is shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"
#include "model/GameStatistics.h"

namespace bm {

class GameFlow;

class StatsPanel : public Window {
public:
    static constexpr int NUM_CLASSES = 4;

    // --- Set by the scene ---
    Text* enemies = nullptr;
    Text* bosses = nullptr;
    Text* coins = nullptr;
    Text* bestRank = nullptr;
    // One text per class, Warrior, Mage, Rogue, Cleric.
    std::array<Text*, NUM_CLASSES> rank{};
    std::array<Text*, NUM_CLASSES> rankExp{};
    std::array<Text*, NUM_CLASSES> campaign{};
    std::array<Text*, NUM_CLASSES> endless{};
    std::array<Text*, NUM_CLASSES> bossLair{};

    void OnEnable() override { ShowStats(); }
    void ShowStats();

    // "None", or the stage and wave of a best Campaign position (stage * 6 + wave, from 1).
    static std::string CampaignText(int32_t bestWaves);
    // A best count, or "None" when it is 0.
    static std::string BestText(int64_t best);
    // Campaign, Endless and Boss Lair bosses killed, the count the boss-kill achievements test.
    static int64_t BossKills(const GameStatistics::Stats& s);
};

}  // namespace bm
