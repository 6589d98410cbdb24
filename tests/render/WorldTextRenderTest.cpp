#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/Offscreen.h"
#include "render/RenderSupport.h"

namespace bm {
namespace {

using test::CountNear;

constexpr Color kBackground = Color::Hex(0x11131F);

Color Over(Color fill, float alpha, Color under) {
    auto mix = [alpha](uint8_t a, uint8_t b) { return uint8_t(float(a) * alpha + float(b) * (1.0f - alpha) + 0.5f); };
    return Color{mix(fill.r, under.r), mix(fill.g, under.g), mix(fill.b, under.b), 255};
}

// Floating numbers as the fight makes them: world texts on pooled objects, outlined, bold, in
// their colour and faded through its alpha. All but the shadowed one go into the batch of world
// texts; the shadowed one is drawn on its own between them.
struct Number {
    const char* text;
    Color color;
    float alpha;  // the fade
    float worldY;
    bool shadow;
};
constexpr Number kNumbers[] = {
    {"+123", Color::Hex(0xFFD040), 1.0f, 3.0f, false},
    {"-45", Color::Hex(0xFF0000), 0.5f, 1.5f, false},
    {"+7", Color::Hex(0x40FF40), 1.0f, 0.0f, true},
    {"1.5K", Color::Hex(0x40C0FF), 1.0f, -1.5f, false},
    {"99", Color::Hex(0xFF00FF), 0.0f, -3.0f, false},
};

class WorldTextRenderTest : public testing::Test {
protected:
    void SetUp() override {
        for (const Number& n : kNumbers) {
            GameObject& o = engine.world().CreateChild("FloatingNumber");
            o.position = {0.0f, n.worldY};
            o.scale = {0.01f, 0.01f};
            o.rect = RectTransform::Centered(400, 60);
            Text& t = o.Add<Text>(n.text, 32.0f, n.color.Faded(n.alpha));
            t.bold = true;
            t.outline = true;
            t.shadow = n.shadow;
            t.wrap = false;
            texts.push_back(&t);
        }
        engine.Step(1.0f / 60.0f, FrameInput{});
    }
    // The pixels around a number: centred on its object, 2 pixels per canvas unit.
    static Rect Around(float worldY, float halfWidth = 70.0f) {
        const Vec2 c = camera::WorldToCanvas({0.0f, worldY});
        return Rect{c.x * 2.0f - halfWidth, c.y * 2.0f - 26.0f, halfWidth * 2.0f, 52.0f};
    }
    void Check(const sdl::RgbaImage& img, const char* frame) {
        for (size_t i = 0; i < std::size(kNumbers); ++i) {
            const Number& n = kNumbers[i];
            SCOPED_TRACE(std::string(frame) + " " + texts[i]->text);
            const Rect at = Around(n.worldY);
            const Rect beside = Around(n.worldY, 170.0f);
            const int full = CountNear(img, at, n.color, 24);
            const int anywhereFull = CountNear(img, beside, n.color, 24);
            const int faded = CountNear(img, at, Over(n.color, 0.5f, kBackground), 14);
            if (n.alpha >= 1.0f) {
                EXPECT_GT(full, 150) << "the number's colour is missing at its place";
                EXPECT_EQ(anywhereFull, full) << "the number's colour spills beside its place";
                // The dark outline: 85 % black over the background.
                EXPECT_GT(CountNear(img, at, Over(colors::Black, 0.85f, kBackground), 6), 80);
            } else if (n.alpha > 0.0f) {
                EXPECT_EQ(full, 0) << "a half-faded number shows its full colour";
                EXPECT_GT(faded, 100) << "a half-faded number is not at half strength";
            } else {
                EXPECT_EQ(full + faded, 0) << "a fully faded number still shows";
            }
        }
    }
    Engine engine;
    std::vector<Text*> texts;
};

TEST_F(WorldTextRenderTest, NumbersDrawTheirColourAtTheirPlaceAndFade) {
    MemoryLog log;
    // Twice the canvas size.
    sdl::OffscreenRenderer renderer(AssetSource{}, 720, 1280, &log);
    ASSERT_TRUE(renderer.ok());
    const sdl::RgbaImage first = renderer.Render(engine);
    if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/world_texts.png");
    ASSERT_GT(CountNear(first, Around(kNumbers[0].worldY), kNumbers[0].color, 24), 0) << "no text drawn (is a font installed?)";
    Check(first, "first frame");
    // Drawn again from what was kept.
    Check(renderer.Render(engine), "second frame");

    // New contents in the same places (the pool hands the objects out again): the old pictures
    // must not show through.
    texts[0]->text = "-8";
    texts[1]->text = "+6";
    const sdl::RgbaImage renewed = renderer.Render(engine);
    Check(renewed, "renewed");
    // "+123" was wider than "-8": nothing of it is left at its outer digits.
    const Rect wide = Around(kNumbers[0].worldY);
    const Rect outer{wide.x, wide.y, 40.0f, wide.h};
    EXPECT_EQ(CountNear(renewed, outer, kNumbers[0].color, 24), 0);
}

}  // namespace
}  // namespace bm
