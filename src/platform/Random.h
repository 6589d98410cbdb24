// The one uniform random source of the game: integers in [a, b), floats in [a, b].
#pragma once

#include <cstdint>
#include <cstddef>
#include <deque>

namespace bm {

class Random {
public:
    virtual ~Random() = default;
    // An integer in the half-open range [a, b); returns a when b <= a.
    virtual int Range(int a, int b) = 0;
    // A float in the closed range [a, b]; both ends can be drawn.
    virtual float Range(float a, float b) = 0;
};

// Deterministic generator (xoshiro128**), the same sequence on every platform for one seed.
class SeededRandom : public Random {
public:
    explicit SeededRandom(uint64_t seed);
    int Range(int a, int b) override;
    float Range(float a, float b) override;
    uint32_t Next();

private:
    uint32_t s_[4] = {0, 0, 0, 0};
};

// Test source: hands out queued values first, then falls back to a seeded generator.
// A queued integer is clamped into [a, b); a queued float into [a, b].
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(uint64_t fallbackSeed = 1) : fallback_(fallbackSeed) {}
    void PushInt(int v) { ints_.push_back(v); }
    void PushFloat(float v) { floats_.push_back(v); }
    void Clear() { ints_.clear(); floats_.clear(); }
    int Range(int a, int b) override;
    float Range(float a, float b) override;
    size_t PendingInts() const { return ints_.size(); }
    size_t PendingFloats() const { return floats_.size(); }

private:
    std::deque<int> ints_;
    std::deque<float> floats_;
    SeededRandom fallback_;
};

}  // namespace bm
