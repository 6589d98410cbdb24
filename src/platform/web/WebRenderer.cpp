/*
 * Replays the engine's scene on the page's canvas. Draw lets the scene walk gather the frame,
 * paints the backgrounds, and then has the walk call back into the drawing methods, with Between
 * setting the clip for the next item. Sprites go through SpriteBook, which defines each SVG to the
 * page and asks for rasters in size steps. floats_ and fan_ are scratch buffers shared by the
 * particle and radial drawing, so their contents last only until the next use.
 */
#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/web/PageApi.h"

namespace bm::web {

namespace {

int Rgb(Color c) { return (int(c.r) << 16) | (int(c.g) << 8) | int(c.b); }
float Alpha(Color c, float alpha) { return std::clamp(float(c.a) / 255.0f * alpha, 0.0f, 1.0f); }
// A number attribute of the SVG root element ("width", "height"), or 0.
float RootNumber(const std::string& svg, const char* name) {
    const size_t open = svg.find("<svg");
    // Only the root tag is searched, so a width on an inner element is not mistaken for the
    // picture's own.
    const size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return 0.0f;
    const std::string tag = svg.substr(open, close - open);
    // The leading space keeps "width" from matching the end of "stroke-width".
    const std::string attr = std::string(" ") + name + "=\"";
    const size_t at = tag.find(attr);
    if (at == std::string::npos) return 0.0f;
    // strtof stops at the first character that is no part of a number, so "120px" gives 120.
    return std::strtof(tag.c_str() + at + attr.size(), nullptr);
}

}  // namespace

// Both known and failed ids are remembered, so a missing sprite is looked up and logged once. The
// pointer stays good while other entries are added, because std::map does not move its nodes, but
// not after the entry is erased in Get.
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
    // A 100 x 50 box gives log2(100) * 5 = 33.2, so step 34; 2^(34/5) is about 111.4 and the
    // raster becomes 112 x 56. Boxes within one step share a raster, so a slowly growing sprite is
    // not rasterised anew each frame. The small subtraction keeps a size right on a step from
    // slipping to the next. The cap holds the longer side at 2048, and the page scales up from
    // there.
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
        // Listing the id as unknown stops further attempts and log lines. e points into entries_
        // and must not be used after the erase.
        unknown_.insert(id);
        entries_.erase(id);
        if (log_) log_->Write("Sprite cannot be drawn: " + id);
        return {};
    }
    return Raster{e->index, rw, rh, stretch};
}

WebRenderer::WebRenderer(const AssetSource& assets, Log* log) : sprites_(assets, log), texts_(fonts_) {}

void WebRenderer::SetClip(const PixelClip& clip) {
    // Neighbouring items often share a clip, and an unchanged one needs no call to the page.
    if (clipKnown_ && clip.on == current_.on && clip.rect == current_.rect) return;
    current_ = clip;
    clipKnown_ = true;
    bmw_clip(clip.on ? 1 : 0, clip.rect.x, clip.rect.y, clip.rect.w, clip.rect.h);
}

void WebRenderer::Draw(const Engine& engine, int w, int h) {
    walk_.Walk(engine, w, h);
    view_ = walk_.view();
    // Reset before the walk, so that incomplete() afterwards speaks of this frame alone.
    sprites_.waiting = false;
    bmw_frame_begin();
    // Forces the first SetClip of the frame through to the page, even if its clip equals the last
    // one of the previous frame.
    clipKnown_ = false;
    const Rect canvas = view_.CanvasPixels();
    // Both fills come before the clip is set, which would otherwise cut off the bars around the
    // game's area.
    bmw_fill_rect(0, 0, float(w), float(h), Rgb(letterbox), 1.0f);
    bmw_fill_rect(canvas.x, canvas.y, canvas.w, canvas.h, Rgb(background), 1.0f);

    SetClip(PixelClip{true, canvas});
    walk_.DrawWith(*this);
    bmw_frame_end();
    texts_.EndFrame();
}

void WebRenderer::Between(const SceneDraw& next) { SetClip(next.clip); }

void WebRenderer::DrawWorldText(const SceneDraw& d) { texts_.Draw(*d.text, d.box, d.scale, 1.0f); }

void WebRenderer::DrawText(const SceneDraw& d) { texts_.Draw(*d.text, d.box, d.scale, d.alpha); }

void WebRenderer::DrawSprite(const SceneDraw& d) {
    const SpriteRenderer& s = *d.sprite;
    const Rect& dst = d.box;
    const SpriteBook::Raster r = sprites_.Get(s.sprite, dst.w, dst.h);
    if (r.index < 0) return;
    // The source is the whole raster in its own pixels. Because of the size steps it is often
    // larger than dst, and the page scales it to fit.
    bmw_sprite_draw(r.index, r.w, r.h, 1, Rgb(d.colour), Alpha(d.colour, 1.0f), 0, 0, float(r.w), float(r.h), dst.x, dst.y,
                    dst.w, dst.h, d.angle, d.pivot.x, d.pivot.y, d.flip ? 1 : 0);
}

