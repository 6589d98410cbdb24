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
    test::SceneRender r;
    ASSERT_TRUE(r.renderer.ok());
    const auto& session = r.session;
    GameScene& scene = BuildGameScene(r.engine, *session);
    r.Frames(2);
    session->stats.stats[0].death_count = 1;
    session->stats.stones[2] = 0;
    session->stats.gems = 1234;
    scene.game->CloseWindow();
    scene.game->ChooseClass(GameState::GameMode::STORY);
    scene.game->CloseWindow();
    scene.game->StartNewFight(GameState::PlayerClass::WARRIOR);
    r.Frames(2);
    PrepPanel& prep = *scene.prep();
    ASSERT_EQ(scene.game->TopWindow(), &prep);
    prep.UseItem(3);
    r.Frames(10);
    const sdl::RgbaImage img = r.Render("prep");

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

    // The stones dialog over it, with the four packs.
    prep.ItemClicked(1);
    r.Frames(30);
    r.Render("prep_packs");
    EXPECT_EQ(scene.game->TopWindow(), scene.game->stonesPopup);

    // The confirmation shows the stone and the gem price.
    scene.stonesPopup()->ButtonClicked(0);
    r.Frames(30);
    ASSERT_EQ(scene.game->TopWindow(), scene.popup());
    const sdl::RgbaImage confirm = r.Render("prep_confirm");
    const GameObject* picture = scene.popup()->image;
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->activeInHierarchy());
    // The Stone of Riches is gold on the dark dialog.
    EXPECT_GT(test::CountNear(confirm, picture->CanvasRect(), Color::Hex(0xE0B03A), 60), 30);
    r.ExpectNoMissingSprites();
}

}  // namespace
}  // namespace bm
