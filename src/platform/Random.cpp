/*
 * Draws numbers from a 128-bit state expanded from a 64-bit seed, and maps them onto integer or
 * float ranges. The scripted source uses its queues first and leaves the seeded generator
 * untouched meanwhile.
 */
#include "platform/Random.h"

#include <algorithm>

namespace bm {

namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
// Advances x itself, so successive calls give different words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

SeededRandom::SeededRandom(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    // An all-zero state would yield zeros forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t SeededRandom::Next() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Saved before s_[1] changes; reordering these steps changes the sequence.
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int SeededRandom::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first, as b - a can overflow an int.
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Rejection sampling keeps the draw unbiased.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t v;
    do {
        v = Next();
    } while (v >= limit);
    return int(int64_t(a) + int64_t(v % span));
}

float SeededRandom::Range(float a, float b) {
    if (b <= a) return a;
    // 2^24 + 1 evenly spaced steps so both ends are reachable.
    const uint32_t steps = (1u << 24);
    // Scales 32 bits to 0..2^24: a draw of 0 gives 0, the largest gives 2^24.
    const uint32_t k = uint32_t(uint64_t(Next()) * (steps + 1ull) >> 32);
    const float t = float(k) / float(steps);
    const float v = a + (b - a) * t;
    return std::clamp(v, a, b);
}

int ScriptedRandom::Range(int a, int b) {
    if (ints_.empty()) return fallback_.Range(a, b);
    int v = ints_.front();
    ints_.pop_front();
    // The queued value is already used up, even for an empty range.
    if (b <= a) return a;
    return std::clamp(v, a, b - 1);
}

float ScriptedRandom::Range(float a, float b) {
    if (floats_.empty()) return fallback_.Range(a, b);
    float v = floats_.front();
    floats_.pop_front();
    if (b <= a) return a;
    return std::clamp(v, a, b);
}

}  // namespace bm
