// Layouts of the "Items" screen (the equipment columns with the character's coins and stats
// between them, the inventory grid, "Sell All" and the Back button) and of the chest display
// over the monster.
#pragma once

#include "platform/Object.h"

namespace bm {

class GameController;
class ItemSprites;
class EquipPanel;
class ChestItemController;

// The panel starts hidden; the fight display and the in-fight menu open it as a full panel.
EquipPanel& BuildEquipPanel(GameObject& canvas, GameController& game, const ItemSprites* sprites);
// The chest display, hidden, centred over the monster's body inside parent (the fight display).
ChestItemController& BuildChestItemDisplay(GameObject& parent, GameController& game, const ItemSprites* sprites);

}  // namespace bm
