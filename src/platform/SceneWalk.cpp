/*
 * Turns the engine's object trees into a flat, ordered list of draws that a backend replays
 * through a drawer. Walk fits the canvas into the output first, because the later steps convert
 * positions with that view. It then appends sprites, particles and world texts, and last the
 * interface, so the interface lands on top. The draws hold plain pointers into the trees, so they
 * must be replayed before those objects go away or the next walk rebuilds the list. FillOf and
 * RadialFan stand apart from the walk and work out which part of an image's box a partial fill
 * covers.
 */
#include "platform/SceneWalk.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace bm {

namespace {

constexpr float kPi = 3.14159265358979f;

// Keeps the alpha and truncates each channel, so 255 at 0.78 gives 198. The factor must stay
// within 0..1, or a channel may no longer fit its byte.
Color Scaled(Color c, float f) {
    return Color{uint8_t(float(c.r) * f), uint8_t(float(c.g) * f), uint8_t(float(c.b) * f), c.a};
}

// Rectangles that only share an edge count as not overlapping, and out is then left untouched.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    if (x1 <= x0 || y1 <= y0) return false;
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// The whole pixels a rectangle touches.
Rect Outer(const Rect& r) {
    // Rounds outward so a partly covered pixel is kept: a span from 10.4 to 20.2 becomes 10 to 21.
    const float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return Rect{x0, y0, std::ceil(r.Right()) - x0, std::ceil(r.Bottom()) - y0};
}

}  // namespace

CanvasView CanvasView::Letterbox(int w, int h) {
    CanvasView v;
    // The tighter axis decides. An output of 720 x 1600 gives min(2, 2.5) = 2, which leaves 320
    // spare rows and puts y0 at 160.
    v.scale = std::min(float(w) / camera::kCanvasWidth, float(h) / camera::kCanvasHeight);
    // An output without area would give scale 0, and ToCanvas divides by the scale.
    if (v.scale <= 0.0f) v.scale = 1.0f;
    v.x0 = std::floor((float(w) - camera::kCanvasWidth * v.scale) * 0.5f);
    v.y0 = std::floor((float(h) - camera::kCanvasHeight * v.scale) * 0.5f);
    return v;
}

Rect CanvasView::CanvasPixels() const {
    return Rect{x0, y0, std::round(camera::kCanvasWidth * scale), std::round(camera::kCanvasHeight * scale)};
}

void SceneWalk::Walk(const Engine& engine, int w, int h) {
    view_ = CanvasView::Letterbox(w, h);
    draws_.clear();
    particles_.clear();
    const PixelClip canvas{true, view_.CanvasPixels()};
    WalkWorld(engine);
    // Only world draws are in the list at this point. The interface draws added next carry clips
    // of their own, which this loop would overwrite if it ran later.
    for (SceneDraw& d : draws_) d.clip = canvas;
    WalkUi(const_cast<Engine&>(engine).ui(), 1.0f, canvas);
}

void SceneWalk::DrawWith(SceneDrawer& drawer) const {
    for (const SceneDraw& d : draws_) {
        drawer.Between(d);
        switch (d.kind) {
        case SceneDraw::Kind::Sprite:
            drawer.DrawSprite(d);
            break;
        case SceneDraw::Kind::Particles:
            drawer.DrawParticles(d);
            break;
        case SceneDraw::Kind::WorldText:
            drawer.DrawWorldText(d);
            break;
        case SceneDraw::Kind::Image:
            drawer.DrawImage(d);
            break;
        case SceneDraw::Kind::Text:
            drawer.DrawText(d);
            break;
        }
    }
}

