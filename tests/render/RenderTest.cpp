/*
 * Draws small hand-built scenes offscreen and checks the picture by single pixels and by counts of
 * pixels near a colour. Scenes are laid out on a 360 x 640 canvas, and the helpers turn canvas
 * points into picture pixels with a scale and a letterbox offset. A scene is built in the engine
 * first, then a renderer is handed that engine. Sprites are flat squares of one colour, so one
 * pixel tells which sprite was drawn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/Offscreen.h"
#include "screens/ui/StatusBar.h"

namespace bm {
namespace {

std::string Square(const char* colour) {
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>") +
           "<rect x='0' y='0' width='100' height='100' fill='" + colour + "'/></svg>";
}

AssetSource TestAssets() {
    AssetSource a;
    a.svg = [](std::string_view id) -> std::optional<std::string> {
        static const std::map<std::string, std::string, std::less<>> sprites{
            {"test/blue", Square("#0000FF")}, {"test/green", Square("#00FF00")}, {"test/frame", Square("#404040")}};
        auto it = sprites.find(id);
        // An id outside the map yields no picture, which the unknown-sprite test below relies on.
        if (it == sprites.end()) return std::nullopt;
        return it->second;
    };
    return a;
}

// Compares each channel on its own, limit included, and ignores alpha. The background (17, 19, 31)
// is within the default 40 of black on all three channels, so background checks pass 8 to tell the
// two apart.
bool Near(Color a, Color b, int tolerance = 40) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult ColourAt(const sdl::RgbaImage& img, float scale, Vec2 offset, Vec2 canvas, Color want,
                                    int tolerance = 40) {
    // Truncates to the pixel holding the point: in the 1000 x 700 picture, with scale 1.09375 and
    // offset 303, canvas x 180 gives 499.875 and so pixel 499.
    const int x = int(offset.x + canvas.x * scale);
    const int y = int(offset.y + canvas.y * scale);
    const Color got = img.At(x, y);
    if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
    char buf[160];
    std::snprintf(buf, sizeof buf, "canvas (%.0f, %.0f) = pixel (%d, %d) is #%02X%02X%02X, not #%02X%02X%02X", double(canvas.x),
                  double(canvas.y), x, y, got.r, got.g, got.b, want.r, want.g, want.b);
    return ::testing::AssertionFailure() << buf;
}

// Counts pixels inside a canvas rectangle that are near a colour.
int CountNear(const sdl::RgbaImage& img, float scale, Vec2 offset, Rect r, Color want, int tolerance = 60) {
    int n = 0;
    // The right and bottom edges are left out, so two rectangles that meet at x = 180 share no
    // pixel.
    for (int y = int(offset.y + r.y * scale); y < int(offset.y + r.Bottom() * scale); ++y)
        for (int x = int(offset.x + r.x * scale); x < int(offset.x + r.Right() * scale); ++x) n += Near(img.At(x, y), want, tolerance);
    return n;
}

// An engine stepped by hand (the headless backend is not linked here).
struct TestApp {
    Engine& engine() { return engine_; }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f, FrameInput{});
    }
    Engine engine_;
};

constexpr Color kBlue = Color::Hex(0x0000FF);
constexpr Color kGreen = Color::Hex(0x00FF00);
constexpr Color kRed = Color::Hex(0xFF0000);
constexpr Color kMagenta = Color::Hex(0xFF00FF);
constexpr Color kBackground = Color::Hex(0x11131F);

// The smoke scene: a world sprite, a rich-text line with a red run, a status bar at 50 %, a
// radial fill at 25 %, a half-transparent group, a pressed button.
class RenderSmokeTest : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        Engine& e = app.engine();
        GameObject& sprite = e.world().CreateChild("Sprite");
        sprite.position = {0.0f, 3.0f};  // canvas centre (180, 128), 64 units square
        sprite.Add<SpriteRenderer>("test/blue", Vec2{1.0f, 1.0f});

        GameObject& line = e.ui().CreateChild("Line");
        line.rect = RectTransform::At(20, 200, 320, 40);
        auto& text = line.Add<Text>("WWWW <color=#FF0000>WWWW</color>", 30.0f, colors::White);
        text.bold = true;
        text.wrap = false;

        // Only the second sprite is green, so a green fill shows that the Mana type picked its own
        // sprite from the four.
        bar = &MakeStatusBar(e.ui(), "Bar", RectTransform::At(52, 300, 256, 16), StatusBar::Type::Mana,
                             {"test/blue", "test/green", "test/blue", "test/blue"}, "test/frame");
        app.RunFrames(1);  // the bar takes its sprite on its first frame
        // The test body steps no further frame, so this value and the objects added below must
        // show in the picture without one.
        bar->SetBar(50.0f, 100.0f);

        GameObject& radial = e.ui().CreateChild("Radial");
        radial.rect = RectTransform::At(130, 400, 100, 100);
        auto& img = radial.Add<Image>(kMagenta);
        img.fill = FillMethod::Radial360;
        img.fillAmount = 0.25f;

        // A sprite swept radially (the cool-down shade): three quarters from the top, clockwise.
        GameObject& sweep = e.ui().CreateChild("Sweep");
        sweep.rect = RectTransform::At(250, 400, 80, 80);
        auto& sw = sweep.Add<Image>("test/green");
        sw.fill = FillMethod::Radial360;
        sw.fillAmount = 0.75f;

        GameObject& group = e.ui().CreateChild("Group");
        group.rect = RectTransform::At(20, 540, 60, 60);
        // The alpha sits on the parent and the white image on its child, so the check also shows
        // that opacity passes down.
        group.Add<CanvasGroup>().alpha = 0.5f;
        GameObject& inGroup = group.CreateChild("White");
        inGroup.rect = RectTransform::Fill();
        inGroup.Add<Image>(colors::White);

        GameObject& button = e.ui().CreateChild("Button");
        button.rect = RectTransform::At(280, 540, 60, 60);
        button.Add<Image>(colors::White);
        button.Add<Button>().pressed = true;
    }

    TestApp app;
    StatusBar* bar = nullptr;
};

TEST_P(RenderSmokeTest, ColoursLandWhereExpected) {
    const auto [w, h] = GetParam();
    MemoryLog log;
    sdl::OffscreenRenderer renderer(TestAssets(), w, h, &log);
    ASSERT_TRUE(renderer.ok());
    const sdl::RgbaImage img = renderer.Render(app.engine());
    // BM_RENDER_DIR keeps the pictures for a look.
    if (const char* dir = std::getenv("BM_RENDER_DIR"))
        renderer.WritePng(app.engine(), std::string(dir) + "/smoke_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    // The smaller ratio keeps the whole canvas in the picture. For 1000 x 700 the ratios are 2.78
    // and 1.09375, so the canvas is 393.75 pixels wide and the left bar floor(606.25 / 2) = 303.
    // This has to match the renderer's own placing, or the points below miss their targets.
    const float scale = std::min(float(w) / 360.0f, float(h) / 640.0f);
    const Vec2 off{std::floor((float(w) - 360.0f * scale) / 2), std::floor((float(h) - 640.0f * scale) / 2)};

    // Not blank.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
        colours.insert(uint32_t(img.pixels[i]) << 16 | uint32_t(img.pixels[i + 1]) << 8 | img.pixels[i + 2]);
    EXPECT_GT(colours.size(), 10u);

    // The world sprite through the camera, and the canvas background around it.
    EXPECT_TRUE(ColourAt(img, scale, off, {180, 128}, kBlue));
    // The square spans 148 to 212 across and 96 to 160 down: this point is just inside its top
    // left corner, the next two are 8 units left of it and 10 below.
    EXPECT_TRUE(ColourAt(img, scale, off, {150, 100}, kBlue));
    EXPECT_TRUE(ColourAt(img, scale, off, {140, 128}, kBackground, 8));
    EXPECT_TRUE(ColourAt(img, scale, off, {180, 170}, kBackground, 8));

    // The rich text: white on the left of the line, red on the right, none of it elsewhere.
    const int white = CountNear(img, scale, off, Rect{20, 200, 160, 40}, colors::White);
    const int red = CountNear(img, scale, off, Rect{180, 200, 160, 40}, kRed);
    // Inked area grows with the square of the scale: the limit is 100 pixels at scale 1 and 400 at
    // scale 2.
    EXPECT_GT(white, 100 * scale * scale);
    EXPECT_GT(red, 100 * scale * scale);
    EXPECT_EQ(CountNear(img, scale, off, Rect{20, 200, 160, 40}, kRed), 0);

    // The bar at 50 %: its fill (the mana sprite) from x = 55 to 180, the frame beyond.
    EXPECT_TRUE(ColourAt(img, scale, off, {60, 308}, kGreen));
    // Five units short of the fill's edge at 180, and the next point is ten past it. Over a full
    // width of 250 units, a fill below about 48 % or above 54 % fails one of them.
    EXPECT_TRUE(ColourAt(img, scale, off, {175, 308}, kGreen));
    EXPECT_TRUE(ColourAt(img, scale, off, {190, 308}, Color::Hex(0x404040), 12));
    EXPECT_TRUE(ColourAt(img, scale, off, {300, 308}, Color::Hex(0x404040), 12));

    // The radial fill at 25 %: the quarter clockwise from the top, that is the top right.
    EXPECT_TRUE(ColourAt(img, scale, off, {205, 425}, kMagenta));
    // The box's centre is (180, 450) and the four points lie 25 units from it on both axes, one in
    // each quarter. A sweep running the other way would colour this one.
    EXPECT_TRUE(ColourAt(img, scale, off, {155, 425}, kBackground, 8));
    EXPECT_TRUE(ColourAt(img, scale, off, {205, 475}, kBackground, 8));
    EXPECT_TRUE(ColourAt(img, scale, off, {155, 475}, kBackground, 8));

    // The same test around the centre (290, 440): three quarters clockwise leave only the top left
    // empty.
    EXPECT_TRUE(ColourAt(img, scale, off, {320, 410}, kGreen));
    EXPECT_TRUE(ColourAt(img, scale, off, {320, 470}, kGreen));
    EXPECT_TRUE(ColourAt(img, scale, off, {260, 470}, kGreen));
    EXPECT_TRUE(ColourAt(img, scale, off, {260, 410}, kBackground, 8));

    // Half opacity over the background, and a pressed button darker than white.
    const Color half = img.At(int(off.x + 50 * scale), int(off.y + 570 * scale));
    // White over the background's red of 17 at half opacity gives 136, so 130 to 142 pass.
    EXPECT_NEAR(half.r, (255 + 0x11) / 2, 6);
    const Color pressed = img.At(int(off.x + 310 * scale), int(off.y + 570 * scale));
    EXPECT_LT(pressed.r, 230);
    EXPECT_GT(pressed.r, 150);

    // Letterbox bars stay black.
    if (off.x >= 1.0f) {
        // Of the three sizes, 1000 x 700 has these side bars. The tolerance of 2 keeps the dark
        // background from passing as black.
        EXPECT_TRUE(Near(img.At(0, h / 2), colors::Black, 2));
    }
    if (off.y >= 1.0f) {
        EXPECT_TRUE(Near(img.At(w / 2, 0), colors::Black, 2));
    }
}

// Scale 1, scale 2, and a wide picture with a fractional scale, where rounding and the offset come
// into play.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderSmokeTest,
                         testing::Values(std::make_pair(360, 640), std::make_pair(720, 1280), std::make_pair(1000, 700)),
                         [](const auto& p) { return std::to_string(p.param.first) + "x" + std::to_string(p.param.second); });

TEST(RenderTest, WritesAPngAndLogsAnUnknownSpriteOnce) {
    TestApp app;
    GameObject& o = app.engine().ui().CreateChild("Missing");
    o.rect = RectTransform::At(0, 0, 50, 50);
    o.Add<Image>("no/such/sprite");
    MemoryLog log;
    sdl::OffscreenRenderer renderer(TestAssets(), 360, 640, &log);
    renderer.Render(app.engine());
    // Meets the same missing id again and must add no second line to the log.
    renderer.Render(app.engine());
    int lines = 0;
    for (auto& l : log.Lines()) lines += l.find("no/such/sprite") != std::string::npos;
    EXPECT_EQ(lines, 1);
    const auto path = std::filesystem::temp_directory_path() / ("bm_render_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer.WritePng(app.engine(), path.string()));
    // A PNG's signature, header and end chunk alone take 45 bytes, so the limit asks for picture
    // data too.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
}

TEST(RenderTest, MaskAndScrollViewClipTheirChildren) {
    TestApp app;
    Engine& e = app.engine();
    GameObject& mask = e.ui().CreateChild("Mask");
    mask.rect = RectTransform::At(100, 100, 50, 50);
    mask.Add<RectMask>();
    GameObject& big = mask.CreateChild("Big");
    // Relative to the mask, so it covers 50 to 250 on the canvas and overflows the mask's 100 to
    // 150 on all sides. The points at x = 90 and 160 lie on this image but outside the mask.
    big.rect = RectTransform::At(-50, -50, 200, 200);
    big.Add<Image>(kRed);

    GameObject& view = e.ui().CreateChild("View");
    view.rect = RectTransform::At(100, 300, 100, 100);
    auto& sv = view.Add<ScrollView>();
    GameObject& content = view.CreateChild("Content");
    sv.content = &content;
    GameObject& item = content.CreateChild("Item");
    // Three times the view's height: it reaches down to y = 600 while the view ends at 400, so the
    // point at y = 410 is green unless clipped.
    item.rect = RectTransform::At(0, 0, 100, 300);
    item.Add<Image>(kGreen);

    sdl::OffscreenRenderer renderer(TestAssets(), 360, 640);
    const sdl::RgbaImage img = renderer.Render(e);
    EXPECT_TRUE(ColourAt(img, 1, {}, {125, 125}, kRed));
    EXPECT_TRUE(ColourAt(img, 1, {}, {90, 125}, kBackground, 8));
    EXPECT_TRUE(ColourAt(img, 1, {}, {160, 125}, kBackground, 8));
    EXPECT_TRUE(ColourAt(img, 1, {}, {150, 350}, kGreen));
    EXPECT_TRUE(ColourAt(img, 1, {}, {150, 410}, kBackground, 8));
}

}  // namespace
}  // namespace bm