void WebRenderer::DrawParticles(const SceneDraw& d) {
    // One batch of squares.
    floats_.clear();
    int count = 0;
    const std::vector<ParticleDraw>& particles = walk_.particles();
    // The second test stops a range that runs past the end of the list.
    for (size_t i = d.first; i < d.first + d.count && i < particles.size(); ++i) {
        const ParticleDraw& p = particles[i];
        const float a = float(p.colour.a) / 255.0f;
        // Seven numbers per square, in the order bmw_fill_rects expects: x, y, width, height,
        // colour, opacity and a fixed 0. The colour is below 2^24, so a float holds it exactly.
        for (float v : {p.centre.x - p.half, p.centre.y - p.half, p.half * 2.0f, p.half * 2.0f, float(Rgb(p.colour)), a, 0.0f})
            floats_.push_back(v);
        ++count;
    }
    if (count > 0) bmw_fill_rects(floats_.data(), count);
}

void WebRenderer::DrawImage(const SceneDraw& d) {
    const Image& image = *d.image;
    const Rect& box = d.box;
    const Color colour = d.colour;
    const float alpha = d.alpha;
    const float a = Alpha(colour, alpha);
    const ImageFill fill = FillOf(image);
    const float radius = image.cornerRadius * view_.scale;
    auto outline = [&] {
        if (image.outlineWidth > 0.0f && image.outlineColor.a > 0) {
            // At most half the shorter side, so that opposite edges do not run over each other.
            const float width = std::min(image.outlineWidth * view_.scale, std::min(box.w, box.h) * 0.5f);
            bmw_outline_rounded(box.x, box.y, box.w, box.h, radius, width, Rgb(image.outlineColor), Alpha(image.outlineColor, alpha));
        }
    };
    // With nothing filled, a box without a sprite still shows its outline, while one with a sprite
    // draws nothing.
    if (fill.amount <= 0.0f) {
        if (image.sprite.empty()) outline();
        return;
    }
    const float fx0 = fill.x0, fx1 = fill.x1, fy0 = fill.y0, fy1 = fill.y1;

    if (image.sprite.empty()) {
        if (a > 0.0f) {
            if (fill.radial) {
                Radial(box, nullptr, colour, alpha, fill.amount, image.fillOrigin, image.fillClockwise);
            } else {
                const Rect part = fill.Kept(box);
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
            // A 100 x 50 sprite in a 200 x 200 box gets s = 2, so it covers 200 x 100 and starts
            // 50 below the top. With no natural size known, dst stays the whole box.
            const float s = std::min(box.w / n.x, box.h / n.y);
            dst = Rect{box.x + (box.w - n.x * s) * 0.5f, box.y + (box.h - n.y * s) * 0.5f, n.x * s, n.y * s};
        }
        r = sprites_.Get(image.sprite, dst.w, dst.h, false);
    } else {
        r = sprites_.Get(image.sprite, box.w, box.h);
    }
    if (r.index < 0 || a <= 0.0f) return;
    if (fill.radial) {
        Radial(dst, &r, colour, alpha, fill.amount, image.fillOrigin, image.fillClockwise);
        return;
    }
    // The fill cuts the source and the destination alike, so the picture is cropped and not
    // squeezed: a raster 112 wide with fx0 = 0 and fx1 = 0.25 gives a source 28 wide. Slices under
    // half a raster pixel are left out.
    const float sx = float(r.w) * fx0, sy = float(r.h) * fy0;
    const float sw = float(r.w) * (fx1 - fx0), sh = float(r.h) * (fy1 - fy0);
    if (sw < 0.5f || sh < 0.5f) return;
    const Rect part = fill.Kept(dst);
    bmw_sprite_draw(r.index, r.w, r.h, r.stretch ? 1 : 0, Rgb(colour), a, sx, sy, sw, sh, part.x, part.y, part.w, part.h,
                    d.angle, part.w * 0.5f, part.h * 0.5f, 0);
}

// Draws the part of r that a radial fill keeps, as one polygon. The fan's points are flattened
// into x, y pairs, so n is half the number of floats. Without a raster the sprite number is -1 and
// the shape is filled with the colour alone.
void WebRenderer::Radial(const Rect& r, const SpriteBook::Raster* raster, Color c, float alpha, float amount, int origin,
                         bool clockwise) {
    RadialFan(r, amount, origin, clockwise, fan_);
    floats_.clear();
    for (const Vec2& p : fan_) {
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
