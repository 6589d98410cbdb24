/*
 * Turns SVG text into RGBA32 surfaces through SDL_image and builds a sprite cache, a PNG writer
 * and a pixel summary on top of them. Both rasterising paths end in RasteriseSvg; the stretched
 * one first rewrites the size attributes of the root tag. Surfaces from the two rasterising
 * functions belong to the caller, while those from the cache stay the cache's own and must not be
 * freed outside it.
 */
#include "platform/sdl/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <set>

namespace bm::sdl {

SDL_Surface* RasteriseSvg(std::string_view svg, int width, int height) {
    // Text that is not an SVG document never reaches the decoder.
    if (svg.find("<svg") == std::string_view::npos) return nullptr;
    // The stream reads the view's bytes in place, and the loader leaves it open, so it is closed
    // here whether loading worked or not.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    // The converted surface is a new one, so raw is freed even when the conversion fails and null
    // is returned.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return converted;
}

SDL_Surface* RasteriseSvgStretched(std::string_view svg, int width, int height) {
    // A side of 0 follows from the other side, which leaves no second measure to stretch to.
    if (width <= 0 || height <= 0) return RasteriseSvg(svg, width, height);
    // Give the root element the wanted size and let the view box stretch into it.
    const size_t open = svg.find("<svg");
    // Without a root tag npos is carried over into close, so the one test below covers both cases.
    const size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos) return nullptr;
    std::string tag(svg.substr(open, close - open));
    // XML forbids an attribute twice, so the old ones go before new ones are added. The leading
    // blank keeps stroke-width from matching width.
    for (const char* attr : {" width=\"", " height=\"", " preserveAspectRatio=\""}) {
        size_t at = tag.find(attr);
        if (at == std::string::npos) continue;
        size_t end = tag.find('"', at + std::char_traits<char>::length(attr));
        if (end != std::string::npos) tag.erase(at, end + 1 - at);
    }
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"";
    std::string text(svg.substr(0, open));
    text += tag;
    text += svg.substr(close);
    return RasteriseSvg(text, width, height);
}

SpriteSurfaceCache::~SpriteSurfaceCache() {
    Clear();
}

SDL_Surface* SpriteSurfaceCache::Get(std::string_view id, int width, int height, bool stretch) {
    std::string key(id);
    // Sprite "bar" at 40 x 12 gets the key "bar@40x12", or "bar@40x12s" when stretched, so the two
    // pictures never mix.
    key += '@' + std::to_string(width) + 'x' + std::to_string(height) + (stretch ? "s" : "");
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    std::optional<std::string> svg = assets_.svg ? assets_.svg(id) : std::nullopt;
    if (!svg) return nullptr;
    SDL_Surface* s = stretch ? RasteriseSvgStretched(*svg, width, height) : RasteriseSvg(*svg, width, height);
    // A failed raster is not stored, so the next call for it tries again.
    if (s) entries_.emplace(std::move(key), s);
    return s;
}

void SpriteSurfaceCache::Clear() {
    for (auto& [key, surface] : entries_) SDL_FreeSurface(surface);
    entries_.clear();
}

bool WritePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

RasterSummary SummariseSvg(std::string_view svg, int width, int height, bool stretch) {
    RasterSummary summary;
    SDL_Surface* s = stretch ? RasteriseSvgStretched(svg, width, height) : RasteriseSvg(svg, width, height);
    if (!s) return summary;
    summary.ok = true;
    summary.width = s->w;
    summary.height = s->h;
    std::set<Uint32> colours;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which can be more than width times 4.
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;  // RGBA32: bytes R, G, B, A in memory
            if (p[3] > 32) ++summary.visiblePixels;
            // Half-transparent edge pixels are left out of the colours, and the set stops growing
            // at 64.
            if (p[3] > 200 && colours.size() < 64)
                colours.insert((Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2]);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    summary.distinctColours = static_cast<int>(colours.size());
    return summary;
}

bool WriteSvgPng(std::string_view svg, int width, int height, const std::string& path) {
    SDL_Surface* s = RasteriseSvg(svg, width, height);
    // A failed raster arrives as null, which WritePng answers with false.
    bool ok = WritePng(s, path);
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace bm::sdl
