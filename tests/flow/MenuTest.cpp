#include <gtest/gtest.h>

#include "core/GameController.h"
#include "core/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/MenuBuilder.h"
#include "ui/ClassMenuController.h"
#include "ui/MainMenuController.h"

namespace bm {
namespace {

class MenuTest : public ::testing::Test {
protected:
    MenuTest() : session(Session::CreateInMemory()) {
        auto& canvas = app.engine().ui();
        game = &canvas.CreateChild("Game").Add<GameController>(*session);
        mainMenu = &BuildMainMenu(canvas, *game);
        classMenu = &BuildClassMenu(canvas, *game);
        game->mainMenu = &mainMenu->gameObject();
        game->classMenu = &classMenu->gameObject();
    }
    GameStatistics::Stats& ClassStats(GameState::PlayerClass pc) {
        return const_cast<GameStatistics::Stats&>(session->stats.GetStats(pc));
    }
    headless::HeadlessApp app;
    std::unique_ptr<Session> session;
    GameController* game = nullptr;
    MainMenuController* mainMenu = nullptr;
    ClassMenuController* classMenu = nullptr;
};

TEST_F(MenuTest, NewPlayerSeesLockedModesAndNoBests) {
    game->OpenPanel(game->mainMenu);
    EXPECT_FLOAT_EQ(mainMenu->endless->alpha, 0.5f);
    EXPECT_FALSE(mainMenu->endless->interactable);
    EXPECT_EQ(mainMenu->endlessDesc->text, "Complete Campaign\nstage 4 to unlock");
    EXPECT_EQ(mainMenu->ultimateDesc->text, "Complete Campaign\nfinal stage to unlock");
    EXPECT_FALSE(app.IsShown("LeaderboardsButton"));  // no games service on the desktop

    // A tap on the locked Endless button does nothing; Campaign opens the class menu.
    app.TapObject("EndlessButton");
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    app.TapObject("StoryButton");
    app.RunFrames(1);
    EXPECT_EQ(game->TopWindow(), game->classMenu);
    EXPECT_FALSE(app.IsShown("MainMenu"));
    EXPECT_EQ(session->state.gameMode, GameState::GameMode::STORY);
    EXPECT_EQ(app.TextOf("WarriorLine2"), "Best: None");
    EXPECT_FLOAT_EQ(classMenu->cleric->alpha, 1.0f);
}

TEST_F(MenuTest, UnlockedCaptionsAreRestored) {
    game->OpenPanel(game->mainMenu);
    const std::string locked = mainMenu->endlessDesc->text;
    game->CloseWindow();
    // The totals hold the highest stage count of any class.
    auto& totals = const_cast<GameStatistics::Stats&>(session->stats.GetStats(0));
    totals.max_stage_completed = 4;
    game->OpenPanel(game->mainMenu);
    EXPECT_TRUE(mainMenu->endless->interactable);
    EXPECT_EQ(mainMenu->endlessDesc->text, "Waves without end:\nhow long will you last?");
    EXPECT_FALSE(mainMenu->ultimate->interactable);
}

TEST_F(MenuTest, ClassLinesPerMode) {
    using PC = GameState::PlayerClass;
    struct Case {
        GameState::GameMode mode;
        int maxStage, bestWaves;
        int64_t bestKills, bestUlti;
        const char* line2;
        bool locked;
    };
    const Case cases[] = {
        {GameState::GameMode::STORY, 0, 1, 0, 0, "Best: Stage 1 - 1", false},
        {GameState::GameMode::STORY, 1, 6, 0, 0, "Best: Stage 1 - Boss", false},
        {GameState::GameMode::STORY, 1, 12, 0, 0, "Best: Stage 2 - Boss", false},
        {GameState::GameMode::STORY, 10, 60, 0, 0, "Best: Completed", false},
        {GameState::GameMode::ENDLESS, 3, 20, 50, 0, "stage 4 to unlock", true},
        {GameState::GameMode::ENDLESS, 4, 24, 0, 0, "Best: None", false},
        {GameState::GameMode::ENDLESS, 4, 24, 37, 0, "Best: 37", false},
        {GameState::GameMode::ULTIMATE, 9, 54, 0, 0, "final stage to unlock", true},
        {GameState::GameMode::ULTIMATE, 10, 60, 0, 7, "Best: 7", false},
    };
    for (const auto& c : cases) {
        auto& s = ClassStats(PC::MAGE);
        s.max_stage_completed = c.maxStage;
        s.best_waves = c.bestWaves;
        s.best_kills = c.bestKills;
        s.best_ulti_bosses = c.bestUlti;
        session->state.gameMode = c.mode;
        classMenu->UpdateButton(PC::MAGE, classMenu->mage, classMenu->mageLine1, classMenu->mageLine2);
        EXPECT_EQ(classMenu->mageLine2->text, c.line2);
        EXPECT_EQ(classMenu->mage->interactable, !c.locked) << c.line2;
    }
}

TEST_F(MenuTest, BackFromClassMenuClearsModeAndReturns) {
    game->ChooseClass(GameState::GameMode::STORY);
    app.TapObject("ClassBackButton");
    app.RunFrames(1);
    EXPECT_EQ(session->state.gameMode, GameState::GameMode::NONE);
    EXPECT_EQ(game->TopWindow(), game->mainMenu);
    EXPECT_EQ(game->GetWindowCount(), 1);
}

}  // namespace
}  // namespace bm
