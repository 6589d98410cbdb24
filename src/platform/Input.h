// One frame's input as the backend hands it to the engine, in canvas units.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

namespace bm {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    // Set by the engine: the touch began on an interface element that takes pointers.
    bool overUi = false;
};

// Keys as the game sees them: the backend maps its keyboard (and anything else) to these.
enum class GameKey {
    Tap,       // a hit on the monster, as a tap on it would be
    Ability1,  // the ability buttons, from the left
    Ability2,
    Ability3,
    Mute,     // sound on and off
    Pause,    // the in-fight menu
    Confirm,  // Enter: a dialog's default button; in the fight a hit, as Tap
};

struct FrameInput {
    // Touches and mouse presses alike (the mouse is touch id -1 for the left button, -2 for
    // the right); several may begin in one frame.
    std::vector<Touch> touches;
    bool backPressed = false;
    // Game keys pressed this frame, in order; a key held down adds nothing after its press.
    std::vector<GameKey> keys;
    // The tap key is held down (the game repeats its hit at a finger's pace).
    bool tapHeld = false;
    // The window lost the keyboard focus this frame (another window took it, or it was hidden).
    bool focusLost = false;
    // Files dropped on the window this frame, by their full paths, in order.
    std::vector<std::string> droppedFiles;
    bool Pressed(GameKey key) const {
        for (GameKey k : keys)
            if (k == key) return true;
        return false;
    }
    // Takes the key's presses out of this frame, so what answered it is the only answer.
    bool Take(GameKey key) {
        const auto before = keys.size();
        std::erase(keys, key);
        return keys.size() != before;
    }
    float wheel = 0.0f;
    Vec2 pointer;
};

struct ScreenInfo {
    // Drawable size in pixels and pixels per window point (2 on a doubled screen).
    int width = 360;
    int height = 640;
    float density = 1.0f;
    // Dots per inch, counting 160 per window point as phones do.
    float Dpi() const { return 160.0f * density; }
    // Pixels per canvas unit of the letterboxed 360 x 640 canvas.
    float PixelsPerUnit() const {
        const float sx = float(width) / 360.0f, sy = float(height) / 640.0f;
        const float s = sx < sy ? sx : sy;
        return s > 0.0f ? s : 1.0f;
    }
};

}  // namespace bm
