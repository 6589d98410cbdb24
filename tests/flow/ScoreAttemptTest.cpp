#include <gtest/gtest.h>

#include "flow/GameController.h"
#include "model/Ranks.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/stats/ScorePanel.h"
#include "screens/ui/MainMenuController.h"
#include "screens/ui/PopupDialog.h"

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
    // A first start: both modes wait for Campaign progress.
    EXPECT_FALSE(scene.mainMenu()->endless->interactable);
    EXPECT_FALSE(scene.mainMenu()->ultimate->interactable);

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

    // Strong enough to fell every monster with one tap, through four Campaign stages.
    gs.attack = 1'000'000'000'000;
    gs.crit_chance = 0.0f;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // Level-ups recompute the attack; keep it overwhelming.
            gs.attack = 1'000'000'000'000;
            if (game.GetWindowCount() == 0) app.Tap(180, 260);
            return gs.boss_kills >= 4;
        },
        600.0f));
    const int32_t kills = gs.enemy_kills;
    gs.coins = 2600;  // 5 points

    // Completing stage 4 announces Endless; the fight goes on under the pause cover.
    app.RunFrames(2);
    ASSERT_EQ(game.TopWindow(), scene.popup());
    EXPECT_EQ(app.TextOf("PopupTitle"), "Unlocked Endless");
    ASSERT_TRUE(app.RunUntil([&] { return app.IsShown("PopupButton1"); }, 2.0f));  // its button comes late
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("PauseCover"));
    app.RunFrames(1);
    // Surrender from the in-fight menu: two questions, then the score screen as a full panel.
    ASSERT_TRUE(app.TapObject("MenuButton"));
    app.RunFrames(1);
    ASSERT_TRUE(app.TapObject("EndFightButton"));
    app.RunFrames(1);
    ASSERT_EQ(app.TextOf("PopupTitle"), "Surrender?");
    for (int question = 0; question < 2; ++question) {
        ASSERT_TRUE(app.TapObject("PopupButton2"));
        app.RunFrames(1);
    }
    ASSERT_TRUE(app.IsShown("ScorePanel"));
    EXPECT_EQ(game.TopWindow(), scene.score());
    // The tap on "Yes" does not skip the numbers: they come one by one.
    EXPECT_EQ(scene.score()->skipDisplay(), 0);
    app.RunFrames(5);
    EXPECT_TRUE(app.IsShown("CoinsLine"));
    EXPECT_FALSE(app.IsShown("ItemsLine"));
    EXPECT_FALSE(app.IsShown("Hud"));
    ASSERT_TRUE(app.RunUntil([&] { return scene.score()->displayDone(); }, 20.0f));
    EXPECT_EQ(app.TextOf("CoinsText"), "5");
    EXPECT_EQ(app.TextOf("BossesLabel"), "Stages :");
    EXPECT_EQ(app.TextOf("BossesText"), "1350");
    EXPECT_EQ(gs.rank_xp, 0);  // nothing is committed before continue
    // The back key does not close the score screen.
    app.PressBack();
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown("ScorePanel"));
    EXPECT_EQ(gs.gameMode, GM::STORY);

    // Over 1 250 rank experience the Warrior passes rank 4 (and stays below 12): the rank-up
    // dialog, then the one ability rank 4 unlocks.
    ASSERT_GE(scene.score()->newRankXp(), 1250);
    ASSERT_LT(scene.score()->newRankXp(), 25000);
    EXPECT_EQ(app.TextOf("PopupTitle"), "NEW RANK");
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    EXPECT_EQ(app.TextOf("PopupTitle"), "NEW ABILITY");
    ASSERT_TRUE(app.TapObject("PopupButton1"));
    app.RunFrames(1);
    ASSERT_EQ(game.TopWindow(), scene.score());

    ASSERT_TRUE(app.TapObject("ContinueButton"));
    app.RunFrames(1);
    EXPECT_TRUE(app.IsShown("MainMenu"));
    EXPECT_FALSE(app.IsShown("ScorePanel"));
    EXPECT_EQ(game.GetWindowCount(), 1);
    EXPECT_EQ(gs.gameMode, GM::NONE);
    const int64_t gained = scene.score()->newRankXp();
    EXPECT_GE(gained, 1355);
    EXPECT_EQ(gs.rank_xp, gained);
    EXPECT_EQ(gs.rank, ApplyRankUps(0, gained));
    const auto& ws = session->stats.GetStats(PC::WARRIOR);
    EXPECT_EQ(ws.enemy_kills, kills);
    EXPECT_EQ(ws.rank_xp, gained);
    EXPECT_EQ(session->stats.GetStats(PC::NONE).enemy_kills, kills);
    EXPECT_EQ(ws.max_stage_completed, 4);
    // The main menu rechecked its locks: four stages open Endless.
    EXPECT_TRUE(scene.mainMenu()->endless->interactable);
    EXPECT_FALSE(scene.mainMenu()->ultimate->interactable);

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
