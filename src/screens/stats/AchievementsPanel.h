// The achievements screen: all 41 achievements in a scrolling list that holds only ten row
// objects. The rows form a window over the list; as it scrolls, the row leaving one edge is
// moved to the other edge and refilled, one step at a time. Each row shows the icon, title and
// reward of its achievement, dimmed with a padlock until it is earned, and the current count
// for the kill and coin achievements.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"
#include "model/GameStatistics.h"

namespace bm {

class GameFlow;

// A colour from red, green, blue and opacity fractions (0..1).
constexpr Color ColorFromFractions(float r, float g, float b, float a) {
    auto byte = [](float f) { return uint8_t(f * 255.0f + 0.5f); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

// One row of the list.
class AchievementItem : public Component {
public:
    // The tint of a locked icon, the reward text of a locked and of an earned achievement.
    static constexpr Color LOCKED_IMAGE_COLOR = ColorFromFractions(0.4f, 0.4f, 0.4f, 0.5f);
    static constexpr Color LOCKED_TEXT_COLOR = ColorFromFractions(0.3f, 0.3f, 0.3f, 1.0f);
    static constexpr Color REWARD_TEXT_COLOR = ColorFromFractions(0.0f, 0.6f, 0.0f, 1.0f);
    // "icon:title:reward" of every achievement, by achievement number.
    static constexpr const std::array<std::string_view, GameStatistics::NUM_ACHIEVEMENTS>& details =
        GameStatistics::ACH_DETAILS;
    // Where the reward text sits in the row, below a progress text and without one.
    static constexpr Vec2 REWARD_POS_WITH_PROGRESS{70.0f, 48.0f};
    static constexpr Vec2 REWARD_POS_ALONE{70.0f, 38.0f};

    // --- Set by the scene ---
    Image* image = nullptr;
    Text* title = nullptr;
    Text* progress = nullptr;
    Text* reward = nullptr;
    // The padlock over the icon of an achievement not yet earned.
    GameObject* lockMarker = nullptr;
    // The 14 icons, by the icon number of the detail text.
    std::vector<std::string> sprites;
    // Whose achievements and counts are shown.
    const GameStatistics* stats = nullptr;

    // Fills the row with achievement achNum; a number past the list leaves the row as it is.
    void SetAch(int achNum);
    // The achievement the row shows, -1 before the first fill.
    int achNum() const { return achNum_; }

private:
    int achNum_ = -1;
};

class AchievementsPanel : public Window {
public:
    // Layout units per row, and the tallest the visible part of the list may be.
    static constexpr float ENTRY_HEIGHT = 70.0f;
    static constexpr float MAX_VIEW_HEIGHT = 500.0f;

    // --- Set by the scene ---
    // The scrolled content rectangle, the scroll view that moves it, and the row template.
    GameObject* itemList = nullptr;
    ScrollView* scrollView = nullptr;
    Prefab itemTemplate;

    // Makes the ten rows under the content rectangle; the scene calls it once the fields above
    // are set.
    void BuildList();
    // Shown: the rows of the current window are filled again.
    void OnEnable() override;
    // Follows the scroll view: a change of its position calls UpdateVisibleList.
    void Update(float dt) override;

    // pos: the normalised scroll position, y 1 at the top and 0 at the bottom.
    void UpdateVisibleList(Vec2 pos);
    // Places row itemNum mod viewItems at list position itemNum and fills it.
    void UpdateEntry(int itemNum);

    int totalItems = 0;
    int viewItems = 0;
    int firstItem = 0;
    int scrollItems = 0;
    std::vector<AchievementItem*> items;

private:
    float lastOffset_ = 0.0f;
};

}  // namespace bm
