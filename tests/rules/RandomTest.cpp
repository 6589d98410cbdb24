/*
 * Draws from SeededRandom and ScriptedRandom and checks their ranges: integer draws exclude the
 * upper bound, float draws may reach it, and equal seeds repeat the same sequence.
 */
#include <gtest/gtest.h>

#include "platform/Random.h"

namespace bm {
namespace {

TEST(RandomTest, IntegerUpperBoundIsNeverDrawn) {
    SeededRandom r(42);
    bool sawLow = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
    }
    EXPECT_TRUE(sawLow);
    // An empty or reversed range yields its first bound instead of failing: (5, 5) gives 5 and (7,
    // 2) gives 7.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(7, 2), 7);
}

TEST(RandomTest, BothFloatBoundsAreReachable) {
    SeededRandom r(7);
    bool lo = false, hi = false;
    for (int i = 0; i < 200000 && !(lo && hi); ++i) {
        float v = r.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo |= v < 1e-4f;
        hi |= v > 1.0f - 1e-4f;
    }
    EXPECT_TRUE(lo);
    EXPECT_TRUE(hi);
}

TEST(RandomTest, SameSeedSameSequence) {
    SeededRandom a(99), b(99);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(RandomTest, ScriptedValuesComeFirstAndAreClamped) {
    ScriptedRandom r;
    r.PushInt(2);
    r.PushInt(50);
    r.PushFloat(0.25f);
    EXPECT_EQ(r.Range(0, 10), 2);
    // 50 lies outside 0 to 9, so the scripted value is clamped to 9.
    EXPECT_EQ(r.Range(0, 10), 9);
    EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.25f);
    int v = r.Range(0, 4);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 4);
}

}  // namespace
}  // namespace bm
