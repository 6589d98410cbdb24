#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/web/PageApi.h"

namespace bm::web {

namespace {

constexpr float kPi = 3.14159265358979f;

int Rgb(Color c) { return (int(c.r) << 16) | (int(c.g) << 8) | int(c.b); }
float Alpha(Color c, float alpha) { return std::clamp(float(c.a) / 255.0f * alpha, 0.0f, 1.0f); }
Color Scaled(Color c, float f) { return Color{uint8_t(float(c.r) * f), uint8_t(float(c.g) * f), uint8_t(float(c.b) * f), c.a}; }

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    if (x1 <= x0 || y1 <= y0) return false;
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

Rect Outer(const Rect& r) {
    const float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return Rect{x0, y0, std::ceil(r.Right()) - x0, std::ceil(r.Bottom()) - y0};
}

// A number attribute of the SVG root element ("width", "height"), or 0.
float RootNumber(const std::string& svg, const char* name) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return 0.0f;
    const std::string tag = svg.substr(open, close - open);
    const std::string attr = std::string(" ") + name + "=\"";
    const size_t at = tag.find(attr);
    if (at == std::string::npos) return 0.0f;
    return std::strtof(tag.c_str() + at + attr.size(), nullptr);
}

}  // namespace

CanvasView CanvasView::Letterbox(int w, int h) {
    CanvasView v;
    v.scale = std::min(float(w) / camera::kCanvasWidth, float(h) / camera::kCanvasHeight);
    if (v.scale <= 0.0f) v.scale = 1.0f;
    v.x0 = std::floor((float(w) - camera::kCanvasWidth * v.scale) * 0.5f);
    v.y0 = std::floor((float(h) - camera::kCanvasHeight * v.scale) * 0.5f);
    return v;
}

Rect CanvasView::CanvasPixels() const {
    return Rect{x0, y0, std::round(camera::kCanvasWidth * scale), std::round(camera::kCanvasHeight * scale)};
}

const SpriteBook::Entry* SpriteBook::Find(const std::string& id) {
    if (auto it = entries_.find(id); it != entries_.end()) return &it->second;
    if (unknown_.count(id)) return nullptr;
    std::optional<std::string> text = assets_.svg ? assets_.svg(id) : std::nullopt;
    if (!text || text->find("<svg") == std::string::npos) {
        unknown_.insert(id);
        if (log_) log_->Write("Unknown sprite: " + id);
        return nullptr;
    }
    Entry e;
    e.natural = Vec2{RootNumber(*text, "width"), RootNumber(*text, "height")};
    e.index = bmw_sprite_define(text->c_str());
    return &entries_.emplace(id, e).first->second;
}

Vec2 SpriteBook::NaturalSize(const std::string& id) {
    const Entry* e = Find(id);
    return e ? e->natural : Vec2{};
}

SpriteBook::Raster SpriteBook::Get(const std::string& id, float w, float h, bool stretch) {
    if (id.empty() || w < 0.5f || h < 0.5f) return {};
    const Entry* e = Find(id);
    if (!e) return {};
    // Steps of 2^(1/5) on the longer side; the raster is made at the top of the step.
    const float longer = std::min(std::max(w, h), 2048.0f);
    const int step = int(std::ceil(std::log2(std::max(longer, 1.0f)) * 5.0f - 1e-4f));
    const float factor = std::exp2(float(step) / 5.0f) / std::max(w, h);
    int rw = std::max(1, int(std::ceil(w * factor - 1e-3f)));
    int rh = std::max(1, int(std::ceil(h * factor - 1e-3f)));
    if (!stretch && e->natural.x > 0.0f && e->natural.y > 0.0f) {
        // Fit the sprite's own shape inside.
        const float s = std::min(float(rw) / e->natural.x, float(rh) / e->natural.y);
        rw = std::max(1, int(std::lround(e->natural.x * s)));
        rh = std::max(1, int(std::lround(e->natural.y * s)));
    }
    const int state = bmw_sprite_ready(e->index, rw, rh, stretch ? 1 : 0);
    if (state == 0) {
        waiting = true;
        return {};
    }
    if (state < 0) {
        unknown_.insert(id);
        entries_.erase(id);
        if (log_) log_->Write("Sprite cannot be drawn: " + id);
        return {};
    }
    return Raster{e->index, rw, rh, stretch};
}

