#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

std::string Background(int, bool lair) {
    return Doc(
        360, 640,
        Rect(0, 0, 360, 640, 0, lair ? "#2A2238" : "#8FC6E8", 0) + Rect(0, 384, 360, 256, 0, "#4E7A3A", 0));
}

}  // namespace bm::art::parts
