// The one frame of every full-screen window: an opaque night-blue ground that takes every press
// below it, a dimmed scene picture, the gold title and the Back button, which asks the window's
// own component what back means.
#pragma once

#include <string>

#include "platform/Object.h"
#include "platform/Ui.h"

namespace bm {

struct WindowLook {
    std::string name;
    // Empty: no title.
    std::string title;
    // Which scene picture lies behind the window, and how dim it is.
    int background = 0;
    Color tint = Color::Hex(0x505870);
    bool backButton = true;
};

// Layout of the frame's pieces, for the screens that place their contents around them.
namespace window_frame {
inline constexpr float kTitleY = 14.0f;
inline constexpr float kTitleHeight = 46.0f;
inline constexpr float kBackY = 574.0f;
inline constexpr float kBackHeight = 50.0f;
}  // namespace window_frame

// Makes the frame, hidden, under canvas. The caller adds the window's component (a Window) to
// the returned object once its contents stand.
GameObject& MakeWindowFrame(GameObject& canvas, const WindowLook& look);

}  // namespace bm
