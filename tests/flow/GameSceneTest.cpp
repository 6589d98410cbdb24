#include <gtest/gtest.h>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/PlayerController.h"
#include "screens/items/EquipPanel.h"
#include "screens/items/ShopPanel.h"
#include "screens/ui/CharacterPanel.h"
#include "screens/ui/PopupDialog.h"

namespace bm {
namespace {

TEST(GameSceneTest, EveryPieceIsWiredAndAMissingOneIsNamed) {
    auto session = Session::CreateInMemory();
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    EXPECT_EQ(scene.MissingWiring(), std::vector<std::string>{});
    EXPECT_FALSE(dynamic_cast<MemoryLog&>(session->log()).Contains(GameScene::kMissingWiring));
    // A builder that forgot a piece is told by name.
    scene.player()->xpBar = nullptr;
    scene.enemy()->coinDropper = nullptr;
    EXPECT_EQ(scene.MissingWiring(), (std::vector<std::string>{"player.xpBar", "enemy.coinDropper"}));
}

TEST(GameSceneTest, FirstStartOpensTheMainMenu) {
    auto session = Session::CreateInMemory();
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    app.RunFrames(2);
    EXPECT_TRUE(app.IsShown("MainMenu"));
    EXPECT_EQ(scene.game->GetWindowCount(), 1);
    EXPECT_TRUE(scene.game->IsPaused());
}

// The fight's top line reads as three captions, also when each is shrunk to its full box (a
// long monster name, "Enemy 10 / 10", "Stage 10 - 6", larger text): their boxes keep a gap.
TEST(GameSceneTest, StageMonsterAndEnemyCaptionsKeepApart) {
    auto session = Session::CreateInMemory();
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    app.RunFrames(2);
    EnemyController& enemy = *scene.enemy();
    const Rect stage = enemy.stageNumDisplay->gameObject().ScaledCanvasRect();
    const Rect name = enemy.nameDisplay->gameObject().ScaledCanvasRect();
    const Rect count = enemy.enemyNumDisplay->gameObject().ScaledCanvasRect();
    constexpr float kGap = 4.0f;
    EXPECT_GE(name.x - stage.Right(), kGap);
    EXPECT_GE(count.x - name.Right(), kGap);
    EXPECT_NEAR(name.Center().x, 180.0f, 0.5f) << "the name stays over the monster";
}

// After a window closes the fight waits under its cover; the fight's own buttons show through
// it, and a tap on one continues and opens its screen at once instead of only continuing. A
// tap anywhere else only continues.
TEST(GameSceneTest, TheFightsButtonsWorkInOneTapThroughThePauseCover) {
    auto session = Session::CreateInMemory(5);
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    app.RunFrames(2);
    GameController& game = *scene.game;
    game.ChooseClass(GameState::GameMode::STORY);
    game.CloseWindow();
    game.StartNewFight(GameState::PlayerClass::WARRIOR);
    while (game.GetWindowCount() > 0) game.CloseWindow();
    app.RunFrames(1);
    const struct {
        const char* button;
        const Window* screen;
    } cases[] = {
        {"HudItemsButton", scene.equip},
        {"HudShopButton", scene.shop},
        {"CharacterButton", scene.character},
        {"MenuButton", scene.fightMenu.panel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(app.IsShown("PauseCover"));
        ASSERT_TRUE(app.TapObject(c.button));
        app.RunFrames(1);
        EXPECT_EQ(game.TopWindow(), c.screen);
        EXPECT_TRUE(game.IsPaused());
        app.PressBack();
        app.RunFrames(1);
        EXPECT_EQ(game.GetWindowCount(), 0);
    }
    // On the monster the tap only continues the fight: no hit lands.
    ASSERT_TRUE(app.IsShown("PauseCover"));
    const int64_t health = scene.enemy()->curHealth;
    app.Tap(180.0f, 300.0f);
    app.RunFrames(1);
    EXPECT_FALSE(game.IsPaused());
    EXPECT_EQ(game.GetWindowCount(), 0);
    EXPECT_EQ(scene.enemy()->curHealth, health);
}

}  // namespace
}  // namespace bm

#include "flow/StartupController.h"

namespace bm {
namespace {

TEST(GameSceneTest, StartupScreenLoadsTheSceneThenGoes) {
    auto session = Session::CreateInMemory();
    headless::HeadlessApp app;
    Engine& engine = app.engine();
    StartupController& startup = BuildStartupScreen(engine.ui(), *session);
    startup.startLoad = [&engine, &session] { return std::make_unique<GameSceneLoad>(engine, *session); };
    EXPECT_TRUE(app.RunUntil([&] { return app.IsShown("MainMenu"); }, 3.0f));
    app.RunFrames(2);
    EXPECT_EQ(engine.ui().Find("StartupScreen"), nullptr);
    EXPECT_TRUE(app.IsShown("MainMenu"));
    EXPECT_FALSE(app.IsShown("Hud"));
}

}  // namespace
}  // namespace bm

namespace bm {
namespace {

TEST(GameSceneTest, StoreThatStopsSavingIsToldOnceAfterTheFirstFrame) {
    auto session = Session::CreateInMemory();
    auto& store = static_cast<MemoryStore&>(session->store());
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    app.RunFrames(2);
    store.notice = "Saving failed: the data folder cannot be written.";
    app.RunFrames(1);
    EXPECT_EQ(scene.game->TopWindow(), scene.popup());
    EXPECT_EQ(app.TextOf("PopupTitle"), "Progress not saved");
    EXPECT_EQ(app.TextOf("PopupDesc"), "Saving failed: the data folder cannot be written.");
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(2);
    EXPECT_EQ(scene.game->TopWindow(), scene.game->mainMenu);
}

}  // namespace
}  // namespace bm