void SceneWalk::WalkWorld(const Engine& engine) {
    sprites_.clear();
    worldTexts_.clear();
    std::vector<const ParticleEmitter*> emitters;
    stack_.assign(1, &const_cast<Engine&>(engine).world());
    // Depth first in tree order.
    while (!stack_.empty()) {
        const GameObject* o = stack_.back();
        stack_.pop_back();
        // Skipping here also drops the whole subtree, since the children are pushed only further
        // down.
        if (!o->activeSelf() || o->destroyed()) continue;
        for (auto& c : o->components()) {
            if (!c->enabled) continue;
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) sprites_.push_back(s);
            else if (auto* e = dynamic_cast<const ParticleEmitter*>(c.get())) emitters.push_back(e);
            else if (auto* t = dynamic_cast<const Text*>(c.get())) worldTexts_.push_back(t);
        }
        const auto& ch = o->children();
        // Pushed in reverse so that the first child is popped first, which gives tree order.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack_.push_back(it->get());
    }
    // The sort must be stable: sprites equal in layer and order keep the tree order they were
    // collected in.
    std::stable_sort(sprites_.begin(), sprites_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return int(a->layer) != int(b->layer) ? int(a->layer) < int(b->layer) : a->order < b->order;
    });

    for (const SpriteRenderer* s : sprites_) {
        const Rect wr = s->WorldRect();
        // World y grows upward and canvas y downward, so the top left corner is at y + h.
        const Vec2 topLeft = camera::WorldToCanvas({wr.x, wr.y + wr.h});
        SceneDraw d;
        d.kind = SceneDraw::Kind::Sprite;
        d.object = &s->gameObject();
        d.sprite = s;
        d.box = view_.ToPixels(Rect{topLeft.x, topLeft.y, wr.w * camera::kUnitsPerWorld, wr.h * camera::kUnitsPerWorld});
        d.worldScale = s->gameObject().WorldScale();
        float angle = 0.0f;
        // Rotations add up from the object to its root: 15 under a parent at 30 gives 45, stored
        // as -45.
        for (const GameObject* o = &s->gameObject(); o; o = o->parent()) angle += o->rotation;
        d.angle = -angle;
        // A mirroring scale and flipX cancel each other out, so the picture is flipped only when
        // exactly one of them applies.
        d.flip = s->flipX != (d.worldScale.x < 0.0f);
        // The sprite's pivot is measured from the bottom, the draw's from the top: a pivot y of
        // 0.25 lies at 0.75 of the box height.
        d.pivot = Vec2{d.box.w * s->pivot.x, d.box.h * (1.0f - s->pivot.y)};
        d.colour = s->color;
        draws_.push_back(d);
    }

    for (const ParticleEmitter* e : emitters) {
        for (const Particle& p : e->particles()) {
            // A particle without a lifetime takes the end colour, which also avoids dividing by
            // zero.
            const float t = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
            auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(float(a) + (float(b) - float(a)) * t + 0.5f); };
            const Color c{mix(e->startColor.r, e->endColor.r), mix(e->startColor.g, e->endColor.g),
                          mix(e->startColor.b, e->endColor.b), mix(e->startColor.a, e->endColor.a)};
            particles_.push_back(ParticleDraw{view_.ToPixels(camera::WorldToCanvas(p.pos)),
                                              p.size * camera::kUnitsPerWorld * view_.scale * 0.5f, c});
        }
    }
    // All emitters share one draw, so particles lie above every sprite whatever its layer.
    if (!particles_.empty()) {
        SceneDraw d;
        d.kind = SceneDraw::Kind::Particles;
        d.first = 0;
        d.count = particles_.size();
        draws_.push_back(d);
    }

    // Texts in the world: centred on their object, the object's world scale giving layout units
    // per font unit, the rectangle's size from its sizeDelta.
    for (const Text* t : worldTexts_) {
        const GameObject& o = t->gameObject();
        // The absolute value keeps a text under a mirrored object readable at its normal size; a
        // scale of zero skips it.
        const float k = std::fabs(o.WorldScale().y) * camera::kUnitsPerWorld;
        if (k <= 0.0f) continue;
        const Vec2 c = camera::WorldToCanvas(o.WorldPosition());
        const Vec2 size = o.rect.sizeDelta * k;
        SceneDraw d;
        d.kind = SceneDraw::Kind::WorldText;
        d.object = &o;
        d.text = t;
        d.box = view_.ToPixels(Rect{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y});
        d.scale = view_.scale * k;
        draws_.push_back(d);
    }
}

// Alpha and clip are passed by value, so what an element changes reaches its own subtree but not
// its siblings.
void SceneWalk::WalkUi(const GameObject& o, float alpha, PixelClip clip) {
    if (!o.activeSelf() || o.destroyed()) return;
    const Image* image = nullptr;
    const Text* text = nullptr;
    bool clips = false;
    for (auto& c : o.components()) {
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            if (g->enabled) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        } else if (auto* i = dynamic_cast<const Image*>(c.get())) {
            if (i->enabled && !image) image = i;
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            if (t->enabled && !text) text = t;
        } else if (dynamic_cast<const ScrollView*>(c.get()) || dynamic_cast<const RectMask*>(c.get())) {
            clips = clips || c->enabled;
        }
    }
    // Opacity can only shrink further down, as each group is clamped to 1, so the whole subtree
    // can be left out.
    if (alpha <= 0.002f) return;
    // The root adds no image, text or clip of its own, though a group on it still fades everything
    // below.
    const bool isRoot = o.parent() == nullptr;
    if (!isRoot && (image || text || clips)) {
        if (image) AddImage(*image, o, alpha, clip);
        if (text) {
            const Rect plain = o.CanvasRect();
            const Rect scaled = o.ScaledCanvasRect();
            const float objectScale = plain.h > 0.0f ? scaled.h / plain.h : 1.0f;
            SceneDraw d;
            d.kind = SceneDraw::Kind::Text;
            d.object = &o;
            d.text = text;
            d.box = view_.ToPixels(scaled);
            d.scale = view_.scale * objectScale;
            d.alpha = alpha;
            d.clip = clip;
            draws_.push_back(d);
        }
        // Narrowed only after the element's own image and text were added, so the mask cuts its
        // children and not itself. Nested masks intersect, and with nothing left visible the
        // children are not walked.
        if (clips) {
            Rect r;
            if (!Intersect(clip.rect, Outer(view_.ToPixels(o.ScaledCanvasRect())), r)) return;
            clip.rect = r;
        }
    }
    // A copy is not needed: walking changes nothing in the tree.
    for (auto& ch : o.children()) WalkUi(*ch, alpha, clip);
}

