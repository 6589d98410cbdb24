// Text measurement: the line count of a wrapped rich text worked out from a backend's run
// widths, and the fixed advance of the backend that draws nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/TextMetrics.h"
#include "platform/Ui.h"
#include "screens/ui/HelpPanel.h"

namespace bm {
namespace {

// A body text element of 15 units.
std::unique_ptr<Text> Body(std::string s) { return std::make_unique<Text>(std::move(s), 15.0f); }

TEST(TextMetricsTest, FixedAdvanceCountsCodePoints) {
    const FixedAdvanceMetrics m;
    EXPECT_FLOAT_EQ(m.Measure("abcd", FontFace::Sans, 20.0f, false).x, 44.0f);
    EXPECT_FLOAT_EQ(m.Measure("\xE2\x80\x94-", FontFace::Sans, 20.0f, false).x, 22.0f);  // a dash and a hyphen
    EXPECT_FLOAT_EQ(m.Measure("", FontFace::Serif, 15.0f, true).y, 18.0f);
}

TEST(TextMetricsTest, WrappedLinesFollowBreaksWordsAndTags) {
    // 15-unit text: 8.25 units a character, lines 18 apart.
    const FixedAdvanceMetrics m;
    const struct { const char* text; float width; int lines; } cases[] = {
        {"Basics", 300, 1},
        {"one\ntwo", 300, 2},
        {"one\n\nthree", 300, 3},
        {"<color=#B97C2B>Stones</color>\nAfter", 300, 2},  // tags take no room
        {"aaaa aaaa", 40, 2},                             // one word a line
        {"aaaa aaaa", 74, 2},                             // 74.25 wide with its space
        {"aaaa aaaa", 74.25f, 1},                         // exactly the width fits
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 100, 1},  // a long word is not cut
        {"a b c d e f", 25, 3},                           // "a b" is 24.75 wide
    };
    for (const auto& c : cases) {
        const auto t = Body(c.text);
        EXPECT_EQ(m.LineCount(*t, c.width), c.lines) << c.text << " at " << c.width;
        EXPECT_FLOAT_EQ(m.WrappedHeight(*t, c.width), float(c.lines) * 18.0f) << c.text;
    }
    // A text that does not wrap keeps its breaks only; line spacing spreads the lines.
    auto flatText = Body("aaaa aaaa\nb");
    Text& flat = *flatText;
    flat.wrap = false;
    EXPECT_EQ(m.LineCount(flat, 40), 2);
    flat.lineSpacing = 1.5f;
    EXPECT_FLOAT_EQ(m.WrappedHeight(flat, 40), 54.0f);
    // Real help bodies fill many lines, more on a narrower column.
    const auto basicsText = Body(HelpPanel::HelpTexts()[1]);
    const Text& basics = *basicsText;
    EXPECT_GT(m.LineCount(basics, 312), 30);
    EXPECT_GT(float(m.LineCount(basics, 200)), float(m.LineCount(basics, 312)) * 1.3f);
}

// A face whose bold letters are twice as wide shows which runs are measured bold.
class BoldIsWide : public TextMetrics {
public:
    Vec2 Measure(std::string_view run, FontFace, float, bool bold) const override {
        return Vec2{float(run.size()) * (bold ? 20.0f : 10.0f), 10.0f};
    }
};

TEST(TextMetricsTest, BoldRunsAndBoldElementsAreMeasuredBold) {
    const BoldIsWide m;
    // "ab cd": 50 wide plain; with the second word bold 70, so it wraps at 60.
    EXPECT_EQ(m.LineCount(*Body("ab cd"), 60), 1);
    EXPECT_EQ(m.LineCount(*Body("ab <b>cd</b>"), 60), 2);
    auto boldText = Body("ab cd");
    Text& bold = *boldText;
    bold.bold = true;
    EXPECT_EQ(m.LineCount(bold, 60), 2);
    EXPECT_EQ(m.LineCount(bold, 100), 1);
}

}  // namespace
}  // namespace bm
