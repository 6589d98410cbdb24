// Text measurement: the line count of a wrapped rich text worked out from a backend's run
// widths, and the fixed advance of the backend that draws nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Pixel metrics that note the pixel size asked for and have a font only up to 40 pixels.
class NotedPixels : public PixelTextMetrics {
public:
    explicit NotedPixels(const ScreenInfo& screen) : PixelTextMetrics(screen) {}
    mutable int askedPx = 0;

private:
    std::optional<Vec2> MeasurePixels(std::string_view run, FontFace, bool, int px) const override {
        askedPx = px;
        if (px > 40) return std::nullopt;
        return Vec2{float(run.size()) * float(px) * 0.5f, float(px) * 1.25f};
    }
};

TEST(TextMetricsTest, PixelMetricsMeasureAtTheDrawnSizeAndFallBackWithoutAFont) {
    ScreenInfo screen;
    screen.width = 720;  // two pixels a canvas unit
    screen.height = 1280;
    const NotedPixels m(screen);
    const Vec2 v = m.Measure("abcd", FontFace::Sans, 15.0f, false);
    EXPECT_EQ(m.askedPx, 30);
    EXPECT_FLOAT_EQ(v.x, 30.0f);  // 60 pixels
    EXPECT_FLOAT_EQ(v.y, 18.75f);
    m.Measure("a", FontFace::Sans, 0.5f, false);
    EXPECT_EQ(m.askedPx, 4);  // never below 4 pixels
    // No font at 50 pixels: the fixed advance answers, in canvas units.
    const Vec2 fixed = m.Measure("abcd", FontFace::Sans, 25.0f, false);
    EXPECT_EQ(m.askedPx, 50);
    EXPECT_EQ(fixed, FixedAdvanceMetrics().Measure("abcd", FontFace::Sans, 25.0f, false));
}

// Fonts whose characters are half the pixel size wide and whose lines are the pixel size apart.
std::optional<float> LineAtSize(int px) { return float(px); }
float HalfWidth(const std::string& piece, const RunStyle&, int px) { return float(piece.size()) * float(px) * 0.5f; }

TEST(TextMetricsTest, ShrinkToFitStepsDownUntilTheLinesFitAndNoFurtherThanHalf) {
    struct Case {
        const char* text;
        bool shrink;
        float w, h;
        int basePx;
        int px;
        size_t lines;
    };
    const Case cases[] = {
        {"abcdefghij", false, 100, 40, 30, 30, 1},  // not shrinking: its own size, past the box
        {"abcdefghij", true, 100, 40, 30, 20, 1},   // 20 px: 100 wide
        {"abcdefghij", true, 100, 40, 40, 20, 1},   // from 40 in steps of 5 %, then by one
        {"abcdefghij", true, 160, 40, 30, 30, 1},   // fits as it is
        {"abcdefghij", true, 10, 40, 30, 15, 1},    // never below half
        {"abc def", true, 40, 33, 24, 17, 2},       // two lines of 17 px fit 33 high (a pixel spare)
    };
    for (const Case& c : cases) {
        Text t(c.text, 10.0f);
        t.shrinkToFit = c.shrink;
        const TextWords words(t);
        FittedText fitted;
        ASSERT_TRUE(FitText(t, words, c.w, c.h, c.basePx, LineAtSize, HalfWidth, fitted)) << c.text;
        EXPECT_EQ(fitted.px, c.px) << c.text << " in " << c.w << "x" << c.h;
        EXPECT_EQ(fitted.lines.size(), c.lines) << c.text << " in " << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(fitted.lineHeight, float(c.px)) << c.text;
    }
    // Without a font nothing is laid out.
    Text t("abc", 10.0f);
    FittedText fitted;
    EXPECT_FALSE(FitText(
        t, TextWords(t), 100, 100, 20, [](int) -> std::optional<float> { return std::nullopt; }, HalfWidth, fitted));
}

TEST(TextMetricsTest, LinesKeepTheirStylesAndArePlacedByTheirWholeWidths) {
    // A face that draws a run one unit narrower than its characters one by one (kerning).
    const TextWords::Measure kerned = [](const std::string& piece, const RunStyle& style) {
        const float w = float(piece.size()) * (style.bold ? 20.0f : 10.0f);
        return piece.size() > 1 ? w - 1.0f : w;
    };
    Text t("ab <b>cd</b> e", 10.0f);
    const TextWords words(t);
    ASSERT_EQ(words.styles().size(), 3u);
    EXPECT_TRUE(words.styles()[1].bold);
    std::vector<TextWords::Line> lines = words.Wrap(true, 200, kerned);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].segments.size(), 3u);
    EXPECT_EQ(lines[0].segments[0].text, "ab ");
    EXPECT_EQ(lines[0].segments[1].text, "cd");
    EXPECT_EQ(lines[0].segments[2].text, " e");
    words.Place(lines, kerned);
    EXPECT_FLOAT_EQ(lines[0].segments[1].x, 29.0f);
    EXPECT_FLOAT_EQ(lines[0].segments[2].x, 68.0f);
    EXPECT_FLOAT_EQ(lines[0].width, 87.0f);
    // The spaces where a line breaks are dropped; a word too long for the width keeps its line.
    lines = words.Wrap(true, 40, kerned);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].segments[0].text, "ab");
    EXPECT_EQ(lines[1].segments[0].text, "cd");
    EXPECT_EQ(lines[2].segments[0].text, "e");
}

}  // namespace
}  // namespace bm
