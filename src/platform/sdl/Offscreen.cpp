/*
 * Draws without a window, into SDL surfaces through software renderers, and reads the results back
 * as RGBA images. Three independent classes each own a surface and a renderer behind an Impl: one
 * for whole engine scenes, one for the sprite cache and one for bare draw lists. If the renderer
 * cannot be made, ok() is false and the other calls do nothing or return empty values. Scenes and
 * draw lists can also be drawn in steps, first recording a frame and then redrawing only the
 * rectangles that changed, over the pixels already in the surface.
 */
#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/Log.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SvgRaster.h"

namespace bm::sdl {

namespace {

// What the renderer has drawn into its surface, once it has finished drawing.
RgbaImage ReadPixels(SDL_Renderer* renderer, SDL_Surface* s) {
    RgbaImage out;
    // SDL may hold draw calls back in a batch; without the flush the surface could still lack the
    // latest ones.
    SDL_RenderFlush(renderer);
    out.width = s->w;
    out.height = s->h;
    out.pixels.resize(size_t(s->w) * size_t(s->h) * 4);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may be larger than its width times 4, while the
    // image has no padding between rows.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.pixels.data() + size_t(y) * size_t(s->w) * 4, static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    return out;
}

}  // namespace

Color RgbaImage::At(int x, int y) const {
    // Points outside the image read as clear, so callers need no bounds check of their own.
    if (x < 0 || y < 0 || x >= width || y >= height) return colors::Clear;
    // Four bytes per pixel: in an image 4 wide, the point (2, 1) starts at byte (1 * 4 + 2) * 4 =
    // 24.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return Color{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

struct OffscreenRenderer::Impl {
    ~Impl() {
        // The metrics' fonts close before SDL_ttf stops.
        metrics.reset();
        // The scene is reset by hand because members are destroyed only after this body has run,
        // when its renderer would already be gone. The renderer in turn goes before the surface it
        // draws into.
        scene.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (ttf) TTF_Quit();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SceneRenderer> scene;
    ScreenInfo screen;
    std::unique_ptr<SdlTextMetrics> metrics;
    std::vector<SDL_Rect> damage;
    bool ttf = false;
};

OffscreenRenderer::OffscreenRenderer(const AssetSource& assets, int width, int height, Log* log)
    : impl_(std::make_unique<Impl>()) {
    // SDL reads this hint when a texture is created, so it is set before the scene can make one.
    // The value 1 asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl_->ttf = TTF_Init() == 0;
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    // This catches a failed surface as well, since the renderer is then never made. The scene
    // stays null, which is what ok() tests.
    if (!impl_->renderer) {
        if (log) log->Write(std::string("Cannot make an offscreen renderer: ") + SDL_GetError());
        return;
    }
    impl_->scene = std::make_unique<SceneRenderer>(impl_->renderer, assets, log);
    // The size must be in place before the text metrics are built from this screen.
    impl_->screen.width = width;
    impl_->screen.height = height;
    impl_->metrics = std::make_unique<SdlTextMetrics>(impl_->screen, log);
}

const TextMetrics& OffscreenRenderer::textMetrics() const {
    // The fallback is static, so the returned reference stays valid even when this renderer has no
    // metrics of its own.
    static const FixedAdvanceMetrics fixed;
    return impl_->metrics ? static_cast<const TextMetrics&>(*impl_->metrics) : fixed;
}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::ok() const { return impl_->scene != nullptr; }

RgbaImage OffscreenRenderer::Render(const Engine& engine) {
    if (!ok()) return RgbaImage{};
    impl_->scene->Draw(engine);
    return Pixels();
}

size_t OffscreenRenderer::RecordFrame(const Engine& engine) {
    if (!ok()) return 0;
    impl_->scene->Record(engine);
    // Kept for DrawRecorded, which belongs between this call and the next RecordFrame, as that
    // replaces the list.
    impl_->damage = impl_->scene->Damage();
    return impl_->damage.size();
}

void OffscreenRenderer::DrawRecorded(bool whole) {
    if (!ok()) return;
    // The partial drawing relies on the surface still holding the frame before; a null list asks
    // for everything instead, as is needed for a first picture.
    impl_->scene->Execute(whole ? nullptr : &impl_->damage);
    impl_->scene->EndFrame();
}

long OffscreenRenderer::spritesRasterised() const { return ok() ? impl_->scene->sprites().rasterised() : 0; }
size_t OffscreenRenderer::spriteTextures() const { return ok() ? impl_->scene->sprites().textures() : 0; }

RgbaImage OffscreenRenderer::Pixels() const {
    return ok() ? ReadPixels(impl_->renderer, impl_->surface) : RgbaImage{};
}

bool OffscreenRenderer::WritePng(const Engine& engine, const std::string& path) {
    if (!ok()) return false;
    impl_->scene->Draw(engine);
    // The file is written straight from the surface, so pending draw calls must reach it first, as
    // in ReadPixels.
    SDL_RenderFlush(impl_->renderer);
    // The namespace is spelled out because this method's own name hides the free function.
    return sdl::WritePng(impl_->surface, path);
}

struct OffscreenSprites::Impl {
    ~Impl() {
        // The cache was built on this renderer, so it goes while the renderer still exists.
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteCache> cache;
};

OffscreenSprites::OffscreenSprites(const AssetSource& assets, Log* log) : impl_(std::make_unique<Impl>()) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        if (log) log->Write(std::string("Cannot make an offscreen renderer: ") + SDL_GetError());
        return;
    }
    impl_->cache = std::make_unique<SpriteCache>(impl_->renderer, assets, log);
}

OffscreenSprites::~OffscreenSprites() = default;

bool OffscreenSprites::ok() const { return impl_->cache != nullptr; }

// The result serves only as a handle to compare; null also comes back when there is no renderer.
const void* OffscreenSprites::Get(const std::string& id, float w, float h, bool stretch) {
    return ok() ? impl_->cache->Get(id, w, h, stretch) : nullptr;
}

void OffscreenSprites::BeginFrame() {
    if (ok()) impl_->cache->BeginFrame();
}

void OffscreenSprites::SetBudget(long pixels) {
    if (ok()) impl_->cache->SetBudget(pixels);
}

size_t OffscreenSprites::textures() const { return ok() ? impl_->cache->textures() : 0; }
long OffscreenSprites::pixels() const { return ok() ? impl_->cache->pixels() : 0; }
long OffscreenSprites::rasterised() const { return ok() ? impl_->cache->rasterised() : 0; }
int OffscreenSprites::SizesPerSprite() { return SpriteCache::kSizesPerSprite; }

struct OffscreenDrawList::Impl {
    ~Impl() {
        // Textures belong to their renderer, so they are destroyed before it.
        for (auto& p : pictures) SDL_DestroyTexture(p.texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    struct Picture {
        SDL_Texture* texture;
        SDL_Rect ink;
    };
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TextureSerials serials;
    std::vector<Picture> pictures;
    // The frame being recorded and the one recorded before it. Begin swaps them, and Draw compares
    // them to find what changed.
    DrawList now, before;
    // False until a first frame has been drawn. Before that the surface holds no earlier picture
    // that a partial drawing could build on.
    bool started = false;
};

OffscreenDrawList::OffscreenDrawList(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
}

OffscreenDrawList::~OffscreenDrawList() = default;

bool OffscreenDrawList::ok() const { return impl_->renderer != nullptr; }

// Returns the picture's place in the list, from 0 up, or -1 on failure. Pictures are only ever
// appended, so a number stays valid for as long as this object lives.
int OffscreenDrawList::AddPicture(const RgbaImage& image, bool opaque) {
    if (!ok() || image.empty()) return -1;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return -1;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, image.pixels.data() + size_t(y) * size_t(image.width) * 4,
                    size_t(image.width) * 4);
    // Measured while the surface's pixels are at hand, since it is freed below; Copy passes it on
    // when margins are to be left out.
    const SDL_Rect ink = PictureInk(s, nullptr);
    SDL_Texture* t = SDL_CreateTextureFromSurface(impl_->renderer, s);
    SDL_FreeSurface(s);
    if (!t) return -1;
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    impl_->serials.Mark(t);
    impl_->pictures.push_back({t, ink});
    return int(impl_->pictures.size()) - 1;
}

namespace {
SDL_FRect Px(const Rect& r) { return SDL_FRect{r.x, r.y, r.w, r.h}; }
SDL_Color Sdl(Color c) { return SDL_Color{c.r, c.g, c.b, c.a}; }
}  // namespace

void OffscreenDrawList::Begin() {
    // The last recorded frame becomes the one to compare with, and the older list is emptied for
    // reuse. Each frame should therefore be drawn before the next Begin, or the comparison is with
    // a frame that never reached the surface.
    std::swap(impl_->now, impl_->before);
    impl_->now.Reset(impl_->surface ? impl_->surface->w : 0, impl_->surface ? impl_->surface->h : 0);
}

void OffscreenDrawList::Clear(Color colour) { impl_->now.Clear(Sdl(colour)); }

void OffscreenDrawList::Fill(const Rect& r, Color colour, bool blend) {
    impl_->now.Fill(Px(r), Sdl(colour), blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void OffscreenDrawList::Triangle(Vec2 a, Vec2 b, Vec2 c, Color colour) {
    const SDL_Color k = Sdl(colour);
    // All three corners share one colour, and with no texture the texture coordinates stay 0.
    const SDL_Vertex v[3] = {{{a.x, a.y}, k, {0, 0}}, {{b.x, b.y}, k, {0, 0}}, {{c.x, c.y}, k, {0, 0}}};
    const int idx[3] = {0, 1, 2};
    impl_->now.Geometry(nullptr, v, 3, idx, 3);
}

void OffscreenDrawList::SetClip(const Rect* r) {
    if (!r) return impl_->now.SetClip(nullptr);
    // Fractions are cut off, so an x of 10.7 clips from pixel 10.
    const SDL_Rect c{int(r->x), int(r->y), int(r->w), int(r->h)};
    impl_->now.SetClip(&c);
}

void OffscreenDrawList::Copy(int picture, const Rect& dst, float angleDegrees, bool flip, bool withoutMargins) {
    // The -1 of a failed AddPicture is ignored here, so tests need not check for it before
    // copying.
    if (picture < 0 || size_t(picture) >= impl_->pictures.size()) return;
    const Impl::Picture& p = impl_->pictures[size_t(picture)];
    impl_->now.Copy(p.texture, nullptr, Px(dst), double(angleDegrees), nullptr, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE,
                    withoutMargins ? &p.ink : nullptr);
}

bool OffscreenDrawList::Draw(bool whole) {
    if (!ok()) return false;
    // The first frame is drawn whole whatever the caller asks for, because there is nothing in the
    // surface to keep.
    if (whole || !impl_->started) {
        impl_->now.Execute(impl_->renderer);
        impl_->started = true;
        return true;
    }
    const std::vector<SDL_Rect> damage = impl_->now.Damage(impl_->before);
    // An empty result means that both frames draw alike; the surface is left as it is and the
    // caller learns that nothing was drawn.
    if (damage.empty()) return false;
    impl_->now.Execute(impl_->renderer, damage);
    return true;
}

RgbaImage OffscreenDrawList::Pixels() const {
    return ok() ? ReadPixels(impl_->renderer, impl_->surface) : RgbaImage{};
}

}  // namespace bm::sdl
