// The monster's answer to a hit: a short flash towards white-red and a small sideways jolt
// that settles within a fifth of a second, bigger on a critical hit. It moves the sprite's own
// object, a child of the monster, so the enemy side's placement and death fade stay its own.
#pragma once

#include "platform/Object.h"
#include "platform/World.h"

namespace bm {

class HitReaction : public Component {
public:
    static constexpr float kDuration = 0.18f;
    static constexpr float kJolt = 0.07f;  // world units
    SpriteRenderer* sprite = nullptr;
    // Flash only while this holds (the monster is alive); the death fade owns the colour after.
    std::function<bool()> alive;
    // The colour flash is skipped while this says no (the reduce-flashing option); the jolt stays.
    std::function<bool()> flashes;

    void Play(bool crit);
    void Update(float dt) override;
    bool playing() const { return left_ > 0.0f; }

private:
    float left_ = 0.0f;
    float strength_ = 1.0f;
    int side_ = 1;
};

}  // namespace bm
