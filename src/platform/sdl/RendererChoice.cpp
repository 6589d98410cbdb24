/*
 * Supplies the tests for choosing between OpenGL and software drawing: one looks at device files,
 * one at the name OpenGL reports, one at an environment value. They are independent and keep no
 * state.
 */
#include "platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace bm::sdl {

bool NoGraphicsDevice(const std::filesystem::path& devices) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(devices / "nvidia0", ec)) return false;
    // A missing dri directory sets the error code, so the loop is skipped and counts as no device.
    for (fs::directory_iterator it(devices / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        // Matches only at the start of the name: renderD128 counts, card0 does not.
        if (it->path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return true;
}

bool IsSoftwareGl(std::string_view glRenderer) {
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

bool SoftwareGlAsked(const char* libglAlwaysSoftware) {
    // Unset and empty both mean not asked.
    if (!libglAlwaysSoftware || !*libglAlwaysSoftware) return false;
    const std::string v(libglAlwaysSoftware);
    return v != "0" && v != "false" && v != "no";
}

}  // namespace bm::sdl
