#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/sdl/Offscreen.h"
#include "render/RenderSupport.h"

namespace bm {
namespace {

using test::CountNear;

constexpr Color kBlue = Color::Hex(0x0000FF);

// White outlined figures over blue, once fully shown and once in a group at half opacity.
class TextOutlineRenderTest : public testing::Test {
protected:
    void SetUp() override {
        GameObject& back = engine.ui().CreateChild("Back");
        back.rect = RectTransform::Fill();
        back.Add<Image>(kBlue);
        Add(engine.ui(), 100.0f);
        GameObject& group = engine.ui().CreateChild("Faded");
        group.rect = RectTransform::Fill();
        group.Add<CanvasGroup>().alpha = 0.5f;
        Add(group, 400.0f);
        engine.Step(1.0f / 60.0f, FrameInput{});
    }
    void Add(GameObject& parent, float y) {
        GameObject& o = parent.CreateChild("Figures");
        o.rect = RectTransform::At(60, y, 240, 140);
        Text& t = o.Add<Text>("88", 96.0f, colors::White);
        t.bold = true;
        t.outline = true;
        t.wrap = false;
    }
    Engine engine;
};

// The outline rings the fill, and a faded text fades as one picture: the inside of the figures
// is white over blue at half strength, not darkened by the outline underneath.
TEST_F(TextOutlineRenderTest, OutlineRingsTheFillAndFadesWithIt) {
    MemoryLog log;
    // Twice the canvas size: a two-pixel outline.
    sdl::OffscreenRenderer renderer(AssetSource{}, 720, 1280, &log);
    ASSERT_TRUE(renderer.ok());
    const sdl::RgbaImage img = renderer.Render(engine);
    if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/outline.png");

    const Rect shown{120, 200, 480, 280};
    const Rect faded{120, 800, 480, 280};
    const int fill = CountNear(img, shown, colors::White, 30);
    ASSERT_GT(fill, 200) << "no text drawn (is a font installed?)";
    EXPECT_GT(CountNear(img, shown, Color{0, 0, 38, 255}, 20), 200);

    // Fill: half white, half blue. Ring: 85 % black at half strength over blue.
    EXPECT_GT(CountNear(img, faded, Color{128, 128, 255, 255}, 20), fill / 2);
    EXPECT_EQ(CountNear(img, faded, Color{128, 128, 201, 255}, 12), 0);
    EXPECT_GT(CountNear(img, faded, Color{0, 0, 147, 255}, 20), 200);
}

}  // namespace
}  // namespace bm
