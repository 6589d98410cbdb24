#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/Offscreen.h"
#include "render/RenderSupport.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"
#include "screens/items/PrepPanel.h"
#include "screens/items/ShopItemController.h"
#include "screens/items/StonesPopup.h"
#include "screens/ui/PopupDialog.h"

namespace bm {
namespace {

// The preparation screen drawn with the game's art: four stone pictures, the USE buttons in the
// accept colour, the one kind without stock priced in gem blue, "Ready" in place of a button.
TEST(PrepRenderTest, StonesWithTheirButtonsAndPrices) {
    auto session = Session::CreateInMemory(1);
    Engine engine;
    MemoryLog log;
    sdl::OffscreenRenderer renderer{GameAssets(), 360, 640, &log};
    ASSERT_TRUE(renderer.ok());
    GameScene& scene = BuildGameScene(engine, *session);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f, FrameInput{});
    };
    frames(2);
    session->stats.stats[0].death_count = 1;
    session->stats.stones[2] = 0;
    session->stats.gems = 1234;
    scene.game->CloseWindow();
    scene.game->ChooseClass(GameState::GameMode::STORY);
    scene.game->CloseWindow();
    scene.game->StartNewFight(GameState::PlayerClass::WARRIOR);
    frames(2);
    PrepPanel& prep = *scene.prep();
    ASSERT_EQ(scene.game->TopWindow(), &prep);
    prep.UseItem(3);
    frames(10);
    const sdl::RgbaImage img = renderer.Render(engine);
    if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/prep.png");

    const auto& e = prep.entries();
    ASSERT_EQ(e.size(), 4u);
    // Entries stand one under the other, inside the screen and above its buttons.
    for (size_t i = 1; i < e.size(); ++i)
        EXPECT_GE(e[i]->gameObject().CanvasRect().y, e[i - 1]->gameObject().CanvasRect().Bottom());
    EXPECT_LE(e[3]->gameObject().CanvasRect().Bottom(), 570.0f);
    const Color gem = Color::Hex(0x5ED0E6);
    EXPECT_GT(test::CountNear(img, e[1]->price->gameObject().CanvasRect(), gem, 40), 20);
    EXPECT_EQ(test::CountNear(img, e[0]->price->gameObject().CanvasRect(), gem, 40), 0);
    EXPECT_FALSE(e[2]->buyButton->activeSelf());
    EXPECT_GT(test::CountNear(img, e[2]->status->gameObject().CanvasRect(), Color::Hex(0xA9A48F), 30), 20);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("Unknown sprite"), std::string::npos) << line;

    // The stones dialog over it, with the four packs.
    prep.ItemClicked(1);
    frames(30);
    if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/prep_packs.png");
    EXPECT_EQ(scene.game->TopWindow(), scene.game->stonesPopup);

    // The confirmation shows the stone and the gem price.
    scene.stonesPopup()->ButtonClicked(0);
    frames(30);
    if (const char* dir = std::getenv("BM_RENDER_DIR")) renderer.WritePng(engine, std::string(dir) + "/prep_confirm.png");
    ASSERT_EQ(scene.game->TopWindow(), scene.popup());
    const sdl::RgbaImage confirm = renderer.Render(engine);
    const GameObject* picture = scene.popup()->image;
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->activeInHierarchy());
    // The Stone of Riches is gold on the dark dialog.
    EXPECT_GT(test::CountNear(confirm, picture->CanvasRect(), Color::Hex(0xE0B03A), 60), 30);
}

}  // namespace
}  // namespace bm
