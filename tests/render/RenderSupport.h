// What the render tests share: pixel checks, and the game's scene drawn offscreen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/sdl/Offscreen.h"
#include "scene/GameAssets.h"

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

// The game's assets drawn offscreen at the canvas size (360 x 640) for an engine on a fresh
// in-memory save; the test builds its scene on `engine` and `session`.
struct SceneRender {
    explicit SceneRender(uint64_t seed = 1) : session(Session::CreateInMemory(seed)) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f, FrameInput{});
    }
    // The picture as it stands; with BM_RENDER_DIR set it is also kept there as name.png.
    sdl::RgbaImage Render(const std::string& name) {
        sdl::RgbaImage img = renderer.Render(engine);
        if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/" + name + ".png");
        return img;
    }
    // Distinct colours in a picture: a screen drawn with its art has hundreds.
    static size_t Colours(const sdl::RgbaImage& img) {
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
            seen.insert(uint32_t(img.pixels[i]) << 16 | uint32_t(img.pixels[i + 1]) << 8 | img.pixels[i + 2]);
        return seen.size();
    }
    // Pixels near a colour inside an element's rectangle.
    static int Near(const sdl::RgbaImage& img, const GameObject& o, Color c, int tolerance = 40) {
        return CountNear(img, o.CanvasRect(), c, tolerance);
    }
    // Every sprite the screens named exists and could be drawn.
    void ExpectNoMissingSprites() const {
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find("Unknown sprite"), std::string::npos) << line;
            EXPECT_EQ(line.find("cannot be drawn"), std::string::npos) << line;
        }
    }

    std::unique_ptr<Session> session;
    Engine engine;
    MemoryLog log;
    sdl::OffscreenRenderer renderer{GameAssets(), 360, 640, &log};
};

}  // namespace bm::test
