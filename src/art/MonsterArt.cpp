#include "art/ArtParts.h"
#include "art/Svg.h"

namespace bm::art::parts {
using namespace svg;

std::string Monster(int type, int slot, int stage) {
    return Doc(200, 200,
               Circle(100, 120, 40.0f + 5.0f * slot + type, Mix("#7BBF4E", "#5B4A7A", stage / 9.0f)));
}
std::string StageBoss(int s) {
    return Doc(260, 260, Circle(130, 150, 60.0f + 4.0f * s, "#A8432F"));
}
std::string LairBoss(int i) {
    return Doc(280, 280, Circle(140, 160, 60.0f + 2.0f * i, "#5B4A7A"));
}
std::string GemMonster() {
    return Doc(160, 160, Circle(80, 90, 60, "#0066FF"));
}
std::string Chest(int, bool) {
    return Doc(160, 160, Rect(30, 60, 100, 80, 8, "#8A6A3C"));
}

}  // namespace bm::art::parts
