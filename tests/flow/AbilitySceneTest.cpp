#include <gtest/gtest.h>

#include "screens/abilities/AbilityController.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/PlayerController.h"
#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "support/SceneStart.h"

namespace bm {
namespace {

// The bar inside the whole game scene: a fresh Warrior's fight shows one button that waits
// ten seconds, and a press on it reaches the bar rather than the fight area around it.
TEST(AbilitySceneTest, APressOnTheButtonUsesTheAbilityAndIsNoFightTap) {
    auto session = Session::CreateInMemory();
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    app.RunFrames(2);
    test::StartSceneFight(app, scene, GameState::GameMode::STORY, GameState::PlayerClass::WARRIOR);
    ASSERT_FALSE(scene.game->IsPaused());
    ASSERT_EQ(scene.ability()->AbilityCount(), 1);
    EXPECT_TRUE(app.IsShown("AbilityButton0"));

    // A monster that survives anything, so that nothing changes the fight but our press.
    session->state.auto_rate = 0.0f;
    scene.enemy()->maxHealth = scene.enemy()->curHealth = 1'000'000'000;
    app.RunSeconds(10.1f);
    const int64_t before = scene.enemy()->curHealth;
    ASSERT_TRUE(app.TapObject("AbilityButton0"));
    app.RunFrames(1);
    EXPECT_EQ(scene.enemy()->stunState, EnemyController::StunState::STUNNED);
    EXPECT_LT(scene.enemy()->curHealth, before);
    // The press landed on the interface, so the fight area saw no tap.
    EXPECT_FALSE(scene.player()->TappedThisFrame());
    EXPECT_GT(scene.ability()->GetAbility(0)->coolRemain, 20.0f);
}

}  // namespace
}  // namespace bm
