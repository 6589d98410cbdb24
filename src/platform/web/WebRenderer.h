// Draws what the engine holds onto the page's canvas: the scene walk's sprites, particles,
// fills, rounded rectangles, outlines and texts. The 360 x 640 canvas is letterboxed into the
// page's canvas and scaled to its pixels. Sprites are the art's SVG text, rasterised by the browser at the
// size they are drawn (in steps) and kept.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/AssetSource.h"
#include "platform/Engine.h"
#include "platform/SceneWalk.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/web/WebText.h"

namespace bm {
class Log;
}

namespace bm::web {

// Sprites of the asset source known to the page, with their rasters by size step.
class SpriteBook {
public:
    SpriteBook(const AssetSource& assets, Log* log) : assets_(assets), log_(log) {}
    struct Raster {
        int index = -1;  // the page's sprite number
        int w = 0;
        int h = 0;
        bool stretch = true;
    };
    // The raster of a sprite for a box of w x h pixels, when ready. Stretched, the picture fills
    // the box; otherwise it keeps its shape and fits inside. Empty (index -1) for an unknown
    // sprite, or while the page still decodes the picture (then `waiting` is set).
    Raster Get(const std::string& id, float w, float h, bool stretch = true);
    // The sprite's own width and height (its SVG root's), or 0 x 0.
    Vec2 NaturalSize(const std::string& id);
    bool waiting = false;

private:
    struct Entry {
        int index = -1;
        Vec2 natural;
    };
    const Entry* Find(const std::string& id);
    AssetSource assets_;
    Log* log_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> unknown_;
};

class WebRenderer : private SceneDrawer {
public:
    WebRenderer(const AssetSource& assets, Log* log);
    // Draws one frame onto the page's canvas of w x h pixels.
    void Draw(const Engine& engine, int w, int h);
    const CanvasView& view() const { return view_; }
    // True when a sprite of the last frame was still being decoded (draw again soon).
    bool incomplete() const { return sprites_.waiting; }
    // The fonts the texts are drawn in (and measured in, for the game's layouts).
    PageFonts& fonts() { return fonts_; }
    Color background = Color::Hex(0x11131F);
    Color letterbox = Color::Hex(0x07080D);

private:
    void Between(const SceneDraw& next) override;
    void DrawSprite(const SceneDraw& d) override;
    void DrawParticles(const SceneDraw& d) override;
    void DrawWorldText(const SceneDraw& d) override;
    void DrawImage(const SceneDraw& d) override;
    void DrawText(const SceneDraw& d) override;
    void Radial(const Rect& r, const SpriteBook::Raster* raster, Color c, float alpha, float amount, int origin,
                bool clockwise);
    void SetClip(const PixelClip& clip);

    SpriteBook sprites_;
    PageFonts fonts_;
    TextPainter texts_;
    SceneWalk walk_;
    CanvasView view_;
    PixelClip current_;
    bool clipKnown_ = false;
    std::vector<float> floats_;
    std::vector<Vec2> fan_;
};

}  // namespace bm::web
