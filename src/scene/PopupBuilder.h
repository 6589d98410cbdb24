// Builds the game's dialog and its toaster banners: the objects, their look and the wiring of
// presses to the widgets' operations.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace bm {

class GameController;
class ItemSprites;
class PopupDialog;
class Toaster;

// The dialog under the interface root, hidden until opened: a dark backdrop, a centred panel
// whose height follows what is shown, the close cross, title, description, item image, seven
// comparison line objects (a leading line and six lines), the price line, the checkbox and
// three buttons (left, centre, right). Item pictures come from sprites (none without it).
PopupDialog& BuildPopupDialog(GameObject& canvas, GameController* game, const ItemSprites* sprites = nullptr);

// A banner of blinking toasts at the given canvas rectangle; it never takes presses.
Toaster& BuildToaster(GameObject& parent, std::string name, Rect at, GameController* game);

}  // namespace bm
