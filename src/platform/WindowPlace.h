// Where the game window was: its size and place in screen points and whether it was full
// screen, kept between runs as one line of text ("window x y width height fullscreen").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bm {

struct WindowPlace {
    int x = 0;
    int y = 0;
    // The size of the window when not full screen (the size to go back to).
    int width = 0;
    int height = 0;
    bool fullscreen = false;

    static constexpr int kMinWidth = 180;
    static constexpr int kMinHeight = 320;
    static constexpr int kMaxSide = 32768;
};

std::string FormatWindowPlace(const WindowPlace& place);
// Null for a damaged text or a size outside kMin* .. kMaxSide (a place far off every display
// is the window's own business: it checks the displays when it opens).
std::optional<WindowPlace> ParseWindowPlace(std::string_view text);

}  // namespace bm
