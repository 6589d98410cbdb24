// The in-fight menu: opened by the fight screen's menu button as a full panel. Resume,
// End Fight (the surrender question) and Quit; more screens add their buttons here.
#pragma once

#include <functional>

#include "platform/Object.h"

namespace bm {

class GameController;

struct FightMenu {
    GameObject* panel = nullptr;
    // Called by "End Fight"; the scene wires it to the player side's surrender question.
    std::function<void()> onSurrender;
};

FightMenu& BuildFightMenu(GameObject& canvas, GameController& game, FightMenu& menu);

}  // namespace bm
