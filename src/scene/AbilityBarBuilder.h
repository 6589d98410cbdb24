// Layout of the ability bar at the bottom of the fight screen (canvas y 480 … 560): a row of
// small indicators for running effects and active stones, and below it up to three round
// ability buttons with their cool-down overlay and counter, both rows centred.
#pragma once

#include "platform/Object.h"

namespace bm {

class AbilityController;
class GameController;
class ItemSprites;

// Lays out the active children of its object side by side, centred in both directions.
class CenteredRow : public Component {
public:
    float spacing = 8.0f;
    void Layout();
    void Update(float) override { Layout(); }
};

inline constexpr float kAbilityButtonSize = 58.0f;
inline constexpr float kEffectIndicatorSize = 22.0f;

// Builds the bar under the fight display and makes it the game controller's `ability`. The
// hooks to the fight sides (tryHit, updateHealthBar, setStunState) are wired by the fight.
AbilityController& BuildAbilityBar(GameObject& hud, GameController& game, const ItemSprites* sprites);

}  // namespace bm