// The dimming of a disabled button stays in this copy of alpha, so the element's text and children
// keep their opacity. An empty box adds no image, but the caller still goes on to the text and
// children.
void SceneWalk::AddImage(const Image& image, const GameObject& o, float alpha, const PixelClip& clip) {
    SceneDraw d;
    d.box = view_.ToPixels(o.ScaledCanvasRect());
    if (d.box.w <= 0.0f || d.box.h <= 0.0f) return;
    d.colour = image.color;
    if (auto* b = o.Get<Button>()) {
        if (!b->interactable) {
            d.colour = Scaled(d.colour, 0.75f);
            alpha *= 0.6f;
        } else if (b->pressed) {
            d.colour = Scaled(d.colour, 0.78f);
        }
    }
    d.kind = SceneDraw::Kind::Image;
    d.object = &o;
    d.image = &image;
    d.plain = view_.ToPixels(o.CanvasRect());
    d.angle = o.rotation;
    d.alpha = alpha;
    d.clip = clip;
    draws_.push_back(d);
}

ImageFill FillOf(const Image& image) {
    ImageFill f;
    // For an amount of 0.25, a horizontal fill from origin 1 keeps x 0.75..1, otherwise 0..0.25. A
    // full radial fill is reported as not radial, since it covers the plain box.
    f.amount = image.fill == FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (image.fill == FillMethod::Horizontal) {
        if (image.fillOrigin == 1) f.x0 = 1.0f - f.amount;
        else f.x1 = f.amount;
    } else if (image.fill == FillMethod::Vertical) {
        if (image.fillOrigin == 1) f.y1 = f.amount;  // from the top
        else f.y0 = 1.0f - f.amount;                 // from the bottom
    }
    f.radial = image.fill == FillMethod::Radial360 && f.amount < 1.0f;
    return f;
}

// On a square, a quarter clockwise from the top yields the centre, the middle of the top edge, the
// top right corner and the middle of the right edge.
void RadialFan(const Rect& r, float amount, int origin, bool clockwise, std::vector<Vec2>& out) {
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    const Vec2 centre{r.x + hw, r.y + hh};
    // The double modulo brings negative origins into 0..3, so -1 becomes 3.
    const float start = float(((origin % 4) + 4) % 4) * kPi * 0.5f;
    const float sweep = amount * 2.0f * kPi * (clockwise ? 1.0f : -1.0f);
    const float end = start + sweep;
    auto point = [&](float a) {
        const float dx = std::sin(a), dy = -std::cos(a);
        // Distance along the ray to the vertical and to the horizontal sides; the nearer one is
        // the rim. A ray almost parallel to a side gets a huge distance, so the other side
        // decides.
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    std::vector<float> angles{start};
    const float corner = std::atan2(hw, hh);
    const float corners[4] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
    std::vector<float> between;
    // The sweep can run below 0 or past a full turn, so each corner is tried at several turns. The
    // strict comparisons leave out a corner lying exactly on the start or end, which are added
    // themselves.
    for (int k = -2; k <= 2; ++k)
        for (float cAngle : corners) {
            const float a = cAngle + float(k) * 2.0f * kPi;
            if (clockwise ? (a > start && a < end) : (a < start && a > end)) between.push_back(a);
        }
    std::sort(between.begin(), between.end());
    // The points must follow the sweep, or the fan's triangles would cross.
    if (!clockwise) std::reverse(between.begin(), between.end());
    angles.insert(angles.end(), between.begin(), between.end());
    angles.push_back(end);

    out.clear();
    out.push_back(centre);
    for (float a : angles) out.push_back(point(a));
}

}  // namespace bm
