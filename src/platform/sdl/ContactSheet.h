// The contact sheet: sprites in one labelled grid, for review. The caller names the sprites and
// their natural sizes; the pictures come from the asset source. This header includes no SDL.
#pragma once

#include <string>
#include <vector>

#include "platform/AssetSource.h"

namespace bm::sdl {

// One sprite of the sheet: its id and its natural size, whose aspect the sheet keeps.
struct ContactSheetEntry {
    std::string id;
    float width = 0.0f;
    float height = 0.0f;
};

// Draws each entry in a cell of cell × cell pixels, labelled with its id, and writes the sheet
// as a PNG. False when there is nothing to draw, the cell is under 16 pixels, a sprite is
// missing or has no size, or the file cannot be written (the other sprites are still drawn).
bool WriteContactSheet(const std::string& path, const AssetSource& assets,
                       const std::vector<ContactSheetEntry>& entries, int cell = 128);

}  // namespace bm::sdl
