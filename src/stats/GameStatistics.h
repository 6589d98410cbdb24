// The lifetime record shared by all classes. (Filled in by the statistics work.)
#pragma once

#include <array>
#include <cstdint>

namespace bm {

class GameStatistics {
public:
    // Achievement bonuses, recomputed from the statistics; all 0 at start.
    int32_t damageBonus = 0;
    int32_t healthBonus = 0;
    int32_t regenBonus = 0;
    int32_t critChanceBonus = 0;
    int32_t critDamageBonus = 0;
    int32_t xpBonus = 0;
    int32_t rankXpBonus = 0;
    int32_t coinsBonus = 0;
    int32_t cooldownBonus = 0;

    // Account holdings, with their new-player values.
    int64_t gems = 0;
    // Stones held per kind, indexed by ItemInfo::Stone (XP 1 .. TRAIN 4); element 0 unused.
    std::array<int32_t, 5> stones{0, 3, 3, 3, 3};
};

}  // namespace bm
