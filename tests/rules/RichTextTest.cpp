#include <gtest/gtest.h>

#include "platform/RichText.h"

namespace bm {
namespace {

const Color kGreen = Color::Hex(0x009900);
const Color kRed = Color::Hex(0xCC0000);

TEST(RichTextTest, Runs) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", std::nullopt, false, false}}},
        {"a <color=#009900>+5</color> b",
         {{"a ", std::nullopt, false, false}, {"+5", kGreen, false, false}, {" b", std::nullopt, false, false}}},
        // Nesting: the inner colour wins, the outer returns after it closes.
        {"<color=#009900>x<color=#CC0000>y</color>z</color>",
         {{"x", kGreen, false, false}, {"y", kRed, false, false}, {"z", kGreen, false, false}}},
        {"<b>bold <i>both</i></b>", {{"bold ", std::nullopt, true, false}, {"both", std::nullopt, true, true}}},
        // Unknown tags and bad colours stay as text.
        {"<size=3>x</size>", {{"<size=3>x</size>", std::nullopt, false, false}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", std::nullopt, false, false}}},
        // An unclosed tag runs to the end; a stray closing tag is kept.
        {"<color=#CC0000>lost", {{"lost", kRed, false, false}}},
        {"a</b>", {{"a</b>", std::nullopt, false, false}}},
        {"1 < 2", {{"1 < 2", std::nullopt, false, false}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.text), c.runs) << c.text;
}

TEST(RichTextTest, StripKeepsOnlyText) {
    EXPECT_EQ(StripRichText("Attack: <color=#009900>+12</color>\nHealth"), "Attack: +12\nHealth");
    EXPECT_EQ(StripRichText("<b><i>x</i></b>"), "x");
}

}  // namespace
}  // namespace bm
