#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/Offscreen.h"
#include "render/RenderSupport.h"
#include "scene/GameAssets.h"
#include "scene/GameScene.h"

namespace bm {
namespace {

// The game's own screens drawn offscreen with the game's art: every sprite they name exists
// and the picture is far from blank.
class GameSceneRenderTest : public testing::Test, protected test::SceneRender {};

TEST_F(GameSceneRenderTest, MainMenuClassMenuAndTheFight) {
    ASSERT_TRUE(renderer.ok());
    GameScene& scene = BuildGameScene(engine, *session);
    Frames(5);
    const sdl::RgbaImage menu = Render("game_main_menu");
    EXPECT_GT(Colours(menu), 200u);

    // What the main menu's Campaign button does.
    scene.game->CloseWindow();
    scene.game->ChooseClass(GameState::GameMode::STORY);
    Frames(30);
    EXPECT_GT(Colours(Render("game_class_menu")), 200u);

    // What the class menu's Warrior button does.
    scene.game->CloseWindow();
    scene.game->StartNewFight(GameState::PlayerClass::WARRIOR);
    Frames(30);
    if (scene.game->GetWindowCount() == 0) scene.game->EndPause();
    Frames(30);
    const sdl::RgbaImage fight = Render("game_fight");
    EXPECT_GT(Colours(fight), 200u);
    // The fight display replaced the menu: much of the picture changed.
    size_t changed = 0;
    for (size_t i = 0; i + 3 < fight.pixels.size(); i += 4)
        changed += std::abs(int(fight.pixels[i]) - int(menu.pixels[i])) + std::abs(int(fight.pixels[i + 1]) - int(menu.pixels[i + 1])) > 48;
    EXPECT_GT(changed, fight.pixels.size() / 4 / 5);
    ExpectNoMissingSprites();
}

}  // namespace
}  // namespace bm
