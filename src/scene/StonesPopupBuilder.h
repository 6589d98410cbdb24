// Layout of the pack chooser: a dark backdrop, a centred panel with the title, the close cross,
// the player's gems and a 2 × 2 grid of pack buttons (picture, pack size, gem price).
#pragma once

#include <array>

#include "platform/Object.h"

namespace bm {

class GameController;
class ItemSprites;
class StonesPopup;

// Both users sell the same four pack sizes; each button names its size under the picture.
inline constexpr std::array<int, 4> kPackSizes = {1, 5, 10, 25};

// Builds the dialog under the interface root, hidden until opened, and makes it the game
// controller's `stonesPopup`.
StonesPopup& BuildStonesPopup(GameObject& canvas, GameController& game, const ItemSprites* sprites);

}  // namespace bm
