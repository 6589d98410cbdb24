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

    // A frame in the window's steps, into the picture kept from the frame before: RecordFrame
    // returns how many rectangles differ from the frame recorded before (0 when the two draw
    // alike), then DrawRecorded draws only those, or the whole frame, and ends it.
    size_t RecordFrame(const Engine& engine);
    void DrawRecorded(bool whole);
    // The picture as it stands, drawing nothing.
    RgbaImage Pixels() const;
    // Sprite textures rasterised since the start, and held now.
    long spritesRasterised() const;
    size_t spriteTextures() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The backend's sprite cache on a software renderer of its own, for tests of what it keeps.
// Textures are told apart by opaque handles: equal handles, one texture.
class OffscreenSprites {
public:
    explicit OffscreenSprites(const AssetSource& assets, Log* log = nullptr);
    ~OffscreenSprites();
    OffscreenSprites(const OffscreenSprites&) = delete;
    OffscreenSprites& operator=(const OffscreenSprites&) = delete;

    bool ok() const;
    // As the cache's own calls (null for an unknown sprite or a box under half a pixel).
    const void* Get(const std::string& id, float w, float h, bool stretch = true);
    void BeginFrame();
    void SetBudget(long pixels);
    size_t textures() const;
    long pixels() const;
    long rasterised() const;
    // How many sizes of one sprite the cache keeps.
    static int SizesPerSprite();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The backend's draw lists on a software canvas of their own, for tests of redrawing only what
// changed. Pictures are RGBA images made into textures of the canvas; a frame is recorded with
// the list's own calls, then drawn whole or only where it differs from the frame before, over
// the pixels that frame left.
class OffscreenDrawList {
public:
    OffscreenDrawList(int width, int height);
    ~OffscreenDrawList();
    OffscreenDrawList(const OffscreenDrawList&) = delete;
    OffscreenDrawList& operator=(const OffscreenDrawList&) = delete;

    bool ok() const;
    // A picture for Copy; opaque ones are copied without blending, as the sprite cache does.
    int AddPicture(const RgbaImage& image, bool opaque);

    void Begin();
    void Clear(Color colour);
    void Fill(const Rect& r, Color colour, bool blend);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color colour);
    void SetClip(const Rect* r);
    // `withoutMargins`: drawn as the sprite cache draws its pictures, without their clear margins.
    void Copy(int picture, const Rect& dst, float angleDegrees = 0.0f, bool flip = false, bool withoutMargins = false);
    // Draws the frame recorded since Begin: whole, or only where it differs from the one
    // before. False when nothing differs (and nothing is drawn).
    bool Draw(bool whole);
    RgbaImage Pixels() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bm::sdl