WebRenderer::WebRenderer(const AssetSource& assets, Log* log) : sprites_(assets, log), texts_(fonts_) {}

void WebRenderer::SetClip(const Clip& clip) {
    if (clipKnown_ && clip.on == current_.on && clip.rect == current_.rect) return;
    current_ = clip;
    clipKnown_ = true;
    bmw_clip(clip.on ? 1 : 0, clip.rect.x, clip.rect.y, clip.rect.w, clip.rect.h);
}

void WebRenderer::Draw(const Engine& engine, int w, int h) {
    view_ = CanvasView::Letterbox(w, h);
    sprites_.waiting = false;
    bmw_frame_begin();
    clipKnown_ = false;
    const Rect canvas = view_.CanvasPixels();
    bmw_fill_rect(0, 0, float(w), float(h), Rgb(letterbox), 1.0f);
    bmw_fill_rect(canvas.x, canvas.y, canvas.w, canvas.h, Rgb(background), 1.0f);

    Clip clip{true, canvas};
    SetClip(clip);
    DrawWorld(engine);
    DrawUi(const_cast<Engine&>(engine).ui(), 1.0f, clip);
    bmw_frame_end();
    texts_.EndFrame();
}

void WebRenderer::DrawWorld(const Engine& engine) {
    struct Item {
        const SpriteRenderer* sprite;
        int layer;
        int order;
    };
    std::vector<Item> items;
    std::vector<const ParticleEmitter*> emitters;
    std::vector<const Text*> worldTexts;
    std::vector<const GameObject*> stack{&const_cast<Engine&>(engine).world()};
    // Depth first in tree order.
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->destroyed()) continue;
        for (auto& c : o->components()) {
            if (!c->enabled) continue;
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) items.push_back({s, int(s->layer), s->order});
            else if (auto* e = dynamic_cast<const ParticleEmitter*>(c.get())) emitters.push_back(e);
            else if (auto* t = dynamic_cast<const Text*>(c.get())) worldTexts.push_back(t);
        }
        const auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.layer != b.layer ? a.layer < b.layer : a.order < b.order; });

    for (const Item& item : items) {
        const SpriteRenderer& s = *item.sprite;
        const Rect wr = s.WorldRect();
        const Vec2 topLeft = camera::WorldToCanvas({wr.x, wr.y + wr.h});
        const Rect dst = view_.ToPixels(Rect{topLeft.x, topLeft.y, wr.w * camera::kUnitsPerWorld, wr.h * camera::kUnitsPerWorld});
        const SpriteBook::Raster r = sprites_.Get(s.sprite, dst.w, dst.h);
        if (r.index < 0) continue;
        float angle = 0.0f;
        for (const GameObject* o = &s.gameObject(); o; o = o->parent()) angle += o->rotation;
        const Vec2 ws = s.gameObject().WorldScale();
        const bool flip = s.flipX != (ws.x < 0.0f);
        bmw_sprite_draw(r.index, r.w, r.h, 1, Rgb(s.color), Alpha(s.color, 1.0f), 0, 0, float(r.w), float(r.h), dst.x, dst.y,
                        dst.w, dst.h, -angle, dst.w * s.pivot.x, dst.h * (1.0f - s.pivot.y), flip ? 1 : 0);
    }

    // Particles: one batch of squares.
    floats_.clear();
    int count = 0;
    for (const ParticleEmitter* e : emitters) {
        for (const Particle& p : e->particles()) {
            const float t = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
            auto mix = [t](uint8_t a, uint8_t b) { return int(float(a) + (float(b) - float(a)) * t + 0.5f); };
            const int rgb = (mix(e->startColor.r, e->endColor.r) << 16) | (mix(e->startColor.g, e->endColor.g) << 8) |
                            mix(e->startColor.b, e->endColor.b);
            const float a = float(mix(e->startColor.a, e->endColor.a)) / 255.0f;
            const Vec2 centre = view_.ToPixels(camera::WorldToCanvas(p.pos));
            const float half = p.size * camera::kUnitsPerWorld * view_.scale * 0.5f;
            for (float v : {centre.x - half, centre.y - half, half * 2.0f, half * 2.0f, float(rgb), a, 0.0f}) floats_.push_back(v);
            ++count;
        }
    }
    if (count > 0) bmw_fill_rects(floats_.data(), count);

    // Texts in the world (floating numbers): centred on their object, the object's world scale
    // giving layout units per font unit, the rectangle's size from its sizeDelta.
    for (const Text* t : worldTexts) {
        const GameObject& o = t->gameObject();
        const float k = std::fabs(o.WorldScale().y) * camera::kUnitsPerWorld;
        if (k <= 0.0f) continue;
        const Vec2 c = camera::WorldToCanvas(o.WorldPosition());
        const Vec2 size = o.rect.sizeDelta * k;
        const Rect r{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
        texts_.Draw(*t, view_.ToPixels(r), view_.scale * k, 1.0f);
    }
}

