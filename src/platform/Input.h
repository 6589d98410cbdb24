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
    int width = 360;
    int height = 640;
    float density = 1.0f;
};

}  // namespace bm
