/*
 * Takes a new cleric into a fight, then opens the character panel and counts pixels near a given
 * colour inside single elements. The steps build on each other: the fight is drawn first, then the
 * rank is raised and the attributes are drawn, then the abilities tab. Frames run after each
 * change so that the picture shows it.
 */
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
#include "screens/ui/CharacterPanel.h"

namespace bm {
namespace {

class CharacterRenderTest : public testing::Test, protected test::SceneRender {};

TEST_F(CharacterRenderTest, GreenBoostsAndRedRequirements) {
    ASSERT_TRUE(renderer.ok());
    GameScene& scene = BuildGameScene(engine, *session);
    Frames(2);
    scene.game->CloseWindow();
    scene.game->ChooseClass(GameState::GameMode::STORY);
    scene.game->CloseWindow();
    scene.game->StartNewFight(GameState::PlayerClass::CLERIC);
    Frames(2);
    // The portrait beside the player's bars is drawn on the fight display.
    GameObject* button = engine.ui().Find("CharacterButton");
    ASSERT_NE(button, nullptr);
    // The pause is lifted before drawing, so the picture shows the running fight.
    scene.game->EndPause();
    Frames(1);
    const sdl::RgbaImage fight = Render("character_fight");
    EXPECT_GT(Near(fight, *button, Color::Hex(0xB97C2B), 30), 40);

    session->state.rank = 5;
    // The rank is written straight into the state, so the derived stats must be recalculated
    // before the panel shows them.
    session->state.CalcStats(session->stats);
    CharacterPanel& panel = *scene.character;
    scene.game->OpenWindow(panel);
    Frames(2);
    const sdl::RgbaImage attrs = Render("character_attributes");
    const Color green = Color::Hex(0x009900);
    EXPECT_GT(Near(attrs, panel.rank->gameObject(), green), 20);
    EXPECT_GT(Near(attrs, panel.attack->gameObject(), green), 20);
    // The level serves as the counterexample: its text must hold no green at all, so green marks
    // the boosted values and is not simply the panel's text colour.
    EXPECT_EQ(Near(attrs, panel.level->gameObject(), green), 0);

    panel.SelectTab(true);
    Frames(2);
    const sdl::RgbaImage abil = Render("character_abilities");
    const Color red = Color::Hex(0xFF0000);
    // Rank 5: the second ability is there, the third still needs rank 12.
    EXPECT_EQ(Near(abil, panel.abilityDescs[1]->gameObject(), red), 0);
    EXPECT_GT(Near(abil, panel.abilityDescs[2]->gameObject(), red), 20);
    EXPECT_GT(Near(abil, panel.abilityIcons[0]->gameObject(), Color::Hex(0x1E2235), 200), 0);
    ExpectNoMissingSprites();
}

}  // namespace
}  // namespace bm
