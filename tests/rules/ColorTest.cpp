#include <gtest/gtest.h>

#include <optional>

#include "platform/Math.h"

namespace bm {
namespace {

// The contrast the screens are checked by (texts on their bands and panels), against figures
// worked out apart from the game from the web's accessibility formula.
TEST(ColorTest, ContrastRatiosOfKnownPairs) {
    const struct {
        Color a, b;
        float ratio;
    } cases[] = {
        {colors::Black, colors::White, 21.0f},
        {colors::White, colors::White, 1.0f},
        {Color::Hex(0x777777), colors::White, 4.48f},  // just under the 4.5 small text needs
        {Color::Hex(0x009900), Color::Hex(0x151827), 4.66f},  // gain green on the panels ("4.7:1")
        {Color::Hex(0xFF0000), colors::Black, 5.25f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01f) << int(c.a.r) << "," << int(c.a.g) << "," << int(c.a.b);
        EXPECT_FLOAT_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
    }
    // Alpha is not part of it.
    EXPECT_FLOAT_EQ(ContrastRatio(Color::Hex(0xFF0000, 10), colors::Black), ContrastRatio(Color::Hex(0xFF0000), colors::Black));
}

TEST(ColorTest, ParsesHashColoursOnly) {
    EXPECT_EQ(Color::Parse("#009900"), Color::Hex(0x009900));
    EXPECT_EQ(Color::Parse("#B97C2Bcc"), Color::Hex(0xB97C2B, 0xCC));
    for (const char* bad : {"", "#", "009900", "#0099", "#00990", "#0099000", "#00990G", "#009900aa00"})
        EXPECT_EQ(Color::Parse(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace bm
