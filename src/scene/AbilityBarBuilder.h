// Layout of the ability bar at the bottom of the fight screen (canvas y 480 … 560): a row of
// small indicators for running effects and active stones, and below it up to three round
// ability buttons with their cool-down overlay and counter, both rows centred.
#pragma once

#include "platform/Object.h"

namespace bm {

class AbilityController;
class GameController;
class ItemSprites;

inline constexpr float kAbilityButtonSize = 58.0f;
inline constexpr float kEffectIndicatorSize = 30.0f;

// Builds the bar under the fight display and makes it the game controller's `ability`. The
// hooks to the fight sides (tryHit, updateHealthBar, setStunState) are wired by the scene.
AbilityController& BuildAbilityBar(GameObject& hud, GameController& game, const ItemSprites* sprites);

}  // namespace bm
