// Layouts of the achievements and statistics screens: full-screen panels with a gold heading,
// the scrolling achievement list (ten parchment rows: icon with padlock, title, count, reward)
// and the statistics cards (account totals, one card per class), each with a Back button.
#pragma once

#include <string_view>

#include "platform/Object.h"

namespace bm {

class GameController;
class AchievementsPanel;
class StatsPanel;

// Full-screen panels named "AchievementsPanel" and "StatsPanel", hidden at start; the menus
// open them and Back (or the back key) closes them.
AchievementsPanel& BuildAchievementsPanel(GameObject& canvas, GameController& game);
StatsPanel& BuildStatsPanel(GameObject& canvas, GameController& game);

inline constexpr std::string_view kAchievementsPanelName = "AchievementsPanel";
inline constexpr std::string_view kStatsPanelName = "StatsPanel";
}  // namespace bm
