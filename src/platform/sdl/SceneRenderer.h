// Draws what the engine holds into an SDL renderer: the scene walk's sprites, particles, fills,
// rounded rectangles, outlines and texts, recorded into a draw list. The 360 x 640 canvas is
// letterboxed into the output and scaled to its pixel size.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/AssetSource.h"
#include "platform/Engine.h"
#include "platform/SceneWalk.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/TextRenderer.h"

namespace bm::sdl {

// The SDL rectangles of a walk's pixel rectangles.
inline SDL_FRect ToSdl(const Rect& r) { return SDL_FRect{r.x, r.y, r.w, r.h}; }
inline Rect FromSdl(const SDL_FRect& r) { return Rect{r.x, r.y, r.w, r.h}; }
inline SDL_Rect ToSdlPixels(const Rect& r) { return SDL_Rect{int(r.x), int(r.y), int(r.w), int(r.h)}; }

// The part of a 32-bit picture with anything visible in it, with a pixel of its clear margin on
// every side (for filtering), and whether it is opaque all over.
SDL_Rect PictureInk(SDL_Surface* picture, bool* opaque);

// Sprite textures rasterised from SVG at the size they are laid out at. A request reuses a
// texture of the same sprite and shape up to a quarter larger than asked for (drawn scaled
// down), so a sprite keeps one texture per size it is laid out at; a sprite that shrinks on
// screen (a dying monster) is drawn scaled from its full-size texture by asking for that size.
// The textures together hold at most a budget of pixels: past it, the least recently drawn go.
class SpriteCache {
public:
    // 8 Mpixels (32 MB): the screens on show at full screen on a 4K display, a few backgrounds
    // more; the game's memory stays near the bare program's.
    static constexpr long kDefaultBudget = 8L * 1024 * 1024;
    // The budget for an output of w x h pixels, when none was set: four times the output (what
    // a screen draws, with the screens just left and the ones a tap away), within 2 and 8
    // Mpixels. A phone-sized window keeps about 10 MB of pictures instead of 32.
    static long BudgetFor(int w, int h);
    // Sizes kept of one sprite; a further size replaces the one drawn longest ago.
    static constexpr int kSizesPerSprite = 4;

    SpriteCache(SDL_Renderer* renderer, const AssetSource& assets, Log* log)
        : renderer_(renderer), assets_(assets), log_(log) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture of a sprite for a box of w x h pixels, or null for an unknown sprite.
    // Stretched, the picture fills the box whatever its own shape; otherwise it keeps its
    // shape and fits inside.
    SDL_Texture* Get(const std::string& id, float w, float h, bool stretch = true);
    size_t textures() const;
    // Pixels held by all textures together.
    long pixels() const { return pixels_; }
    // Textures rasterised since the cache was made.
    long rasterised() const { return rasterised_; }
    void SetBudget(long pixels) {
        budget_ = pixels;
        budgetSet_ = true;
    }
    // Fits the budget to the output's size, unless one was set.
    void FitBudget(int w, int h) {
        if (!budgetSet_) budget_ = BudgetFor(w, h);
    }
    long budget() const { return budget_; }
    // Serials for the textures made (see DrawList).
    void SetSerials(TextureSerials* serials) { serials_ = serials; }
    // The start of a frame: textures drawn from now on are not dropped before it is drawn.
    void BeginFrame() { frameStart_ = clock_; }
    // Sets a sprite texture's opacity, copying without blending where nothing shows through.
    void PrepareAlpha(SDL_Texture* tex, Uint8 alpha) const;
    // The part of a sprite texture with anything visible in it, with a pixel of its clear
    // margin on every side (for filtering); null when that is all of it.
    const SDL_Rect* Ink(const SDL_Texture* tex) const;

private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool stretch = true;
        bool opaque = false;
        long lastUse = 0;
    };
    struct Sprite {
        std::string svg;
        std::vector<Entry> sizes;
    };
    SDL_Texture* Rasterise(Sprite& sprite, const std::string& id, int w, int h, bool stretch);
    void Evict(const SDL_Texture* keep);
    void Drop(Sprite& sprite, size_t index);

    SDL_Renderer* renderer_;
    AssetSource assets_;
    Log* log_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::set<std::string, std::less<>> unknown_;
    std::set<const SDL_Texture*> opaque_;
    std::map<const SDL_Texture*, SDL_Rect> ink_;
    long budget_ = kDefaultBudget;
    bool budgetSet_ = false;
    long pixels_ = 0;
    long clock_ = 0;
    long rasterised_ = 0;
    long frameStart_ = 0;
    TextureSerials* serials_ = nullptr;
};

class SceneRenderer : private SceneDrawer {
public:
    SceneRenderer(SDL_Renderer* renderer, const AssetSource& assets, Log* log);
    // Draws one frame (without presenting) into the whole output.
    void Draw(const Engine& engine);
    // The same in steps: records the frame, then draws it whole or only where it differs from
    // the frame recorded before (Damage), then lets go of what the frame no longer uses.
    void Record(const Engine& engine);
    std::vector<SDL_Rect> Damage(int maxRects = 16) const;
    void Execute(const std::vector<SDL_Rect>* only = nullptr);
    void EndFrame();
    const DrawList& drawList() const { return list_; }
    const CanvasView& view() const { return view_; }
    SpriteCache& sprites() { return sprites_; }
    TextRenderer& texts() { return texts_; }
    // The colour of the canvas behind everything, and of the bars around it.
    Color background = Color::Hex(0x11131F);
    Color letterbox = colors::Black;

private:
    void Between(const SceneDraw& next) override;
    void DrawSprite(const SceneDraw& d) override;
    void DrawParticles(const SceneDraw& d) override;
    void DrawWorldText(const SceneDraw& d) override;
    void DrawImage(const SceneDraw& d) override;
    void DrawText(const SceneDraw& d) override;
    void FillRounded(const SDL_FRect& r, float radius, SDL_Color c);
    void Outline(const SDL_FRect& r, float radius, float width, SDL_Color c);
    void Radial(const SDL_FRect& r, SDL_Texture* tex, SDL_Color c, float amount, int origin, bool clockwise);
    void SetClip(const PixelClip& clip);

    SDL_Renderer* renderer_;
    Log* log_;
    TextureSerials serials_;
    DrawList list_;
    DrawList before_;
    SpriteCache sprites_;
    TextRenderer texts_;
    SceneWalk walk_;
    CanvasView view_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<Vec2> fan_;
};

}  // namespace bm::sdl
