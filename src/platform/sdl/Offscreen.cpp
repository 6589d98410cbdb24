#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/Log.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SvgRaster.h"

namespace bm::sdl {

Color RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return colors::Clear;
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return Color{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

struct OffscreenRenderer::Impl {
    ~Impl() {
        // The metrics' fonts close before SDL_ttf stops.
        metrics.reset();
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    impl_->ttf = TTF_Init() == 0;
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) {
        if (log) log->Write(std::string("Cannot make an offscreen renderer: ") + SDL_GetError());
        return;
    }
    impl_->scene = std::make_unique<SceneRenderer>(impl_->renderer, assets, log);
    impl_->screen.width = width;
    impl_->screen.height = height;
    impl_->metrics = std::make_unique<SdlTextMetrics>(impl_->screen, log);
}

const TextMetrics& OffscreenRenderer::textMetrics() const {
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
    impl_->damage = impl_->scene->Damage();
    return impl_->damage.size();
}

void OffscreenRenderer::DrawRecorded(bool whole) {
    if (!ok()) return;
    impl_->scene->Execute(whole ? nullptr : &impl_->damage);
    impl_->scene->EndFrame();
}

long OffscreenRenderer::spritesRasterised() const { return ok() ? impl_->scene->sprites().rasterised() : 0; }
size_t OffscreenRenderer::spriteTextures() const { return ok() ? impl_->scene->sprites().textures() : 0; }

RgbaImage OffscreenRenderer::Pixels() const {
    RgbaImage out;
    if (!ok()) return out;
    SDL_RenderFlush(impl_->renderer);
    SDL_Surface* s = impl_->surface;
    out.width = s->w;
    out.height = s->h;
    out.pixels.resize(size_t(s->w) * size_t(s->h) * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.pixels.data() + size_t(y) * size_t(s->w) * 4, static_cast<const Uint8*>(s->pixels) + y * s->pitch,
                    size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    return out;
}

bool OffscreenRenderer::WritePng(const Engine& engine, const std::string& path) {
    if (!ok()) return false;
    impl_->scene->Draw(engine);
    SDL_RenderFlush(impl_->renderer);
    return sdl::WritePng(impl_->surface, path);
}

struct OffscreenSprites::Impl {
    ~Impl() {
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

}  // namespace bm::sdl
