// The lifetime record shared by all classes. (Filled in by the statistics work.)
#pragma once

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
};

}  // namespace bm
