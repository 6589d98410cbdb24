// Drawing an engine's scene without a window: a software renderer into a pixel buffer, for
// tests, tools and benchmarks. This header includes no SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetSource.h"
#include "platform/Engine.h"
#include "platform/TextMetrics.h"

namespace bm {
class Log;
}

namespace bm::sdl {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // R, G, B, A per pixel, rows top to bottom
    Color At(int x, int y) const;
    bool empty() const { return pixels.empty(); }
};

class OffscreenRenderer {
public:
    // A w x h pixel target; the 360 x 640 canvas is letterboxed and scaled into it.
    OffscreenRenderer(const AssetSource& assets, int width = 360, int height = 640, Log* log = nullptr);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const;
    RgbaImage Render(const Engine& engine);
    // Renders and writes a PNG; false on failure.
    bool WritePng(const Engine& engine, const std::string& path);
    // How big texts come out in this renderer's fonts at its size (an engine may lay out by them).
    const TextMetrics& textMetrics() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bm::sdl
