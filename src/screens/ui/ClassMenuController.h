// The class menu: one button per class with its rank and best result in the chosen mode;
// classes that have not unlocked the mode themselves are locked. A choice starts the fight.
#pragma once

#include "model/GameState.h"
#include "platform/Object.h"
#include "screens/ui/Window.h"
#include "platform/Ui.h"

namespace bm {

class GameFlow;

class ClassMenuController : public Window {
public:
    void OnEnable() override;
    // Back (the button and the key) returns to the main menu.
    void OnBack() override { GoBack(); }

    // Which mode the hero is chosen for.
    Text* modeCaption = nullptr;
    CanvasGroup* warrior = nullptr;
    Text* warriorLine1 = nullptr;
    Text* warriorLine2 = nullptr;
    CanvasGroup* mage = nullptr;
    Text* mageLine1 = nullptr;
    Text* mageLine2 = nullptr;
    CanvasGroup* rogue = nullptr;
    Text* rogueLine1 = nullptr;
    Text* rogueLine2 = nullptr;
    CanvasGroup* cleric = nullptr;
    Text* clericLine1 = nullptr;
    Text* clericLine2 = nullptr;

    void UpdateButton(GameState::PlayerClass pc, CanvasGroup* cg, Text* line1, Text* line2);
    void SelectWarrior() { Select(GameState::PlayerClass::WARRIOR); }
    void SelectMage() { Select(GameState::PlayerClass::MAGE); }
    void SelectRogue() { Select(GameState::PlayerClass::ROGUE); }
    void SelectCleric() { Select(GameState::PlayerClass::CLERIC); }
    void GoBack();

private:
    void Select(GameState::PlayerClass pc);
};

}  // namespace bm
