// The SDL backend's text metrics: SDL_ttf sizes of the faces it draws with, and line counts
// that agree with the lines the renderer draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/TextRenderer.h"
#include "screens/ui/HelpPanel.h"

namespace bm {
namespace {

// Rows of the picture with any bright pixel, counted as separate bands; gaps shorter than
// minGap rows (the one between an i's dot and its stem) do not part two bands.
int InkBands(const sdl::RgbaImage& img, int minGap = 1) {
    int bands = 0;
    int gap = minGap;
    for (int y = 0; y < img.height; ++y) {
        bool ink = false;
        for (int x = 0; x < img.width && !ink; ++x) ink = img.At(x, y).r > 128;
        if (ink && gap >= minGap) ++bands;
        gap = ink ? 0 : gap + 1;
    }
    return bands;
}

// White body text on black, drawn at twice the canvas size (two pixels a unit), with the
// backend's own metrics for the same screen.
class TextMetricsRenderTest : public testing::Test {
protected:
    TextMetricsRenderTest() {
        engine.screen.width = 720;
        engine.screen.height = 1280;
        GameObject& back = engine.ui().CreateChild("Back");
        back.rect = RectTransform::Fill();
        back.Add<Image>(colors::Black);
    }
    // A top-left aligned body text in its box, its lines spaced apart so that each shows as its
    // own band of ink.
    Text& Body(const RectTransform& box, std::string text) {
        GameObject& o = engine.ui().CreateChild("Body");
        o.rect = box;
        Text& t = o.Add<Text>(std::move(text), 15.0f, colors::White);
        t.align = HAlign::Left;
        t.valign = VAlign::Top;
        t.lineSpacing = 1.6f;
        return t;
    }

    MemoryLog log;
    // The offscreen renderer starts SDL_ttf.
    sdl::OffscreenRenderer renderer{AssetSource{}, 720, 1280, &log};
    Engine engine;
    const sdl::SdlTextMetrics metrics{engine.screen, &log};
};

TEST_F(TextMetricsRenderTest, RunsOfTheRealFacesAndWrappedLinesAsDrawn) {
    ASSERT_TRUE(renderer.ok());

    const Vec2 wide = metrics.Measure("WWWW", FontFace::Sans, 15.0f, false);
    const Vec2 narrow = metrics.Measure("iiii", FontFace::Sans, 15.0f, false);
    ASSERT_GT(narrow.x, 0.0f) << "no font found (is one installed?)";
    EXPECT_GT(wide.x, narrow.x * 2.0f);  // a proportional face, unlike the fixed advance
    EXPECT_GE(metrics.Measure("WWWW", FontFace::Sans, 15.0f, true).x, wide.x);
    EXPECT_NEAR(metrics.Measure("WWWW", FontFace::Sans, 30.0f, false).x, 2.0f * wide.x, 2.0f);
    // The line distance of a body face is a little over its size.
    EXPECT_GT(wide.y, 15.0f);
    EXPECT_LT(wide.y, 15.0f * 1.5f);

    // A help paragraph at the help column's width: the lines drawn are the lines counted.
    Text& t = Body(RectTransform::At(20, 20, 312, 600),
                   "Every tap or click on the monster is a hit, and automatic hits come on their own; the round "
                   "buttons under your bars fire your class's abilities.\nKills bring experience and coins.");
    engine.Step(1.0f / 60.0f, FrameInput{});
    const int lines = metrics.LineCount(t, 312.0f);
    EXPECT_GE(lines, 3);
    const sdl::RgbaImage img = renderer.Render(engine);
    if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/metrics.png");
    EXPECT_EQ(InkBands(img), lines);
}

// Every paragraph of the help, wrapped at the help column's width and at a narrower one: the ink
// stays inside its box (a line is broken where the whole line, not the sum of its words, no
// longer fits), and the lines drawn are the lines the layout counted.
TEST_F(TextMetricsRenderTest, WrappedLinesStayInsideTheirBox) {
    ASSERT_TRUE(renderer.ok());
    constexpr float kLeft = 20.0f;
    Text& t = Body(RectTransform::At(kLeft, 4, 312, 632), "");
    GameObject& o = t.gameObject();
    int paragraphs = 0;
    for (float width : {312.0f, 250.0f}) {
        o.rect = RectTransform::At(kLeft, 4, width, 632);
        for (const std::string& section : HelpPanel::Sections()) {
            size_t from = 0;
            while (from < section.size()) {
                const size_t end = std::min(section.find('\n', from), section.size());
                const std::string paragraph = section.substr(from, end - from);
                from = end + 1;
                if (paragraph.size() < 40) continue;
                t.text = paragraph;
                SCOPED_TRACE(paragraph);
                engine.Step(1.0f / 60.0f, FrameInput{});
                const sdl::RgbaImage img = renderer.Render(engine);
                int right = 0;
                for (int y = 0; y < img.height; ++y)
                    for (int x = img.width - 1; x > right; --x)
                        if (img.At(x, y).r > 96) {
                            right = x;
                            break;
                        }
                // Two pixels a unit; a glyph's anti-aliased edge may touch the last pixel.
                EXPECT_LE(right, int(2.0f * (kLeft + width)));
                EXPECT_EQ(InkBands(img, 8), metrics.LineCount(t, width));
                ++paragraphs;
            }
        }
    }
    EXPECT_GT(paragraphs, 10);
}

}  // namespace
}  // namespace bm
