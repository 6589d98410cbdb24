// What one frame shows, walked out of the engine's trees in the order it is drawn and placed
// in output pixels, for a backend to draw: the world through the camera (sprites sorted by
// layer, order and tree order, then the particles, then the texts in the world) and the
// interface tree in order, with its opacity groups, clipping and the look of pressed and
// disabled buttons. The 360 x 640 canvas is letterboxed into the output. The walk says what
// goes where; how a sprite's picture is made and drawn is each backend's own.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Math.h"

namespace bm {

class Engine;
class GameObject;
class Image;
class SpriteRenderer;
class Text;

// Where the canvas lands in the output: canvas point (x, y) is pixel (x0 + x * scale, y0 + y * scale).
struct CanvasView {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float scale = 1.0f;
    // The largest 9:16 box centred in an output of w x h pixels, at whole pixels.
    static CanvasView Letterbox(int w, int h);
    Vec2 ToPixels(Vec2 p) const { return {x0 + p.x * scale, y0 + p.y * scale}; }
    Vec2 ToCanvas(float px, float py) const { return {(px - x0) / scale, (py - y0) / scale}; }
    Rect ToPixels(const Rect& r) const { return {x0 + r.x * scale, y0 + r.y * scale, r.w * scale, r.h * scale}; }
    // The canvas's own pixels (whole numbers).
    Rect CanvasPixels() const;
};

// A clip rectangle in whole output pixels; off, nothing is cut.
struct PixelClip {
    bool on = false;
    Rect rect;
};

// One thing to draw. Which fields matter depends on the kind.
struct SceneDraw {
    enum class Kind : uint8_t {
        Sprite,     // a world sprite: sprite, box, worldScale, angle, pivot, flip, colour
        Particles,  // the frame's particles: first and count in SceneWalk::particles()
        WorldText,  // a text in the world (floating numbers): text, box, scale
        Image,      // an interface image: image, object, box, plain, colour, alpha
        Text,       // an interface text: text, box, scale, alpha
    };
    Kind kind = Kind::Sprite;
    const GameObject* object = nullptr;
    const SpriteRenderer* sprite = nullptr;
    const Image* image = nullptr;
    const Text* text = nullptr;
    // Where it goes, in output pixels (an element's box with its scale).
    Rect box;
    // An image's box at its laid-out size, before its own scale (an element popping in).
    Rect plain;
    // A sprite's object's scale in the world (below 1 when it shrinks, negative when mirrored).
    Vec2 worldScale{1.0f, 1.0f};
    // Degrees as the backends turn a copy: a sprite's the negated sum of its objects'
    // rotations, an image's its own object's rotation.
    float angle = 0.0f;
    // A sprite's point of rotation inside its box, in pixels from its top left.
    Vec2 pivot;
    bool flip = false;
    // A sprite's or image's colour (an image's darkened for a pressed or disabled button).
    Color colour;
    // The opacity of the groups above it (and of a disabled button).
    float alpha = 1.0f;
    // Texts: pixels per layout unit.
    float scale = 1.0f;
    PixelClip clip;
    size_t first = 0;
    size_t count = 0;
};

// One particle of the frame: a spark centred on a point, in output pixels.
struct ParticleDraw {
    Vec2 centre;
    float half = 0.0f;
    Color colour;
};

// What a backend draws the walk's draws with, called in the walk's order.
class SceneDrawer {
public:
    virtual ~SceneDrawer() = default;
    // Before each draw: its clip, and whatever a backend does between draws.
    virtual void Between(const SceneDraw& next) = 0;
    virtual void DrawSprite(const SceneDraw& d) = 0;
    // The particles of the walk from d.first, d.count of them.
    virtual void DrawParticles(const SceneDraw& d) = 0;
    virtual void DrawWorldText(const SceneDraw& d) = 0;
    virtual void DrawImage(const SceneDraw& d) = 0;
    virtual void DrawText(const SceneDraw& d) = 0;
};

class SceneWalk {
public:
    // Walks the engine's world and interface into draws for an output of w x h pixels.
    void Walk(const Engine& engine, int w, int h);
    const CanvasView& view() const { return view_; }
    const std::vector<SceneDraw>& draws() const { return draws_; }
    const std::vector<ParticleDraw>& particles() const { return particles_; }
    // Hands every draw of the last walk to the drawer, in order.
    void DrawWith(SceneDrawer& drawer) const;

private:
    void WalkWorld(const Engine& engine);
    void WalkUi(const GameObject& o, float alpha, PixelClip clip);
    void AddImage(const Image& image, const GameObject& o, float alpha, const PixelClip& clip);

    CanvasView view_;
    std::vector<SceneDraw> draws_;
    std::vector<ParticleDraw> particles_;
    std::vector<const SpriteRenderer*> sprites_;
    std::vector<const Text*> worldTexts_;
    std::vector<const GameObject*> stack_;
};

// The part of an image's box a fill keeps: straight fills as fractions of the box, a sweep
// round its centre as `radial` with the amount.
struct ImageFill {
    float amount = 1.0f;
    float x0 = 0.0f, x1 = 1.0f, y0 = 0.0f, y1 = 1.0f;
    bool radial = false;
    // The part of a box a straight fill keeps.
    Rect Kept(const Rect& box) const {
        return Rect{box.x + box.w * x0, box.y + box.h * y0, box.w * (x1 - x0), box.h * (y1 - y0)};
    }
};
ImageFill FillOf(const Image& image);

// The fan of a radial fill over a rectangle: its centre first, then the points on its rim from
// where the sweep starts to where it ends, the corners it passes between. Angles run clockwise
// on screen from straight up; origin 0 top, 1 right, 2 bottom, 3 left.
void RadialFan(const Rect& r, float amount, int origin, bool clockwise, std::vector<Vec2>& out);

}  // namespace bm
