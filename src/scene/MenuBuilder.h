// Layouts of the main menu and the class menu.
#pragma once

#include "platform/Object.h"

namespace bm {

class GameController;
class MainMenuController;
class ClassMenuController;

// Both panels start hidden; the game controller opens them.
MainMenuController& BuildMainMenu(GameObject& canvas, GameController& game);
ClassMenuController& BuildClassMenu(GameObject& canvas, GameController& game);

}  // namespace bm