void WebRenderer::DrawUi(const GameObject& o, float alpha, Clip clip) {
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
    if (alpha <= 0.002f) return;
    const bool isRoot = o.parent() == nullptr;
    if (!isRoot && (image || text || clips)) {
        if (image) {
            SetClip(clip);
            DrawImage(*image, o, alpha);
        }
        if (text) {
            SetClip(clip);
            const Rect plain = o.CanvasRect();
            const Rect scaled = o.ScaledCanvasRect();
            const float objectScale = plain.h > 0.0f ? scaled.h / plain.h : 1.0f;
            texts_.Draw(*text, view_.ToPixels(scaled), view_.scale * objectScale, alpha);
        }
        if (clips) {
            Rect r;
            if (!Intersect(clip.rect, Outer(view_.ToPixels(o.ScaledCanvasRect())), r)) return;
            clip.rect = r;
        }
    }
    for (auto& ch : o.children()) DrawUi(*ch, alpha, clip);
}

void WebRenderer::DrawImage(const Image& image, const GameObject& o, float alpha) {
    const Rect box = view_.ToPixels(o.ScaledCanvasRect());
    if (box.w <= 0.0f || box.h <= 0.0f) return;
    Color colour = image.color;
    if (auto* b = o.Get<Button>()) {
        if (!b->interactable) {
            colour = Scaled(colour, 0.75f);
            alpha *= 0.6f;
        } else if (b->pressed) {
            colour = Scaled(colour, 0.78f);
        }
    }
    const float a = Alpha(colour, alpha);
    const float amount = image.fill == FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    const float radius = image.cornerRadius * view_.scale;
    auto outline = [&] {
        if (image.outlineWidth > 0.0f && image.outlineColor.a > 0) {
            const float width = std::min(image.outlineWidth * view_.scale, std::min(box.w, box.h) * 0.5f);
            bmw_outline_rounded(box.x, box.y, box.w, box.h, radius, width, Rgb(image.outlineColor), Alpha(image.outlineColor, alpha));
        }
    };
    if (amount <= 0.0f) {
        if (image.sprite.empty()) outline();
        return;
    }

    // The part of the box a straight fill keeps, as fractions.
    float fx0 = 0.0f, fx1 = 1.0f, fy0 = 0.0f, fy1 = 1.0f;
    if (image.fill == FillMethod::Horizontal) {
        if (image.fillOrigin == 1) fx0 = 1.0f - amount;
        else fx1 = amount;
    } else if (image.fill == FillMethod::Vertical) {
        if (image.fillOrigin == 1) fy1 = amount;  // from the top
        else fy0 = 1.0f - amount;                 // from the bottom
    }
    const bool radial = image.fill == FillMethod::Radial360 && amount < 1.0f;

    if (image.sprite.empty()) {
        if (a > 0.0f) {
            if (radial) {
                Radial(box, nullptr, colour, alpha, amount, image.fillOrigin, image.fillClockwise);
            } else {
                const Rect part{box.x + box.w * fx0, box.y + box.h * fy0, box.w * (fx1 - fx0), box.h * (fy1 - fy0)};
                if (part.w > 0.0f && part.h > 0.0f) {
                    if (radius < 0.75f) bmw_fill_rect(part.x, part.y, part.w, part.h, Rgb(colour), a);
                    else bmw_fill_rounded(part.x, part.y, part.w, part.h, radius, Rgb(colour), a);
                }
            }
        }
        outline();
        return;
    }

    Rect dst = box;
    SpriteBook::Raster r;
    if (image.preserveAspect) {
        // Fit the sprite's own shape inside the box.
        const Vec2 n = sprites_.NaturalSize(image.sprite);
        if (n.x > 0.0f && n.y > 0.0f) {
            const float s = std::min(box.w / n.x, box.h / n.y);
            dst = Rect{box.x + (box.w - n.x * s) * 0.5f, box.y + (box.h - n.y * s) * 0.5f, n.x * s, n.y * s};
        }
        r = sprites_.Get(image.sprite, dst.w, dst.h, false);
    } else {
        r = sprites_.Get(image.sprite, box.w, box.h);
    }
    if (r.index < 0 || a <= 0.0f) return;
    if (radial) {
        Radial(dst, &r, colour, alpha, amount, image.fillOrigin, image.fillClockwise);
        return;
    }
    const float sx = float(r.w) * fx0, sy = float(r.h) * fy0;
    const float sw = float(r.w) * (fx1 - fx0), sh = float(r.h) * (fy1 - fy0);
    if (sw < 0.5f || sh < 0.5f) return;
    const Rect part{dst.x + dst.w * fx0, dst.y + dst.h * fy0, dst.w * (fx1 - fx0), dst.h * (fy1 - fy0)};
    bmw_sprite_draw(r.index, r.w, r.h, r.stretch ? 1 : 0, Rgb(colour), a, sx, sy, sw, sh, part.x, part.y, part.w, part.h,
                    o.rotation, part.w * 0.5f, part.h * 0.5f, 0);
}

