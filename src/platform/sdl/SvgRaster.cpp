#include "platform/sdl/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <set>

namespace bm::sdl {

SDL_Surface* RasteriseSvg(std::string_view svg, int width, int height) {
    if (svg.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return converted;
}

bool WritePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

RasterSummary SummariseSvg(std::string_view svg, int width, int height) {
    RasterSummary summary;
    SDL_Surface* s = RasteriseSvg(svg, width, height);
    if (!s) return summary;
    summary.ok = true;
    summary.width = s->w;
    summary.height = s->h;
    std::set<Uint32> colours;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * 4;  // RGBA32: bytes R, G, B, A in memory
            if (p[3] > 32) ++summary.visiblePixels;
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
    bool ok = WritePng(s, path);
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace bm::sdl
