#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

namespace {
std::string Plain(float size, std::string_view colour) {
    return Doc(size, size, Circle(size / 2, size / 2, size * 0.4f, colour));
}
}  // namespace

std::string AbilityIcon(int) {
    return Plain(96, "#3A6FD8");
}
std::string AchievementIcon(int) {
    return Plain(96, "#B97C2B");
}
std::string ClassPortrait(int) {
    return Plain(128, "#9B59D0");
}
std::string DeathPicture() {
    return Plain(128, "#CC0000");
}
std::string RevivalPicture() {
    return Plain(128, "#009900");
}
std::string AppIcon() {
    return Plain(192, "#B97C2B");
}
std::string HitMarker(bool magic) {
    return Plain(160, magic ? "#9B59D0" : "#D8383A");
}

}  // namespace bm::art::parts
