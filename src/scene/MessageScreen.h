// A message drawn in the game's own window, in the game's look, before any game scene: a
// title, a text and an OK button. For what must be said when the system's message window
// cannot be shown (a desktop with no dialog program and no fonts for SDL's own).
#pragma once

#include <functional>
#include <string>

#include "platform/Object.h"

namespace bm {

// Builds the screen on the canvas. `onDone` runs once, on OK, a tap anywhere or a key.
GameObject& BuildMessageScreen(GameObject& canvas, const std::string& title, const std::string& text,
                               std::function<void()> onDone);

}  // namespace bm
