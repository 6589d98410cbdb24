#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "art/ArtCatalog.h"
#include "art/SoundRecipes.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/sdl/Offscreen.h"
#include "render/RenderSupport.h"
#include "scene/GameAssets.h"
#include "scene/StatsPanelsBuilder.h"
#include "screens/stats/AchievementsPanel.h"
#include "screens/stats/StatsPanel.h"

namespace bm {
namespace {

// Pixels of a canvas rectangle (on a 360 x 640 target) close to a colour.
int CountNear(const sdl::RgbaImage& img, const Rect& r, Color want, int tolerance = 24) {
    return test::CountNear(img, r, want, tolerance);
}

// Dark pixels of a canvas rectangle: a locked icon is drawn half see-through over the light
// card, so none of it is dark.
int DarkPixels(const sdl::RgbaImage& img, const Rect& r) {
    int n = 0;
    for (int y = int(r.y); y < int(r.Bottom()); ++y)
        for (int x = int(r.x); x < int(r.Right()); ++x) {
            const Color c = img.At(x, y);
            n += c.r + c.g + c.b < 240;
        }
    return n;
}

TEST(StatsPanelsRenderTest, EarnedRowsInColourLockedRowsGreyWithPadlock) {
    Engine engine;
    auto session = Session::CreateInMemory();
    auto& canvas = engine.ui();
    auto& game = canvas.CreateChild("Game").Add<GameController>(*session);
    AchievementsPanel& panel = BuildAchievementsPanel(canvas, game);
    StatsPanel& stats = BuildStatsPanel(canvas, game);
    // Rows 0 and 1 share their icon: the first is earned, the second is not.
    session->stats.haveAchList[0] = true;
    session->stats.stats[0].enemy_kills = 120;
    game.OpenWindow(panel);
    engine.Step(1.0f / 60.0f, FrameInput{});

    const AssetSource assets = GameAssets();
    sdl::OffscreenRenderer renderer(assets);
    ASSERT_TRUE(renderer.ok());
    const char* dir = std::getenv("BM_RENDER_DIR");
    const sdl::RgbaImage screen = renderer.Render(engine);
    ASSERT_FALSE(screen.empty());
    if (dir) renderer.WritePng(engine, std::string(dir) + "/achievements.png");

    const Rect row0 = panel.items[0]->gameObject().CanvasRect();
    const Rect row1 = panel.items[1]->gameObject().CanvasRect();
    ASSERT_FLOAT_EQ(row1.y - row0.y, 70.0f);
    const Rect icon0 = panel.items[0]->image->gameObject().CanvasRect();
    const Rect icon1 = panel.items[1]->image->gameObject().CanvasRect();
    // The upper part of each icon, clear of the padlock.
    const Rect top0{icon0.x, icon0.y, icon0.w, 30};
    const Rect top1{icon1.x, icon1.y, icon1.w, 30};
    EXPECT_GT(DarkPixels(screen, top0), 100);
    EXPECT_EQ(DarkPixels(screen, top1), 0);
    // The padlock's dark disc stands out on the parchment beside the locked icon only.
    const Rect lock0 = panel.items[0]->lockMarker->CanvasRect();
    const Rect lock1 = panel.items[1]->lockMarker->CanvasRect();
    const Rect beside0{icon0.Right(), lock0.y, lock0.Right() - icon0.Right(), lock0.h};
    const Rect beside1{icon1.Right(), lock1.y, lock1.Right() - icon1.Right(), lock1.h};
    const Color disc = Color::Hex(0x1E2235);
    EXPECT_EQ(CountNear(screen, beside0, disc), 0);
    EXPECT_GT(CountNear(screen, beside1, disc), 10);

    game.CloseWindow();
    game.OpenWindow(stats);
    engine.Step(1.0f / 60.0f, FrameInput{});
    const sdl::RgbaImage statsScreen = renderer.Render(engine);
    if (dir) renderer.WritePng(engine, std::string(dir) + "/statistics.png");
    // Every class card draws its texts (light on the night-blue card).
    for (size_t i = 0; i < 4; ++i) {
        const Rect card = stats.campaign[i]->gameObject().parent()->parent()->CanvasRect();
        EXPECT_GT(CountNear(statsScreen, card, Color::Hex(0xF2EEDF), 40), 150) << i;
    }
}

}  // namespace
}  // namespace bm
