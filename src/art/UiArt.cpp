#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

std::string Chrome(std::string_view, float w, float h) {
    return Doc(w, h, Rect(2, 2, w - 4, h - 4, 6, "#1E2235"));
}

}  // namespace bm::art::parts
