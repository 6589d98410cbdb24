// Small value types shared by the engine facade: 2D vectors, rectangles and colours.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bm {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// An axis-aligned rectangle; in canvas space x grows right and y grows down.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr bool operator==(const Color&) const = default;
    // 0xRRGGBB with a separate alpha.
    static constexpr Color Hex(uint32_t rgb, uint8_t alpha = 255) {
        return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
    }
    // "#RRGGBB" or "#RRGGBBAA"; empty for anything else.
    static std::optional<Color> Parse(std::string_view text);
    // The same colour with its alpha multiplied by f (0..1).
    constexpr Color Faded(float f) const {
        const float v = float(a) * (f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f));
        return {r, g, b, uint8_t(v + 0.5f)};
    }
};

// How far apart two colours read, as the web's accessibility rules measure it: the ratio of
// their relative luminances (each plus 0.05), from 1 (the same) to 21 (black on white). Alpha
// is not looked at.
float ContrastRatio(Color a, Color b);

namespace colors {
inline constexpr Color White = Color::Hex(0xFFFFFF);
inline constexpr Color Black = Color::Hex(0x000000);
inline constexpr Color Clear = Color::Hex(0x000000, 0);
}  // namespace colors

}  // namespace bm
