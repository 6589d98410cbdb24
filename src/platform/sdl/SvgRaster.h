// Rasterising SVG text with SDL_image at the pixel size a sprite is drawn, and writing PNG files.
// This header names SDL types only by declaration, so code without SDL may include it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/AssetSource.h"

struct SDL_Surface;

namespace bm::sdl {

// Rasterises an SVG document to fit inside width × height pixels, keeping its aspect (a side of
// 0 follows from the other). Returns a 32-bit RGBA surface the caller frees with
// SDL_FreeSurface, or nullptr when the text does not parse.
SDL_Surface* RasteriseSvg(std::string_view svg, int width, int height);

// Rasterises to exactly width × height pixels, stretching the picture when the aspect differs
// (bars, buttons and frames drawn wider or taller than their natural shape).
SDL_Surface* RasteriseSvgStretched(std::string_view svg, int width, int height);

// The asset source's sprites rasterised on first use and kept by id and pixel size. Keeps its
// own copy of the source and owns its surfaces; they stay valid until Clear or destruction.
class SpriteSurfaceCache {
public:
    explicit SpriteSurfaceCache(const AssetSource& assets) : assets_(assets) {}
    SpriteSurfaceCache(const SpriteSurfaceCache&) = delete;
    SpriteSurfaceCache& operator=(const SpriteSurfaceCache&) = delete;
    ~SpriteSurfaceCache();
    // The sprite at this size (stretched to it when asked), or nullptr for an unknown id.
    SDL_Surface* Get(std::string_view id, int width, int height, bool stretch = false);
    void Clear();
    size_t Size() const { return entries_.size(); }

private:
    AssetSource assets_;
    std::unordered_map<std::string, SDL_Surface*> entries_;
};

// Writes a surface as a PNG file; false (with the reason in the log) on failure.
bool WritePng(SDL_Surface* surface, const std::string& path);

// What a rasterised picture holds, for checks that must not see SDL types.
struct RasterSummary {
    bool ok = false;  // the text parsed and a surface was made
    int width = 0;
    int height = 0;
    int visiblePixels = 0;    // pixels with opacity above one eighth
    int distinctColours = 0;  // distinct opaque colours, counted up to 64
};
RasterSummary SummariseSvg(std::string_view svg, int width, int height, bool stretch = false);

// Rasterises and writes one PNG; false on failure.
bool WriteSvgPng(std::string_view svg, int width, int height, const std::string& path);

}  // namespace bm::sdl
