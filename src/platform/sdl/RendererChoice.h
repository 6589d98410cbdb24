#pragma once

#include <filesystem>
#include <string_view>

namespace bm::sdl {

// Which of SDL's renderers draws the window. Where the machine has no graphics device, its
// OpenGL is the driver's emulation on the processor (Mesa's llvmpipe): a compiler, a pool of
// threads and copies of every texture, for what SDL's own software renderer does in one thread
// with a third of the memory. The game draws only what changed, so that is cheap too.

// True when nothing under `devices` (normally /dev) drives graphics: no render node of the
// kernel's graphics drivers and no NVIDIA device.
bool NoGraphicsDevice(const std::filesystem::path& devices);

// True for the renderer names (GL_RENDERER) of OpenGL drawn on the processor.
bool IsSoftwareGl(std::string_view glRenderer);

// True when the environment asks OpenGL to draw in software (LIBGL_ALWAYS_SOFTWARE).
bool SoftwareGlAsked(const char* libglAlwaysSoftware);

}  // namespace bm::sdl
