// The in-fight menu: opened by the fight screen's menu button as a full panel, with Resume,
// Items and Shop, End Fight (the surrender question), Achievements, Statistics, Settings, Help
// and Quit.
#pragma once

#include <functional>

#include "platform/Object.h"
#include "scene/MenuBuilder.h"

namespace bm {

class GameController;
class Window;

struct FightMenu {
    Window* panel = nullptr;
    // Called by "End Fight"; the scene wires it to the player side's surrender question.
    std::function<void()> onSurrender;
};

// Builds the panel, hidden, and fills menu in; menu must outlive the panel, whose End Fight
// button reads its onSurrender.
void BuildFightMenu(GameObject& canvas, GameController& game, FightMenu& menu, const MenuScreens& screens);

}  // namespace bm
