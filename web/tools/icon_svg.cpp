// Writes the game's app icon (the art catalogue's SVG text) to standard output, for the page's
// manifest and home-screen icon. Built and run by scripts/web.sh.
#include <cstdio>

#include "art/ArtCatalog.h"

int main() {
    const auto svg = bm::art::SvgFor(bm::art::kAppIcon);
    if (!svg) return 1;
    std::fwrite(svg->data(), 1, svg->size(), stdout);
    return 0;
}
