// Layout of the shop: the frame with its title and Back button, the player's coins and gems
// under the title, and the scrolling list of the eight group headers, each followed by its four
// entries.
#pragma once

#include "platform/Object.h"

namespace bm {

class GameController;
class ItemSprites;
class ShopPanel;

// The panel starts hidden; the fight display and the in-fight menu open it as a full panel.
ShopPanel& BuildShopPanel(GameObject& canvas, GameController& game, const ItemSprites* sprites);

}  // namespace bm
