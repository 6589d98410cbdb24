#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

std::string Equipment(int pc, int type, int tier) {
    return Doc(
        96, 96,
        Rect(12, 12, 40.0f + 4.0f * type, 40.0f + 8.0f * tier, 8, Mix("#A9A48F", "#0066FF", pc / 3.0f)));
}
std::string Stone(int) {
    return Doc(96, 96, Circle(48, 48, 30, "#FF6600"));
}
std::string Coin(bool piece) {
    float s = piece ? 24 : 32;
    return Doc(s, s, Circle(s / 2, s / 2, s * 0.4f, "#E0B03A"), {}, 2);
}
std::string Gem(bool piece) {
    float s = piece ? 24 : 32;
    return Doc(s, s, Circle(s / 2, s / 2, s * 0.4f, "#3AC8E0"), {}, 2);
}
std::string Potion() {
    return Doc(96, 96, Circle(48, 56, 28, "#D8383A"));
}

}  // namespace bm::art::parts
