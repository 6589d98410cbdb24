/*
 * Play restarts a countdown, and Update turns the time left into a shrinking sideways swing and a
 * fading red tint.
 */
#include "screens/battle/HitReaction.h"

#include <cmath>

namespace bm {

void HitReaction::Play(bool crit) {
    left_ = kDuration;
    strength_ = crit ? 2.0f : 1.0f;
    side_ = -side_;
}

void HitReaction::Update(float dt) {
    if (left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - dt);
    // 1 at the hit, easing out to 0.
    const float t = left_ / kDuration;
    const float ease = t * t;
    gameObject().position.x = float(side_) * kJolt * strength_ * ease * std::cos((1.0f - t) * 9.0f);
    if (sprite && (!alive || alive()) && (!flashes || flashes())) {
        // Green and blue start at 145 on the hit and climb back to 255, leaving plain white.
        const uint8_t gb = uint8_t(255.0f - 110.0f * ease);
        sprite->color = Color{255, gb, gb, 255};
    }
    if (left_ <= 0.0f) gameObject().position.x = 0.0f;
}

}  // namespace bm
