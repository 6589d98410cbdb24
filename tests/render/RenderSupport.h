// Pixel checks shared by the render tests.
#pragma once

#include <cstdlib>

#include "platform/Math.h"
#include "platform/sdl/Offscreen.h"

namespace bm::test {

// Pixels inside a pixel rectangle whose colour is within tolerance of want on every channel.
inline int CountNear(const sdl::RgbaImage& img, const Rect& px, Color want, int tolerance) {
    int n = 0;
    for (int y = int(px.y); y < int(px.Bottom()); ++y)
        for (int x = int(px.x); x < int(px.Right()); ++x) {
            const Color c = img.At(x, y);
            n += std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
                 std::abs(c.b - want.b) <= tolerance;
        }
    return n;
}

}  // namespace bm::test
