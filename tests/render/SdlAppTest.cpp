#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/sdl/BenchSupport.h"
#include "platform/sdl/SdlApp.h"

namespace bm::sdl {
namespace {

// The game window on the offscreen video driver (the test environment sets it), drawn by the
// software renderer: the GL drivers keep allocations past their unloading that the leak
// checker of the sanitizer run would report.
class SdlAppTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        WindowOptions options;
        options.width = 360;
        options.height = 640;
        options.vsync = false;
        ASSERT_TRUE(app.Open(options)) << (log.Lines().empty() ? "" : log.Lines().back());
        GameObject& o = app.engine().ui().CreateChild("Box");
        o.rect = RectTransform::At(100, 100, 50, 50);
        o.Add<Image>(Color::Hex(0xFF0000));
    }
    MemoryLog log;
    SdlApp app{AssetSource{}, &log};
};

TEST_F(SdlAppTest, DrawsOnlyFramesThatChangeSomething) {
    Image& box = *app.engine().Find("Box")->Get<Image>();
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.presentedFrames(), 1);
    // The same picture again: nothing is drawn or presented, though the game steps.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.presentedFrames(), 1);
    EXPECT_EQ(app.unchangedFrames(), 3);
    EXPECT_EQ(app.engine().frameCount(), 4);
    // Every frame that changes something is drawn.
    for (int i = 0; i < 3; ++i) {
        box.color = Color{uint8_t(200 + i), 0, 0, 255};
        ASSERT_TRUE(app.Frame());
    }
    EXPECT_EQ(app.presentedFrames(), 4);
    box.gameObject().rect = RectTransform::At(120, 100, 50, 50);
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.presentedFrames(), 5);
}

// A component that turns its box green at a given game time.
class TurnsGreen : public Component {
public:
    double at = 0.0;
    void Update(float) override {
        if (engine().time() >= at) gameObject().Get<Image>()->color = Color::Hex(0x00FF00);
    }
};

TEST_F(SdlAppTest, AnIdleGameWaitsForInputButKeepsToTheClock) {
    bool idle = false;
    app.engine().idlePredicate = [&] { return idle; };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Frame());
    idle = true;
    // Idle: each frame waits a while for input; the time waited counts for the game, so
    // what counts down on the game's clock still comes on time, and is drawn.
    GameObject& box = *app.engine().Find("Box");
    box.Add<TurnsGreen>().at = app.engine().time() + 0.5;
    const long drawn = app.presentedFrames();
    const double start = app.engine().time();
    int frames = 0;
    while (box.Get<Image>()->color.g != 255 && frames < 40) {
        ASSERT_TRUE(app.Frame());
        ++frames;
    }
    EXPECT_GE(app.engine().time() - start, 0.5);
    EXPECT_LT(frames, 12);  // a few waits of a good part of a second, not 30 frames of 1/60 s
    EXPECT_EQ(app.presentedFrames(), drawn + 1);
}

// The keyboard as the game sees it: keys become game keys, the keyboard's own repeat adds no
// presses, a held tap key shows as held until released or until the focus is lost.
TEST_F(SdlAppTest, KeysBecomeGameKeys) {
    app.SetFixedStep(1.0f / 60.0f);
    auto keysOf = [&](std::initializer_list<std::pair<const char*, bool>> presses) {
        for (auto [name, down] : presses) PushKey(name, down);
        EXPECT_TRUE(app.Frame());
        return app.engine().input();
    };
    const struct { const char* key; GameKey game; } cases[] = {
        {"Space", GameKey::Tap},        {"Return", GameKey::Confirm},   {"Keypad Enter", GameKey::Confirm},
        {"1", GameKey::Ability1},       {"2", GameKey::Ability2},       {"3", GameKey::Ability3},
        {"Keypad 2", GameKey::Ability2}, {"M", GameKey::Mute},          {"P", GameKey::Pause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const FrameInput in = keysOf({{c.key, true}, {c.key, false}});
        ASSERT_EQ(in.keys.size(), 1u);
        EXPECT_EQ(in.keys[0], c.game);
        EXPECT_FALSE(in.tapHeld);
    }
    EXPECT_TRUE(keysOf({{"Escape", true}, {"Escape", false}}).backPressed);
    EXPECT_TRUE(keysOf({{"Q", true}, {"Q", false}}).keys.empty());

    // Held: one press, then only "held", whatever the keyboard repeats.
    FrameInput in = keysOf({{"Space", true}});
    EXPECT_EQ(in.keys.size(), 1u);
    EXPECT_TRUE(in.tapHeld);
    PushKey("Space", true, true);
    PushKey("Space", true, true);
    in = keysOf({});
    EXPECT_TRUE(in.keys.empty());
    EXPECT_TRUE(in.tapHeld);
    in = keysOf({{"Space", false}});
    EXPECT_FALSE(in.tapHeld);
    // Two tap keys: held until both are up; a lost focus lets go of both.
    in = keysOf({{"Space", true}, {"Return", true}, {"Space", false}});
    EXPECT_TRUE(in.tapHeld);
    PushFocusLost();
    in = keysOf({});
    EXPECT_TRUE(in.focusLost);
    EXPECT_FALSE(in.tapHeld);
    EXPECT_FALSE(keysOf({}).focusLost);
}

TEST_F(SdlAppTest, QuitEndsTheLoopAndAScreenshotIsWritten) {
    const auto path = std::filesystem::temp_directory_path() / ("bm_app_" + std::to_string(::getpid()) + ".png");
    app.SetFixedStep(1.0f / 60.0f);
    app.RequestScreenshot(path.string());
    ASSERT_TRUE(app.Frame());
    EXPECT_TRUE(app.screenshotWritten());
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
    EXPECT_FLOAT_EQ(app.engine().deltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(app.engine().screen.width, 360);
    EXPECT_EQ(app.engine().screen.height, 640);
    app.engine().Quit();
    EXPECT_FALSE(app.Frame());
    EXPECT_TRUE(app.quitting());
    EXPECT_FALSE(app.Frame());
}

}  // namespace
}  // namespace bm::sdl
