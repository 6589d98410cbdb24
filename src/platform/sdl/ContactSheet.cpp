/*
 * Builds the whole sheet in one in-memory surface and saves it at the end. WriteContactSheet works
 * out the grid, then for each entry paints the cell, rasterises the SVG, blits it centred and adds
 * the label. An entry that fails leaves its cell empty and turns the result false, but the loop
 * goes on.
 */
#include "platform/sdl/ContactSheet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/sdl/SvgRaster.h"

namespace bm::sdl {
namespace {

constexpr const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kLabelHeight = 16;
constexpr int kPad = 4;

void FillCell(SDL_Surface* sheet, int x, int y, int w, int h, bool odd) {
    SDL_Rect r{x, y, w, h};
    Uint32 c =
        odd ? SDL_MapRGB(sheet->format, 0x2E, 0x34, 0x50) : SDL_MapRGB(sheet->format, 0x26, 0x2B, 0x42);
    SDL_FillRect(sheet, &r, c);
}

void DrawLabel(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int x, int y, int maxWidth) {
    // With no font the sheet is still made, just without labels, and the result stays unaffected.
    if (!font) return;
    std::string shown = text;
    int w = 0;
    int h = 0;
    // Long ids keep their end, which is the part that tells neighbours apart.
    while (shown.size() > 4 && TTF_SizeUTF8(font, shown.c_str(), &w, &h) == 0 && w > maxWidth) {
        shown.erase(0, 1);
    }
    SDL_Surface* label = TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{0xF2, 0xEE, 0xDF, 0xFF});
    if (!label) return;
    // A label still too wide after shortening starts at the cell's left edge, not in the neighbour
    // before it.
    SDL_Rect dst{x + std::max(0, (maxWidth - label->w) / 2), y, label->w, label->h};
    SDL_BlitSurface(label, nullptr, sheet, &dst);
    SDL_FreeSurface(label);
}

}  // namespace

bool WriteContactSheet(const std::string& path, const AssetSource& assets,
                       const std::vector<ContactSheetEntry>& entries, int cell) {
    if (entries.empty() || cell < 16) return false;

    // At most about 2048 pixels wide: with cell 128, 2048 / 132 gives 15 columns, so 20 entries
    // take 2 rows. The inner max keeps clamp's upper bound at 1 or more for huge cells.
    const int columns = std::clamp(static_cast<int>(entries.size()), 1, std::max(1, 2048 / (cell + kPad)));
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    const int cellW = cell + kPad;
    const int cellH = cell + kLabelHeight + kPad;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, columns * cellW, rows * cellH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x11, 0x13, 0x1F));

    // SDL_ttf is shut down below only if it was started here, and after the font is closed.
    const bool ttfWasUp = TTF_WasInit() > 0;
    if (!ttfWasUp) TTF_Init();
    TTF_Font* font = TTF_OpenFont(kLabelFont, 10);

    bool ok = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const int x = col * cellW;
        const int y = row * cellH;
        FillCell(sheet, x, y, cellW - 2, cellH - 2, (row + col) % 2 == 1);
        const ContactSheetEntry& entry = entries[i];
        std::optional<std::string> svg = assets.svg ? assets.svg(entry.id) : std::nullopt;
        // Written as a negated comparison so that NaN sizes are refused too.
        if (!svg || !(entry.width > 0.0f) || !(entry.height > 0.0f)) {
            ok = false;
            continue;
        }
        // Fit the sprite's aspect into the square cell.
        float scale = std::min(cell / entry.width, cell / entry.height);
        // A 200 × 50 sprite in a 128 cell scales by 0.64 to 128 × 32; very thin ones keep at least
        // one pixel.
        int w = std::max(1, static_cast<int>(entry.width * scale));
        int h = std::max(1, static_cast<int>(entry.height * scale));
        SDL_Surface* pic = RasteriseSvg(*svg, w, h);
        if (!pic) {
            std::fprintf(stderr, "Sprite %s did not rasterise\n", entry.id.c_str());
            ok = false;
            continue;
        }
        SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{x + (cell - pic->w) / 2 + kPad / 2, y + (cell - pic->h) / 2 + kPad / 2, pic->w, pic->h};
        SDL_BlitSurface(pic, nullptr, sheet, &dst);
        SDL_FreeSurface(pic);
        DrawLabel(sheet, font, entry.id, x, y + cell + kPad / 2, cellW - 4);
    }

    if (font) TTF_CloseFont(font);
    if (!ttfWasUp) TTF_Quit();
    // WritePng comes first in the expression, so the sheet is written even when a sprite failed.
    ok = WritePng(sheet, path) && ok;
    SDL_FreeSurface(sheet);
    return ok;
}

}  // namespace bm::sdl
