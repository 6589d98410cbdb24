#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/Session.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "stats/ScorePanel.h"
#include "ui/MainMenuController.h"

namespace bm {
namespace {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;

// A Campaign attempt in the whole game scene, from the main menu to the score screen and back.
TEST(ScoreAttemptTest, AttemptEndsOnTheScoreScreenAndFoldsIntoTheStatistics) {
    auto session = Session::CreateInMemory();
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *session);
    GameController& game = *scene.game;
    app.RunFrames(2);
    ASSERT_TRUE(app.IsShown("MainMenu"));

    ASSERT_TRUE(app.TapObject("StoryButton"));
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("WarriorButton"));
    app.RunFrames(1);
    GameState& gs = session->state;
    ASSERT_EQ(gs.playerClass, PC::WARRIOR);
    ASSERT_EQ(gs.gameMode, GM::STORY);
    ASSERT_EQ(game.GetWindowCount(), 0);
    // The fight begins under the pause cover.
    ASSERT_TRUE(app.TapObject("PauseCover"));
    app.RunFrames(1);
    ASSERT_FALSE(game.IsPaused());

    // Strong enough to fell every monster with one tap.
    gs.attack = 1'000'000'000'000;
    gs.crit_chance = 0.0f;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            app.Tap(180, 260);
            return gs.enemy_kills >= 3;
        },
        30.0f));
    const int32_t kills = gs.enemy_kills;
    gs.coins = 2600;  // 5 points

    // The end of the attempt opens the score screen as a full panel.
    game.OpenPanel(game.scorePanel);
    EXPECT_FALSE(app.IsShown("Hud"));
    ASSERT_TRUE(app.RunUntil([&] { return scene.score->displayDone(); }, 20.0f));
    EXPECT_EQ(app.TextOf("CoinsText"), "5");
    EXPECT_EQ(app.TextOf("BossesLabel"), "Stages :");
    EXPECT_EQ(gs.rank_xp, 0);  // nothing is committed before continue
    // The back key does not close the score screen.
    app.PressBack();
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown("ScorePanel"));
    EXPECT_EQ(gs.gameMode, GM::STORY);

    ASSERT_TRUE(app.TapObject("ContinueButton"));
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown("MainMenu"));
    EXPECT_FALSE(app.IsShown("ScorePanel"));
    EXPECT_EQ(game.GetWindowCount(), 1);
    EXPECT_EQ(gs.gameMode, GM::NONE);
    const int64_t gained = scene.score->newRankXp();
    EXPECT_GE(gained, 5);
    EXPECT_EQ(gs.rank_xp, gained);
    const auto& ws = session->stats.GetStats(PC::WARRIOR);
    EXPECT_EQ(ws.enemy_kills, kills);
    EXPECT_EQ(ws.rank_xp, gained);
    EXPECT_EQ(session->stats.GetStats(PC::NONE).enemy_kills, kills);

    // Saved: the slot reads back with the mode cleared and the new rank experience.
    gs.rank_xp = 0;
    gs.gameMode = GM::STORY;
    SyncGameState(*session, true);
    EXPECT_EQ(gs.gameMode, GM::NONE);
    EXPECT_EQ(gs.rank_xp, gained);

    // The back key leaves the main menu where it is.
    app.PressBack();
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown("MainMenu"));
}

}  // namespace
}  // namespace bm
