#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/sdl/SvgRaster.h"

namespace bm::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Color Sdl(Color c, float alpha) {
    const float a = std::clamp(float(c.a) * alpha, 0.0f, 255.0f);
    return SDL_Color{c.r, c.g, c.b, Uint8(a + 0.5f)};
}

Color Scaled(Color c, float f) { return Color{Uint8(float(c.r) * f), Uint8(float(c.g) * f), Uint8(float(c.b) * f), c.a}; }

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) { return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE; }

SDL_Rect Outer(const SDL_FRect& r) {
    const int x0 = int(std::floor(r.x));
    const int y0 = int(std::floor(r.y));
    return SDL_Rect{x0, y0, int(std::ceil(r.x + r.w)) - x0, int(std::ceil(r.y + r.h)) - y0};
}

// Points around a rounded rectangle, clockwise from the top-left corner's arc.
void RoundedPath(const SDL_FRect& r, float radius, int segments, std::vector<SDL_FPoint>& out) {
    out.clear();
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const SDL_FPoint centres[4] = {{r.x + radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + r.h - radius}};
    for (int c = 0; c < 4; ++c) {
        const float start = kPi + float(c) * kPi * 0.5f;
        for (int i = 0; i <= segments; ++i) {
            const float a = start + (kPi * 0.5f) * float(i) / float(segments);
            out.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
}

int CornerSegments(float radius) { return std::clamp(int(radius / 2.0f), 3, 12); }

}  // namespace

CanvasView CanvasView::Letterbox(int w, int h) {
    CanvasView v;
    v.scale = std::min(float(w) / camera::kCanvasWidth, float(h) / camera::kCanvasHeight);
    if (v.scale <= 0.0f) v.scale = 1.0f;
    v.x0 = std::floor((float(w) - camera::kCanvasWidth * v.scale) * 0.5f);
    v.y0 = std::floor((float(h) - camera::kCanvasHeight * v.scale) * 0.5f);
    return v;
}

SDL_Rect CanvasView::CanvasPixels() const {
    return SDL_Rect{int(x0), int(y0), int(std::lround(camera::kCanvasWidth * scale)),
                    int(std::lround(camera::kCanvasHeight * scale))};
}

SpriteCache::~SpriteCache() {
    for (auto& [id, sprite] : sprites_)
        for (Entry& e : sprite.sizes)
            if (e.tex) SDL_DestroyTexture(e.tex);
}

size_t SpriteCache::textures() const {
    size_t n = 0;
    for (const auto& [id, sprite] : sprites_) n += sprite.sizes.size();
    return n;
}

SDL_Texture* SpriteCache::Get(const std::string& id, float w, float h, bool stretch) {
    if (id.empty() || w < 0.5f || h < 0.5f) return nullptr;
    if (unknown_.count(id)) return nullptr;
    const float scale = std::min(1.0f, 4096.0f / std::max(w, h));
    const int rw = std::max(1, int(std::ceil(w * scale - 1e-3f)));
    const int rh = std::max(1, int(std::ceil(h * scale - 1e-3f)));
    auto it = sprites_.find(id);
    if (it != sprites_.end()) {
        // The smallest kept texture of this shape that is at least the size asked for and at
        // most a quarter larger.
        Entry* best = nullptr;
        // A fitted picture keeps its own shape, so it reaches the box on one side only.
        for (Entry& e : it->second.sizes) {
            if (e.stretch != stretch) continue;
            if (float(e.w) > float(rw) * 1.25f + 1.0f || float(e.h) > float(rh) * 1.25f + 1.0f) continue;
            if (stretch ? (e.w < rw || e.h < rh) : (e.w < rw && e.h < rh)) continue;
            if (!best || e.w < best->w) best = &e;
        }
        if (best) {
            best->lastUse = ++clock_;
            return best->tex;
        }
    } else {
        std::optional<std::string> text = assets_.svg ? assets_.svg(id) : std::nullopt;
        if (!text || text->empty()) {
            unknown_.insert(id);
            if (log_) log_->Write("Unknown sprite: " + id);
            return nullptr;
        }
        it = sprites_.emplace(id, Sprite{std::move(*text), {}}).first;
    }
    return Rasterise(it->second, id, rw, rh, stretch);
}

SDL_Texture* SpriteCache::Rasterise(Sprite& sprite, const std::string& id, int rw, int rh, bool stretch) {
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    SDL_Surface* raster = stretch ? RasteriseSvgStretched(sprite.svg, rw, rh) : RasteriseSvg(sprite.svg, rw, rh);
    if (SDL_Surface* s = raster) {
        // A picture without any transparency (a background) is copied without blending,
        // unless it is drawn faded.
        opaque = SDL_LockSurface(s) == 0;
        for (int y = 0; opaque && y < s->h; ++y) {
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x)
                if (row[x * 4 + 3] != 255) {
                    opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(s);
        tex = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        if (tex && serials_) serials_->Mark(tex);
    }
    if (!tex) {
        unknown_.insert(id);
        if (log_) log_->Write("Sprite cannot be drawn: " + id);
        return nullptr;
    }
    ++rasterised_;
    int tw = rw, th = rh;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (int(sprite.sizes.size()) >= kSizesPerSprite) {
        size_t oldest = 0;
        for (size_t i = 1; i < sprite.sizes.size(); ++i)
            if (sprite.sizes[i].lastUse < sprite.sizes[oldest].lastUse) oldest = i;
        // A texture the frame being recorded draws stays until the frame is drawn.
        if (sprite.sizes[oldest].lastUse <= frameStart_) Drop(sprite, oldest);
    }
    sprite.sizes.push_back(Entry{tex, tw, th, stretch, opaque, ++clock_});
    if (opaque) opaque_.insert(tex);
    pixels_ += long(tw) * long(th);
    if (pixels_ > budget_) Evict(tex);
    return tex;
}

void SpriteCache::Drop(Sprite& sprite, size_t index) {
    Entry& e = sprite.sizes[index];
    int tw = 0, th = 0;
    if (e.tex && SDL_QueryTexture(e.tex, nullptr, nullptr, &tw, &th) == 0) pixels_ -= long(tw) * long(th);
    opaque_.erase(e.tex);
    if (e.tex) SDL_DestroyTexture(e.tex);
    sprite.sizes.erase(sprite.sizes.begin() + std::ptrdiff_t(index));
}

void SpriteCache::Evict(const SDL_Texture* keep) {
    // The least recently drawn first, down to three quarters of the budget so that eviction
    // does not run again at the very next new texture.
    std::vector<std::tuple<long, std::string, SDL_Texture*>> order;
    for (auto& [id, sprite] : sprites_)
        for (Entry& e : sprite.sizes)
            if (e.tex != keep && e.lastUse <= frameStart_) order.emplace_back(e.lastUse, id, e.tex);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    const long target = budget_ / 4 * 3;
    for (auto& [use, id, tex] : order) {
        if (pixels_ <= target) break;
        Sprite& sprite = sprites_.find(id)->second;
        for (size_t i = 0; i < sprite.sizes.size(); ++i)
            if (sprite.sizes[i].tex == tex) {
                Drop(sprite, i);
                break;
            }
    }
}

void SpriteCache::PrepareAlpha(SDL_Texture* tex, Uint8 alpha) const {
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_SetTextureBlendMode(tex, alpha == 255 && opaque_.count(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const AssetSource& assets, Log* log)
    : renderer_(renderer), log_(log), sprites_(renderer, assets, log), texts_(renderer, log) {
    sprites_.SetSerials(&serials_);
    texts_.Attach(&list_, &serials_);
}

void SceneRenderer::SetClip(const Clip& clip) { list_.SetClip(clip.on ? &clip.rect : nullptr); }

void SceneRenderer::Draw(const Engine& engine) {
    Record(engine);
    list_.Execute(renderer_);
    EndFrame();
}

void SceneRenderer::Record(const Engine& engine) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::swap(list_, before_);
    list_.Reset(w, h);
    sprites_.BeginFrame();
    view_ = CanvasView::Letterbox(w, h);
    // The canvas colour everywhere, then the bars beside or above and below it.
    list_.Clear(SDL_Color{background.r, background.g, background.b, 255});
    const SDL_Rect canvas = view_.CanvasPixels();
    const SDL_Rect bars[4] = {{0, 0, canvas.x, h},
                              {canvas.x + canvas.w, 0, w - canvas.x - canvas.w, h},
                              {0, 0, w, canvas.y},
                              {0, canvas.y + canvas.h, w, h - canvas.y - canvas.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            list_.Fill(SDL_FRect{float(bar.x), float(bar.y), float(bar.w), float(bar.h)},
                       SDL_Color{letterbox.r, letterbox.g, letterbox.b, 255}, SDL_BLENDMODE_NONE);

    Clip clip{true, canvas};
    SetClip(clip);
    DrawWorld(engine);
    DrawUi(const_cast<Engine&>(engine).ui(), 1.0f, clip);
    list_.SetClip(nullptr);
}

std::vector<SDL_Rect> SceneRenderer::Damage(int maxRects) const { return list_.Damage(before_, maxRects); }

void SceneRenderer::Execute(const std::vector<SDL_Rect>* only) {
    if (only) list_.Execute(renderer_, *only);
    else list_.Execute(renderer_);
}

void SceneRenderer::EndFrame() { texts_.EndFrame(); }

void SceneRenderer::DrawWorld(const Engine& engine) {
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
        const SDL_FRect dst = view_.ToPixels(Rect{topLeft.x, topLeft.y, wr.w * camera::kUnitsPerWorld, wr.h * camera::kUnitsPerWorld});
        // A sprite scaled down (a dying monster shrinking) is drawn from its full-size texture.
        const Vec2 ws = s.gameObject().WorldScale();
        const float shrinkX = std::clamp(std::fabs(ws.x), 1e-3f, 1.0f);
        const float shrinkY = std::clamp(std::fabs(ws.y), 1e-3f, 1.0f);
        SDL_Texture* tex = sprites_.Get(s.sprite, dst.w / shrinkX, dst.h / shrinkY);
        if (!tex) continue;
        const SDL_Color c = Sdl(s.color, 1.0f);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        sprites_.PrepareAlpha(tex, c.a);
        float angle = 0.0f;
        for (const GameObject* o = &s.gameObject(); o; o = o->parent()) angle += o->rotation;
        const bool flip = s.flipX != (ws.x < 0.0f);
        const SDL_FPoint centre{dst.w * s.pivot.x, dst.h * (1.0f - s.pivot.y)};
        list_.Copy(tex, nullptr, dst, -double(angle), &centre, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }

    // Particles: one batch of squares.
    verts_.clear();
    indices_.clear();
    for (const ParticleEmitter* e : emitters) {
        for (const Particle& p : e->particles()) {
            const float t = p.life > 0.0f ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
            auto mix = [t](uint8_t a, uint8_t b) { return Uint8(float(a) + (float(b) - float(a)) * t + 0.5f); };
            const SDL_Color c{mix(e->startColor.r, e->endColor.r), mix(e->startColor.g, e->endColor.g),
                              mix(e->startColor.b, e->endColor.b), mix(e->startColor.a, e->endColor.a)};
            const SDL_FPoint centre = view_.ToPixels(camera::WorldToCanvas(p.pos));
            const float half = p.size * camera::kUnitsPerWorld * view_.scale * 0.5f;
            // A four-pointed spark: long points on the axes, short ones between them.
            const int base = int(verts_.size());
            verts_.push_back({centre, c, {0, 0}});
            const float r = half * 1.5f, q = half * 0.45f;
            const SDL_FPoint rim[8] = {{0, -r}, {q, -q}, {r, 0}, {q, q}, {0, r}, {-q, q}, {-r, 0}, {-q, -q}};
            for (const SDL_FPoint& o : rim) verts_.push_back({{centre.x + o.x, centre.y + o.y}, c, {0, 0}});
            for (int i = 0; i < 8; ++i) {
                indices_.push_back(base);
                indices_.push_back(base + 1 + i);
                indices_.push_back(base + 1 + (i + 1) % 8);
            }
        }
    }
    if (!verts_.empty())
        list_.Geometry(nullptr, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));

    // Texts in the world (floating numbers): centred on their object, the object's world scale
    // giving layout units per font unit, the rectangle's size from its sizeDelta. Outlined
    // numbers go into one batch from the glyph atlas; any other text is drawn on its own, after
    // the batch so far, so the order stays the tree order.
    for (const Text* t : worldTexts) {
        const GameObject& o = t->gameObject();
        const float k = std::fabs(o.WorldScale().y) * camera::kUnitsPerWorld;
        if (k <= 0.0f) continue;
        const Vec2 c = camera::WorldToCanvas(o.WorldPosition());
        const Vec2 size = o.rect.sizeDelta * k;
        const Rect r{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
        const SDL_FRect box = view_.ToPixels(r);
        if (texts_.QueueBatched(*t, box, view_.scale * k, 1.0f)) continue;
        texts_.DrawBatch();
        texts_.Draw(*t, box, view_.scale * k, 1.0f);
    }
    texts_.DrawBatch();
}

void SceneRenderer::DrawUi(const GameObject& o, float alpha, Clip clip) {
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
            SDL_Rect r;
            if (!Intersect(clip.rect, Outer(view_.ToPixels(o.ScaledCanvasRect())), r)) return;
            clip.rect = r;
        }
    }
    // A copy is not needed: drawing changes nothing in the tree.
    for (auto& ch : o.children()) DrawUi(*ch, alpha, clip);
}

void SceneRenderer::DrawImage(const Image& image, const GameObject& o, float alpha) {
    const SDL_FRect box = view_.ToPixels(o.ScaledCanvasRect());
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
    const SDL_Color c = Sdl(colour, alpha);
    const float amount = image.fill == FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        if (image.sprite.empty() && image.outlineWidth > 0.0f)
            Outline(box, image.cornerRadius * view_.scale, image.outlineWidth * view_.scale, Sdl(image.outlineColor, alpha));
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
        if (c.a > 0) {
            if (radial) {
                Radial(box, nullptr, c, amount, image.fillOrigin, image.fillClockwise);
            } else {
                const SDL_FRect part{box.x + box.w * fx0, box.y + box.h * fy0, box.w * (fx1 - fx0), box.h * (fy1 - fy0)};
                FillRounded(part, image.cornerRadius * view_.scale, c);
            }
        }
        if (image.outlineWidth > 0.0f)
            Outline(box, image.cornerRadius * view_.scale, image.outlineWidth * view_.scale, Sdl(image.outlineColor, alpha));
        return;
    }

    // An element scaled down (popping in or out) is drawn from the texture of its laid-out size.
    const Rect plain = o.CanvasRect();
    const float shrinkX = plain.w > 0.0f ? std::clamp(box.w / (plain.w * view_.scale), 1e-3f, 1.0f) : 1.0f;
    const float shrinkY = plain.h > 0.0f ? std::clamp(box.h / (plain.h * view_.scale), 1e-3f, 1.0f) : 1.0f;
    SDL_FRect dst = box;
    SDL_Texture* tex = nullptr;
    if (image.preserveAspect) {
        // Fit the sprite's own shape inside the box.
        SDL_Texture* probe = sprites_.Get(image.sprite, box.w / shrinkX, box.h / shrinkY, false);
        int tw = 0, th = 0;
        if (probe && SDL_QueryTexture(probe, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
            const float s = std::min(box.w / float(tw), box.h / float(th));
            dst = SDL_FRect{box.x + (box.w - float(tw) * s) * 0.5f, box.y + (box.h - float(th) * s) * 0.5f, float(tw) * s,
                            float(th) * s};
        }
        tex = sprites_.Get(image.sprite, dst.w / shrinkX, dst.h / shrinkY, false);
    } else {
        tex = sprites_.Get(image.sprite, box.w / shrinkX, box.h / shrinkY);
    }
    if (!tex || c.a == 0) return;
    if (radial) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        Radial(dst, tex, c, amount, image.fillOrigin, image.fillClockwise);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    sprites_.PrepareAlpha(tex, c.a);
    const SDL_Rect src{int(std::lround(float(tw) * fx0)), int(std::lround(float(th) * fy0)),
                       std::max(0, int(std::lround(float(tw) * (fx1 - fx0)))), std::max(0, int(std::lround(float(th) * (fy1 - fy0))))};
    if (src.w == 0 || src.h == 0) return;
    const SDL_FRect part{dst.x + dst.w * fx0, dst.y + dst.h * fy0, dst.w * (fx1 - fx0), dst.h * (fy1 - fy0)};
    const double angle = o.rotation;
    list_.Copy(tex, &src, part, angle);
}

void SceneRenderer::FillRounded(const SDL_FRect& r, float radius, SDL_Color c) {
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
    if (radius < 0.75f) {
        list_.Fill(r, c, SDL_BLENDMODE_BLEND);
        return;
    }
    std::vector<SDL_FPoint> path;
    RoundedPath(r, radius, CornerSegments(radius), path);
    verts_.clear();
    indices_.clear();
    verts_.push_back({{r.x + r.w * 0.5f, r.y + r.h * 0.5f}, c, {0, 0}});
    for (auto& p : path) verts_.push_back({p, c, {0, 0}});
    const int n = int(path.size());
    for (int i = 0; i < n; ++i) {
        indices_.push_back(0);
        indices_.push_back(1 + i);
        indices_.push_back(1 + (i + 1) % n);
    }
    list_.Geometry(nullptr, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

void SceneRenderer::Outline(const SDL_FRect& r, float radius, float width, SDL_Color c) {
    if (c.a == 0 || width <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return;
    width = std::min(width, std::min(r.w, r.h) * 0.5f);
    radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
    const int segments = radius < 0.75f ? 1 : CornerSegments(radius);
    std::vector<SDL_FPoint> outer, inner;
    RoundedPath(r, radius, segments, outer);
    const SDL_FRect in{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
    RoundedPath(in, std::max(0.0f, radius - width), segments, inner);
    verts_.clear();
    indices_.clear();
    const int n = int(outer.size());
    for (int i = 0; i < n; ++i) {
        verts_.push_back({outer[size_t(i)], c, {0, 0}});
        verts_.push_back({inner[size_t(i)], c, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        const int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
        for (int k : {o0, o1, i0, i0, o1, i1}) indices_.push_back(k);
    }
    list_.Geometry(nullptr, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

void SceneRenderer::Radial(const SDL_FRect& r, SDL_Texture* tex, SDL_Color c, float amount, int origin, bool clockwise) {
    // Angles run clockwise on screen from straight up; origin 0 top, 1 right, 2 bottom, 3 left.
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    const SDL_FPoint centre{r.x + hw, r.y + hh};
    const float start = float(((origin % 4) + 4) % 4) * kPi * 0.5f;
    const float sweep = amount * 2.0f * kPi * (clockwise ? 1.0f : -1.0f);
    const float end = start + sweep;
    auto point = [&](float a) {
        const float dx = std::sin(a), dy = -std::cos(a);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return SDL_FPoint{centre.x + dx * t, centre.y + dy * t};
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

    verts_.clear();
    indices_.clear();
    auto vertex = [&](SDL_FPoint p) {
        return SDL_Vertex{p, c, {r.w > 0 ? (p.x - r.x) / r.w : 0.0f, r.h > 0 ? (p.y - r.y) / r.h : 0.0f}};
    };
    verts_.push_back(vertex(centre));
    for (float a : angles) verts_.push_back(vertex(point(a)));
    for (int i = 1; i + 1 < int(verts_.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    list_.Geometry(tex, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

}  // namespace bm::sdl
