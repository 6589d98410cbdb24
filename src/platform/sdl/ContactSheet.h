// The contact sheet: every sprite of the art catalogue in one labelled grid, for review.
// This header includes no SDL.
#pragma once

#include <string>
#include <string_view>

namespace bm::sdl {

// Draws every sprite, each labelled with its id, and writes the sheet as a PNG.
bool WriteContactSheet(const std::string& path);

// The same for the sprites whose id starts with prefix, in cells of cell × cell pixels.
bool WriteContactSheet(const std::string& path, std::string_view prefix, int cell = 128);

}  // namespace bm::sdl
