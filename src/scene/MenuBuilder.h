// Layouts of the main menu and the class menu.
#pragma once

#include "platform/Object.h"

namespace bm {

class GameController;
class Window;

// The screens the main menu opens.
struct MenuScreens {
    Window* achievements = nullptr;
    Window* stats = nullptr;
    Window* settings = nullptr;
    Window* help = nullptr;
    // The gear screens; the in-fight menu opens them.
    Window* items = nullptr;
    Window* shop = nullptr;
};
class MainMenuController;
class ClassMenuController;

// Both panels start hidden; the game controller opens them.
MainMenuController& BuildMainMenu(GameObject& canvas, GameController& game, const MenuScreens& screens);
ClassMenuController& BuildClassMenu(GameObject& canvas, GameController& game);

}  // namespace bm
