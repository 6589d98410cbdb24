#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/Ui.h"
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

TEST_F(SdlAppTest, AnIdleGameStopsDrawingAfterOneMoreFrame) {
    bool idle = false;
    app.engine().idlePredicate = [&] { return idle; };
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.presentedFrames(), 3);
    idle = true;
    // The first frame after the game turns idle is still drawn, then the loop only waits.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.presentedFrames(), 4);
    const long frames = app.engine().frameCount();
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.engine().frameCount(), frames);  // no input came: the game did not even step
    idle = false;
    ASSERT_TRUE(app.Frame());
    EXPECT_EQ(app.presentedFrames(), 5);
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
