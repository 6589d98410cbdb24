// One frame's input as the backend hands it to the engine, in canvas units.
#pragma once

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

struct FrameInput {
    // Touches and mouse presses alike (the mouse is touch id -1 for the left button, -2 for
    // the right); several may begin in one frame.
    std::vector<Touch> touches;
    bool backPressed = false;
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
