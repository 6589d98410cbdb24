// World-space presentation and motion: sprite renderers, particle emitters and 2D bodies.
// The world is seen through an orthographic camera 10 units high with its origin at the
// centre of the canvas and y pointing up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace bm {

namespace camera {
inline constexpr float kCanvasWidth = 360.0f;
inline constexpr float kCanvasHeight = 640.0f;
inline constexpr float kWorldHeight = 10.0f;
// Canvas units per world unit.
inline constexpr float kUnitsPerWorld = kCanvasHeight / kWorldHeight;
inline constexpr Vec2 WorldToCanvas(Vec2 w) {
    return {kCanvasWidth * 0.5f + w.x * kUnitsPerWorld, kCanvasHeight * 0.5f - w.y * kUnitsPerWorld};
}
inline constexpr Vec2 CanvasToWorld(Vec2 c) {
    return {(c.x - kCanvasWidth * 0.5f) / kUnitsPerWorld, (kCanvasHeight * 0.5f - c.y) / kUnitsPerWorld};
}
}  // namespace camera

// Sorting layers, back to front.
enum class SortingLayer { Background = 0, Default = 1, Monster = 2, Effects = 3, Foreground = 4 };

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string s, Vec2 sz = {1.0f, 1.0f}) : sprite(std::move(s)), size(sz) {}
    std::string sprite;
    Color color = colors::White;
    // Size in world units before the object's scale.
    Vec2 size{1.0f, 1.0f};
    // Where the sprite hangs from its object position: (0.5, 0) stands it on its feet.
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    SortingLayer layer = SortingLayer::Default;
    int order = 0;
    // The world rectangle covered (x, y = bottom-left corner).
    Rect WorldRect() const;
};

struct Particle {
    Vec2 pos;
    Vec2 vel;
    float age = 0.0f;
    float life = 1.0f;
    float size = 0.1f;
};

// Emits short-lived particles from its object's position; simulated by the engine.
class ParticleEmitter : public Component {
public:
    Color startColor = colors::White;
    Color endColor = colors::Clear;
    float minSpeed = 1.0f;
    float maxSpeed = 3.0f;
    // Emission cone, degrees: 0 = up, spread to both sides.
    float direction = 0.0f;
    float spread = 180.0f;
    float minLife = 0.4f;
    float maxLife = 0.8f;
    float size = 0.12f;
    float gravity = -4.0f;
    SortingLayer layer = SortingLayer::Effects;
    void Emit(int count);
    void Update(float dt) override;
    const std::vector<Particle>& particles() const { return particles_; }

private:
    float Next01();
    std::vector<Particle> particles_;
    uint32_t seed_ = 0x9E3779B9u;
};

// A point mass of 1 moved by the engine: gravity (scaled), linear drag, impulses.
class Body2D : public Component {
public:
    static constexpr uint32_t KIND = KIND_BODY;
    using KindClass = Body2D;
    uint32_t Kinds() const final { return KIND; }
    static constexpr float kGravity = -9.81f;
    Vec2 velocity{0.0f, 0.0f};
    float linearDrag = 0.0f;
    float gravityScale = 1.0f;
    bool simulated = true;
    void AddImpulse(Vec2 impulse) { velocity += impulse; }
    // One integration step: gravity, then drag, then position.
    void Step(float dt);
};

}  // namespace bm