void WebRenderer::Radial(const Rect& r, const SpriteBook::Raster* raster, Color c, float alpha, float amount, int origin,
                         bool clockwise) {
    // Angles run clockwise on screen from straight up; origin 0 top, 1 right, 2 bottom, 3 left.
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    const Vec2 centre{r.x + hw, r.y + hh};
    const float start = float(((origin % 4) + 4) % 4) * kPi * 0.5f;
    const float sweep = amount * 2.0f * kPi * (clockwise ? 1.0f : -1.0f);
    const float end = start + sweep;
    auto point = [&](float a) {
        const float dx = std::sin(a), dy = -std::cos(a);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    std::vector<float> angles{start};
    const float corner = std::atan2(hw, hh);
    const float corners[4] = {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner};
    std::vector<float> between;
    for (int k = -2; k <= 2; ++k)
        for (float cAngle : corners) {
            const float a = cAngle + float(k) * 2.0f * kPi;
            if (clockwise ? (a > start && a < end) : (a < start && a > end)) between.push_back(a);
        }
    std::sort(between.begin(), between.end());
    if (!clockwise) std::reverse(between.begin(), between.end());
    angles.insert(angles.end(), between.begin(), between.end());
    angles.push_back(end);

    floats_.clear();
    floats_.push_back(centre.x);
    floats_.push_back(centre.y);
    for (float a : angles) {
        const Vec2 p = point(a);
        floats_.push_back(p.x);
        floats_.push_back(p.y);
    }
    const int n = int(floats_.size() / 2);
    if (raster)
        bmw_polygon(raster->index, raster->w, raster->h, raster->stretch ? 1 : 0, Rgb(c), Alpha(c, alpha), floats_.data(), n,
                    r.x, r.y, r.w, r.h);
    else
        bmw_polygon(-1, 0, 0, 0, Rgb(c), Alpha(c, alpha), floats_.data(), n, r.x, r.y, r.w, r.h);
}

}  // namespace bm::web
