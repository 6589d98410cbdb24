#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace bm {

// World rectangles for sprites, particle simulation and velocity steps for bodies, all with y
// pointing up.
Rect SpriteRenderer::WorldRect() const {
    const Vec2 p = gameObject().WorldPosition();
    const Vec2 s = gameObject().WorldScale();
    // A negative scale mirrors the object; its size must stay positive.
    const float w = size.x * std::fabs(s.x);
    const float h = size.y * std::fabs(s.y);
    return {p.x - w * pivot.x, p.y - h * pivot.y, w, h};
}

// Xorshift: the state must never be zero, or it would stay zero.
float ParticleEmitter::Next01() {
    // A private generator: particles never draw from the game's random source.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // 24 bits fit a float exactly, so both 0 and 1 can come out.
    return float(seed_ & 0xFFFFFF) / float(0xFFFFFF);
}

void ParticleEmitter::Emit(int count) {
    const Vec2 origin = gameObject().WorldPosition();
    for (int i = 0; i < count; ++i) {
        const float angle = (direction + (Next01() * 2.0f - 1.0f) * spread) * 3.14159265f / 180.0f;
        const float speed = minSpeed + (maxSpeed - minSpeed) * Next01();
        Particle p;
        p.pos = origin;
        // Sine goes to x because an angle of 0 points up.
        p.vel = {std::sin(angle) * speed, std::cos(angle) * speed};
        p.life = minLife + (maxLife - minLife) * Next01();
        p.size = size * (0.6f + 0.8f * Next01());
        particles_.push_back(p);
    }
}

void ParticleEmitter::Update(float dt) {
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes first, so the move already uses the new speed.
        p.vel.y += gravity * dt;
        p.pos += p.vel * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

void Body2D::Step(float dt) {
    velocity.y += kGravity * gravityScale * dt;
    // Dividing keeps strong drag from reversing the motion: drag 2 over 0.5 seconds halves the
    // velocity.
    const float damping = 1.0f / (1.0f + linearDrag * dt);
    velocity = velocity * damping;
}

}  // namespace bm
