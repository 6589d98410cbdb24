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

namespace bm {
namespace {

// Rows of the picture with any bright pixel, counted as separate bands.
int InkBands(const sdl::RgbaImage& img) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < img.height; ++y) {
        bool ink = false;
        for (int x = 0; x < img.width && !ink; ++x) ink = img.At(x, y).r > 128;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

TEST(TextMetricsRenderTest, RunsOfTheRealFacesAndWrappedLinesAsDrawn) {
    MemoryLog log;
    // The offscreen renderer starts SDL_ttf; twice the canvas size, two pixels a unit.
    sdl::OffscreenRenderer renderer(AssetSource{}, 720, 1280, &log);
    ASSERT_TRUE(renderer.ok());
    Engine engine;
    engine.screen.width = 720;
    engine.screen.height = 1280;
    const sdl::SdlTextMetrics metrics(engine.screen, &log);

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
    GameObject& back = engine.ui().CreateChild("Back");
    back.rect = RectTransform::Fill();
    back.Add<Image>(colors::Black);
    GameObject& o = engine.ui().CreateChild("Body");
    o.rect = RectTransform::At(20, 20, 312, 600);
    Text& t = o.Add<Text>("Every tap or click on the monster is a hit, and automatic hits come on their own; the round "
                          "buttons under your bars fire your class's abilities.\nKills bring experience and coins.",
                          15.0f, colors::White);
    t.align = HAlign::Left;
    t.valign = VAlign::Top;
    t.lineSpacing = 1.6f;  // room between the lines, so each shows as its own band
    engine.Step(1.0f / 60.0f, FrameInput{});
    const int lines = metrics.LineCount(t, 312.0f);
    EXPECT_GE(lines, 3);
    const sdl::RgbaImage img = renderer.Render(engine);
    if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/metrics.png");
    EXPECT_EQ(InkBands(img), lines);
}

}  // namespace
}  // namespace bm
