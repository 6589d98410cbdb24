#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/Offscreen.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/ui/SettingsPanel.h"
#include "screens/ui/HelpPanel.h"

namespace bm {
namespace {

// The settings and help screens drawn with the game's art: every sprite they name exists and
// they are far from blank. BM_RENDER_DIR keeps the pictures.
TEST(SettingsRenderTest, SettingsAndHelpScreens) {
    auto session = Session::CreateInMemory(1);
    Engine engine;
    MemoryLog log;
    sdl::OffscreenRenderer renderer{GameAssets(), 360, 640, &log};
    ASSERT_TRUE(renderer.ok());
    GameScene& scene = BuildGameScene(engine, *session);
    const auto frames = [&engine](int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f, FrameInput{});
    };
    const auto colours = [&](const char* name) {
        const sdl::RgbaImage img = renderer.Render(engine);
        if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/" + name + ".png");
        std::set<uint32_t> seen;
        for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
            seen.insert(uint32_t(img.pixels[i]) << 16 | uint32_t(img.pixels[i + 1]) << 8 | img.pixels[i + 2]);
        return seen.size();
    };
    frames(3);
    scene.game->OpenWindow(*scene.settings);
    frames(3);
    EXPECT_GT(colours("settings_panel"), 200u);
    scene.game->CloseWindow();
    scene.game->GotoHelpSection("Abilities");
    frames(3);
    EXPECT_GT(colours("help_panel"), 200u);
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("Unknown sprite"), std::string::npos) << line;
        EXPECT_EQ(line.find("cannot be drawn"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace bm
