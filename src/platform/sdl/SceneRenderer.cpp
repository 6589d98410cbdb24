/*
 * Turns an engine's scene into a recorded list of SDL draws and keeps the textures those draws
 * use. Record swaps in a fresh list, marks the frame's start in the sprite cache and lets the
 * scene walk call back into the Draw methods. These fetch textures rasterised from SVG, or build
 * triangles for rounded shapes, outlines, sparks and radial fills. Execute then plays the list
 * whole or in parts, and EndFrame follows. Textures handed out since the frame's start must
 * outlive Execute, so the cache spares them when it makes room.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/sdl/SvgRaster.h"

namespace bm::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

// The clamp keeps an opacity factor above 1 from wrapping round in the 8-bit alpha, and adding a
// half rounds to nearest: alpha 255 at 0.5 is 127.5 and becomes 128.
SDL_Color Sdl(Color c, float alpha) {
    const float a = std::clamp(float(c.a) * alpha, 0.0f, 255.0f);
    return SDL_Color{c.r, c.g, c.b, Uint8(a + 0.5f)};
}

// Points around a rounded rectangle, clockwise from the top-left corner's arc.
void RoundedPath(const SDL_FRect& r, float radius, int segments, std::vector<SDL_FPoint>& out) {
    out.clear();
    // Half the shorter side is the largest radius at which the corner centres do not cross over.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const SDL_FPoint centres[4] = {{r.x + radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + r.h - radius}};
    for (int c = 0; c < 4; ++c) {
        // With y pointing down, angle pi points left and growing angles run clockwise on screen,
        // so corner 0 turns from left to top and each next corner starts a quarter turn further.
        const float start = kPi + float(c) * kPi * 0.5f;
        // Both ends of the arc are included, so a path has 4 * (segments + 1) points, 16 for 3
        // segments. Outline relies on this count being the same for any radius.
        for (int i = 0; i <= segments; ++i) {
            const float a = start + (kPi * 0.5f) * float(i) / float(segments);
            out.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
}

// One segment for every two pixels of radius, within limits: radius 4 gives 3, radius 10 gives 5,
// radius 40 gives 12.
int CornerSegments(float radius) { return std::clamp(int(radius / 2.0f), 3, 12); }

}  // namespace

// Scans each pixel's alpha once for both answers. A picture that is null, not 32-bit or cannot be
// locked is reported as visible all over and not opaque, the answer that loses no pixels when
// drawn.
SDL_Rect PictureInk(SDL_Surface* s, bool* opaque) {
    if (opaque) *opaque = false;
    if (!s || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return SDL_Rect{0, 0, s ? s->w : 0, s ? s->h : 0};
    const Uint32 alphaMask = s->format->Amask;
    // A format without an alpha channel has mask 0: it is never reported opaque, and below each of
    // its pixels counts as visible.
    bool solid = alphaMask != 0;
    // The bounds start inside out, so the first visible pixel sets all four, and x1 stays -1 when
    // there is none.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may include padding, so the row is found by byte offset before
        // the cast.
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 a = row[x] & alphaMask;
            if (a != alphaMask) solid = false;
            if (a != 0 || alphaMask == 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    SDL_UnlockSurface(s);
    if (opaque) *opaque = solid;
    if (x1 < 0) return SDL_Rect{0, 0, 0, 0};
    // x1 and y1 are inclusive, so adding 2 gives the exclusive edge plus the margin pixel. Ink in
    // columns 3 to 6 of a picture 10 wide gives l = 2, right edge 8 and width 6.
    const int l = std::max(0, x0 - 1), t = std::max(0, y0 - 1);
    return SDL_Rect{l, t, std::min(s->w, x1 + 2) - l, std::min(s->h, y1 + 2) - t};
}

// Must run while the renderer still exists, since SDL_DestroyRenderer frees the renderer's
// textures itself.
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
    // A sprite that failed once is refused here from then on, so its failure is logged once and
    // not on every frame.
    if (unknown_.count(id)) return nullptr;
    // One factor for both sides caps the longer one at 4096 and keeps the shape: 8192 x 2048
    // becomes 4096 x 1024.
    const float scale = std::min(1.0f, 4096.0f / std::max(w, h));
    // The small subtraction absorbs float error from the callers' divisions: 100.0004 asks for 100
    // pixels, not 101.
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
            // The extra pixel gives small sizes some slack beyond the quarter: a request for 100
            // accepts up to 126, one for 2 accepts 3.
            if (float(e.w) > float(rw) * 1.25f + 1.0f || float(e.h) > float(rh) * 1.25f + 1.0f) continue;
            // A square picture fitted into 200 x 100 is kept as 100 x 100. It is narrower than the
            // box but reaches its height, so only a texture short on both sides is refused.
            if (stretch ? (e.w < rw || e.h < rh) : (e.w < rw && e.h < rh)) continue;
            if (!best || e.w < best->w) best = &e;
        }
        if (best) {
            // The clock counts uses, not time. Moving past frameStart_ is what protects this
            // texture from being dropped during the current frame.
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
        // The SVG text stays with the sprite, so further sizes, and sizes dropped earlier, are
        // rasterised without asking the asset source again.
        it = sprites_.emplace(id, Sprite{std::move(*text), {}}).first;
    }
    return Rasterise(it->second, id, rw, rh, stretch);
}

SDL_Texture* SpriteCache::Rasterise(Sprite& sprite, const std::string& id, int rw, int rh, bool stretch) {
    SDL_Texture* tex = nullptr;
    bool opaque = false;
    SDL_Rect ink{0, 0, 0, 0};
    SDL_Surface* raster = stretch ? RasteriseSvgStretched(sprite.svg, rw, rh) : RasteriseSvg(sprite.svg, rw, rh);
    if (SDL_Surface* s = raster) {
        // A picture without any transparency (a background) is copied without blending,
        // unless it is drawn faded; one with clear margins (most figures) is drawn without them.
        ink = PictureInk(s, &opaque);
        tex = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        if (tex && serials_) serials_->Mark(tex);
    }
    // The failure blocks the id as a whole: Get checks unknown_ before it looks at the sizes kept.
    if (!tex) {
        unknown_.insert(id);
        if (log_) log_->Write("Sprite cannot be drawn: " + id);
        return nullptr;
    }
    ++rasterised_;
    int tw = rw, th = rh;
    // A fitted picture can come out smaller than the box asked for. The real size is kept, because
    // Get compares against it and the pixel total counts it.
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // Room is made before the new entry is added. When even the oldest size belongs to the current
    // frame nothing is dropped, so a sprite can hold more than kSizesPerSprite for a while.
    if (int(sprite.sizes.size()) >= kSizesPerSprite) {
        size_t oldest = 0;
        for (size_t i = 1; i < sprite.sizes.size(); ++i)
            if (sprite.sizes[i].lastUse < sprite.sizes[oldest].lastUse) oldest = i;
        // A texture the frame being recorded draws stays until the frame is drawn.
        if (sprite.sizes[oldest].lastUse <= frameStart_) Drop(sprite, oldest);
    }
    sprite.sizes.push_back(Entry{tex, tw, th, stretch, opaque, ++clock_});
    if (opaque) opaque_.insert(tex);
    // Only a picture with margins to skip gets an entry, which is why Ink answers null for a
    // texture that is visible all over.
    if (ink.x != 0 || ink.y != 0 || ink.w != tw || ink.h != th) ink_[tex] = ink;
    pixels_ += long(tw) * long(th);
    if (pixels_ > budget_) Evict(tex);
    return tex;
}

// The texture leaves the opaque and ink tables before it is destroyed: SDL may give a later
// texture the same address, which would then inherit this one's entries. Erasing shifts the later
// entries, so indices and pointers into sizes no longer hold afterwards.
void SpriteCache::Drop(Sprite& sprite, size_t index) {
    Entry& e = sprite.sizes[index];
    int tw = 0, th = 0;
    if (e.tex && SDL_QueryTexture(e.tex, nullptr, nullptr, &tw, &th) == 0) pixels_ -= long(tw) * long(th);
    opaque_.erase(e.tex);
    ink_.erase(e.tex);
    if (e.tex) SDL_DestroyTexture(e.tex);
    sprite.sizes.erase(sprite.sizes.begin() + std::ptrdiff_t(index));
}

// Candidates are gathered first and looked up again by texture, since each Drop shifts the entries
// of its sprite. Textures used in the current frame are not candidates, so the total can stay
// above the budget until a later rasterisation evicts again.
void SpriteCache::Evict(const SDL_Texture* keep) {
    // The least recently drawn first, down to three quarters of the budget so that eviction
    // does not run again at the very next new texture.
    std::vector<std::tuple<long, std::string, SDL_Texture*>> order;
    for (auto& [id, sprite] : sprites_)
        for (Entry& e : sprite.sizes)
            if (e.tex != keep && e.lastUse <= frameStart_) order.emplace_back(e.lastUse, id, e.tex);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    // For the default budget of 8388608 pixels this is 6291456.
    const long target = budget_ / 4 * 3;
    for (auto& [use, id, tex] : order) {
        if (pixels_ <= target) break;
        // The lookup succeeds because dropping textures never removes the sprite itself, even when
        // its last size goes.
        Sprite& sprite = sprites_.find(id)->second;
        for (size_t i = 0; i < sprite.sizes.size(); ++i)
            if (sprite.sizes[i].tex == tex) {
                Drop(sprite, i);
                break;
            }
    }
}

long SpriteCache::BudgetFor(int w, int h) {
    constexpr long kLeast = 2L * 1024 * 1024;
    // 720 x 1280 gives 3686400 pixels, between the limits; 3840 x 2160 would give about 33 million
    // and is held to kDefaultBudget; an empty or negative size gets kLeast.
    return std::clamp(4L * long(std::max(0, w)) * long(std::max(0, h)), kLeast, kDefaultBudget);
}

const SDL_Rect* SpriteCache::Ink(const SDL_Texture* tex) const {
    const auto it = ink_.find(tex);
    return it == ink_.end() ? nullptr : &it->second;
}

void SpriteCache::PrepareAlpha(SDL_Texture* tex, Uint8 alpha) const {
    SDL_SetTextureAlphaMod(tex, alpha);
    // Skipping the blend is right only when both the picture and the draw are fully opaque; at
    // alpha 254 the same background has to blend again.
    SDL_SetTextureBlendMode(tex, alpha == 255 && opaque_.count(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const AssetSource& assets, Log* log)
    : renderer_(renderer), log_(log), sprites_(renderer, assets, log), texts_(renderer, log) {
    // The sprite cache, the text renderer and the list work with the same serials. They are
    // declared before both users in the class, so they are destroyed after them.
    sprites_.SetSerials(&serials_);
    texts_.Attach(&list_, &serials_);
}

void SceneRenderer::SetClip(const PixelClip& clip) {
    const SDL_Rect rect = ToSdlPixels(clip.rect);
    list_.SetClip(clip.on ? &rect : nullptr);
}

void SceneRenderer::Draw(const Engine& engine) {
    Record(engine);
    list_.Execute(renderer_);
    EndFrame();
}

void SceneRenderer::Record(const Engine& engine) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The last frame becomes the one Damage compares with, and the list from two frames ago is
    // reused. Damage therefore describes only the step from the previous recording, so a recorded
    // frame whose changes are not drawn leaves a kept picture out of date.
    std::swap(list_, before_);
    list_.Reset(w, h);
    // Must come before the walk: Get stamps what it hands out with later clock values, and this
    // mark separates them from textures that may go.
    sprites_.BeginFrame();
    // This only moves the limit; after the output shrinks, textures are evicted when the next new
    // one is rasterised.
    sprites_.FitBudget(w, h);
    walk_.Walk(engine, w, h);
    view_ = walk_.view();
    // The canvas colour everywhere, then the bars beside or above and below it.
    list_.Clear(SDL_Color{background.r, background.g, background.b, 255});
    const SDL_Rect canvas = ToSdlPixels(view_.CanvasPixels());
    // With an output 1000 wide and a canvas 360 wide at x 320, the side bars are 320 wide each.
    // The bars above and below then have no height and are skipped.
    const SDL_Rect bars[4] = {{0, 0, canvas.x, h},
                              {canvas.x + canvas.w, 0, w - canvas.x - canvas.w, h},
                              {0, 0, w, canvas.y},
                              {0, canvas.y + canvas.h, w, h - canvas.y - canvas.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            list_.Fill(SDL_FRect{float(bar.x), float(bar.y), float(bar.w), float(bar.h)},
                       SDL_Color{letterbox.r, letterbox.g, letterbox.b, 255}, SDL_BLENDMODE_NONE);

    // Outlined texts in the world go into one batch from the glyph atlas; anything else drawn
    // first ends the batch so far, so the order stays the walk's.
    walk_.DrawWith(*this);
    // World texts at the end of the walk have no later draw to end their batch, so it is ended
    // here, before the clip is lifted.
    texts_.DrawBatch();
    list_.SetClip(nullptr);
}

std::vector<SDL_Rect> SceneRenderer::Damage(int maxRects) const { return list_.Damage(before_, maxRects); }

void SceneRenderer::Execute(const std::vector<SDL_Rect>* only) {
    if (only) list_.Execute(renderer_, *only);
    else list_.Execute(renderer_);
}

void SceneRenderer::EndFrame() { texts_.EndFrame(); }

void SceneRenderer::Between(const SceneDraw& next) {
    // Ending the batch before the clip changes keeps the queued texts from being recorded under
    // the clip of the draw that follows them.
    if (next.kind != SceneDraw::Kind::WorldText) texts_.DrawBatch();
    SetClip(next.clip);
}

void SceneRenderer::DrawWorldText(const SceneDraw& d) {
    // A text the batch does not take is drawn by itself, after the batch so far, so that texts
    // queued earlier stay beneath it.
    if (texts_.QueueBatched(*d.text, ToSdl(d.box), d.scale, 1.0f)) return;
    texts_.DrawBatch();
    texts_.Draw(*d.text, ToSdl(d.box), d.scale, 1.0f);
}

void SceneRenderer::DrawText(const SceneDraw& d) { texts_.Draw(*d.text, ToSdl(d.box), d.scale, d.alpha); }

void SceneRenderer::DrawSprite(const SceneDraw& d) {
    const SpriteRenderer& s = *d.sprite;
    const SDL_FRect dst = ToSdl(d.box);
    // A sprite scaled down (a dying monster shrinking) is drawn from its full-size texture.
    const float shrinkX = std::clamp(std::fabs(d.worldScale.x), 1e-3f, 1.0f);
    // A box 50 high at world scale 0.5 asks for a texture 100 high, the same one as before the
    // shrinking. The lower limit avoids dividing by zero, and the upper one lets an enlarged
    // sprite get a sharper texture.
    const float shrinkY = std::clamp(std::fabs(d.worldScale.y), 1e-3f, 1.0f);
    SDL_Texture* tex = sprites_.Get(s.sprite, dst.w / shrinkX, dst.h / shrinkY);
    if (!tex) return;
    const SDL_Color c = Sdl(d.colour, 1.0f);
    // The texture is shared by every draw of this sprite and size, so tint and opacity are set
    // anew for each one.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    sprites_.PrepareAlpha(tex, c.a);
    const SDL_FPoint centre{d.pivot.x, d.pivot.y};
    list_.Copy(tex, nullptr, dst, double(d.angle), &centre, d.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, sprites_.Ink(tex));
}

void SceneRenderer::DrawParticles(const SceneDraw& d) {
    // One batch of four-pointed sparks: long points on the axes, short ones between them.
    verts_.clear();
    indices_.clear();
    const std::vector<ParticleDraw>& particles = walk_.particles();
    // The second condition keeps a range that runs past the particle list from reading beyond its
    // end.
    for (size_t i = d.first; i < d.first + d.count && i < particles.size(); ++i) {
        const ParticleDraw& p = particles[i];
        const SDL_Color c{p.colour.r, p.colour.g, p.colour.b, p.colour.a};
        const SDL_FPoint centre{p.centre.x, p.centre.y};
        const int base = int(verts_.size());
        verts_.push_back({centre, c, {0, 0}});
        // Each spark is a centre and eight rim points, 9 vertices and 24 indices. A half size of 4
        // puts the long points 6 from the centre and the short ones 1.8 away on both axes.
        const float r = p.half * 1.5f, q = p.half * 0.45f;
        const SDL_FPoint rim[8] = {{0, -r}, {q, -q}, {r, 0}, {q, q}, {0, r}, {-q, q}, {-r, 0}, {-q, -q}};
        for (const SDL_FPoint& o : rim) verts_.push_back({{centre.x + o.x, centre.y + o.y}, c, {0, 0}});
        for (int k = 0; k < 8; ++k) {
            indices_.push_back(base);
            indices_.push_back(base + 1 + k);
            // The remainder joins the last rim point to the first, closing the star.
            indices_.push_back(base + 1 + (k + 1) % 8);
        }
    }
    if (!verts_.empty())
        list_.Geometry(nullptr, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

// An image without a sprite is a plain fill with an optional outline; one with a sprite is a
// texture, fitted or stretched. Either can be cut to its fill amount, as a straight part or a
// radial fan.
void SceneRenderer::DrawImage(const SceneDraw& d) {
    const Image& image = *d.image;
    const SDL_FRect box = ToSdl(d.box);
    const float alpha = d.alpha;
    const SDL_Color c = Sdl(d.colour, alpha);
    const ImageFill fill = FillOf(image);
    // An empty fill hides the picture or colour, but a plain image keeps its outline, so an empty
    // bar still shows its frame.
    if (fill.amount <= 0.0f) {
        if (image.sprite.empty() && image.outlineWidth > 0.0f)
            Outline(box, image.cornerRadius * view_.scale, image.outlineWidth * view_.scale, Sdl(image.outlineColor, alpha));
        return;
    }
    const float fx0 = fill.x0, fx1 = fill.x1, fy0 = fill.y0, fy1 = fill.y1;

    if (image.sprite.empty()) {
        if (c.a > 0) {
            if (fill.radial) {
                Radial(box, nullptr, c, fill.amount, image.fillOrigin, image.fillClockwise);
            } else {
                // The kept part is rounded as a rectangle of its own, so a partly filled bar has
                // round corners at the cut as well.
                const SDL_FRect part = ToSdl(fill.Kept(FromSdl(box)));
                FillRounded(part, image.cornerRadius * view_.scale, c);
            }
        }
        if (image.outlineWidth > 0.0f)
            Outline(box, image.cornerRadius * view_.scale, image.outlineWidth * view_.scale, Sdl(image.outlineColor, alpha));
        return;
    }

    // An element scaled down (popping in or out) is drawn from the texture of its laid-out size.
    const float shrinkX = d.plain.w > 0.0f ? std::clamp(box.w / d.plain.w, 1e-3f, 1.0f) : 1.0f;
    const float shrinkY = d.plain.h > 0.0f ? std::clamp(box.h / d.plain.h, 1e-3f, 1.0f) : 1.0f;
    SDL_FRect dst = box;
    SDL_Texture* tex = nullptr;
    if (image.preserveAspect) {
        // Fit the sprite's own shape inside the box.
        SDL_Texture* probe = sprites_.Get(image.sprite, box.w / shrinkX, box.h / shrinkY, false);
        int tw = 0, th = 0;
        if (probe && SDL_QueryTexture(probe, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
            // The texture supplies the sprite's proportions. For a box of 200 x 100 and a texture
            // of 100 x 100, s is 1 and dst is 100 x 100, moved 50 to the right to sit centred.
            const float s = std::min(box.w / float(tw), box.h / float(th));
            dst = SDL_FRect{box.x + (box.w - float(tw) * s) * 0.5f, box.y + (box.h - float(th) * s) * 0.5f, float(tw) * s,
                            float(th) * s};
        }
        tex = sprites_.Get(image.sprite, dst.w / shrinkX, dst.h / shrinkY, false);
    } else {
        tex = sprites_.Get(image.sprite, box.w / shrinkX, box.h / shrinkY);
    }
    // The alpha test comes after the lookup, so an image that is still fully transparent already
    // has its texture when it fades in.
    if (!tex || c.a == 0) return;
    if (fill.radial) {
        // The fan's vertices carry tint and opacity, so the shared texture is put back to neutral.
        // Blending is set because an earlier opaque draw may have turned it off.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        Radial(dst, tex, c, fill.amount, image.fillOrigin, image.fillClockwise);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    sprites_.PrepareAlpha(tex, c.a);
    // The source is cut by the fill's fractions, so the picture is revealed and not squeezed.
    // Edges round to whole texels: a fill of 0.4 over 101 texels takes 40, and one that rounds to
    // none draws nothing.
    const SDL_Rect src{int(std::lround(float(tw) * fx0)), int(std::lround(float(th) * fy0)),
                       std::max(0, int(std::lround(float(tw) * (fx1 - fx0)))), std::max(0, int(std::lround(float(th) * (fy1 - fy0))))};
    if (src.w == 0 || src.h == 0) return;
    const SDL_FRect part = ToSdl(fill.Kept(FromSdl(dst)));
    list_.Copy(tex, &src, part, double(d.angle), nullptr, SDL_FLIP_NONE, sprites_.Ink(tex));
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
    // The centre is vertex 0 and each rim edge forms a triangle with it, which covers the shape
    // exactly because a rounded rectangle is convex.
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
    // Limiting the width to half the shorter side keeps the inner rectangle from getting a
    // negative size; at the limit the ring closes into a full shape.
    width = std::min(width, std::min(r.w, r.h) * 0.5f);
    radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
    // Both paths use this one count, so outer point i always faces inner point i. For square
    // corners one segment is enough and its points coincide.
    const int segments = radius < 0.75f ? 1 : CornerSegments(radius);
    std::vector<SDL_FPoint> outer, inner;
    RoundedPath(r, radius, segments, outer);
    const SDL_FRect in{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
    // Taking the width off the radius keeps the ring equally thick round the corners: radius 12
    // and width 3 leave an inner radius of 9.
    RoundedPath(in, std::max(0.0f, radius - width), segments, inner);
    verts_.clear();
    indices_.clear();
    const int n = int(outer.size());
    for (int i = 0; i < n; ++i) {
        verts_.push_back({outer[size_t(i)], c, {0, 0}});
        verts_.push_back({inner[size_t(i)], c, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        // Outer points have even indices and inner ones odd. With 8 pairs the last step joins 14
        // and 15 to 0 and 1, closing the ring with two triangles like the other steps.
        const int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
        for (int k : {o0, o1, i0, i0, o1, i1}) indices_.push_back(k);
    }
    list_.Geometry(nullptr, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

// Texture coordinates follow each point's place in the rectangle, so the picture stays still while
// the fan opens over it. A side of no length gives coordinate 0 instead of a division by zero.
void SceneRenderer::Radial(const SDL_FRect& r, SDL_Texture* tex, SDL_Color c, float amount, int origin, bool clockwise) {
    RadialFan(Rect{r.x, r.y, r.w, r.h}, amount, origin, clockwise, fan_);
    verts_.clear();
    indices_.clear();
    for (const Vec2& p : fan_)
        verts_.push_back(SDL_Vertex{{p.x, p.y}, c, {r.w > 0 ? (p.x - r.x) / r.w : 0.0f, r.h > 0 ? (p.y - r.y) / r.h : 0.0f}});
    // Triangles share the fan's first point; with fewer than three points no indices are made.
    for (int i = 1; i + 1 < int(verts_.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    list_.Geometry(tex, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size()));
}

}  // namespace bm::sdl
