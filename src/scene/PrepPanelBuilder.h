// Layout of the preparation screen: the title, the player's gems, the four stone entries (shop
// entries) and the Back and Start buttons.
#pragma once

#include <string_view>

#include "platform/Object.h"

namespace bm {

class GameController;
class ItemSprites;
class PrepPanel;
class StonesPopup;

inline constexpr std::string_view kPrepPanelName = "PrepPanel";

// A full-screen panel named "PrepPanel", hidden at start, with its entries made. Its buttons
// are "PrepPanelBackButton" and "PrepStartButton"; entry k is "PrepStone<k>".
PrepPanel& BuildPrepPanel(GameObject& canvas, GameController& game, StonesPopup* stones, const ItemSprites* sprites);

}  // namespace bm
