#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/items/StonesPopup.h"
#include "screens/stats/AchievementsPanel.h"
#include "screens/stats/StatsPanel.h"
#include "screens/ui/HelpPanel.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/SettingsPanel.h"
#include "screens/ui/Toaster.h"

namespace bm {
namespace {

// A still screen lets the window sleep: once its opening animations are over, every frame of
// it says nothing moves, so the window draws and presents nothing.
class IdleTest : public testing::Test {
protected:
    void SetUp() override {
        scene = &BuildGameScene(app.engine(), *session);
        app.RunFrames(3);
    }
    // Frames of the next `count` in which the game says something moves.
    int MovingFrames(int count) {
        int moving = 0;
        for (int i = 0; i < count; ++i) {
            app.RunFrames(1);
            moving += !app.engine().IsIdle();
        }
        return moving;
    }
    // A fight of a Warrior started from the menus: paused under its cover with the wave's toast.
    void StartFight() {
        GameController& game = *scene->game;
        game.ChooseClass(GameState::GameMode::STORY);
        while (game.GetWindowCount() > 0) game.CloseWindow();
        game.StartNewFight(GameState::PlayerClass::WARRIOR);
        ASSERT_TRUE(game.IsPaused());
    }
    std::unique_ptr<Session> session = Session::CreateInMemory(3);
    headless::HeadlessApp app;
    GameScene* scene = nullptr;
};

TEST_F(IdleTest, PausedFightWithItsWaveToastIsStillAndTheToastWaitsForTheFight) {
    StartFight();
    app.RunSeconds(0.5f);
    const Toaster* wave = scene->toasters.empty() ? nullptr : scene->toasters[0];
    ASSERT_NE(wave, nullptr);
    ASSERT_GT(wave->timeRemaining(), 0.0f);
    const float left = wave->timeRemaining();
    EXPECT_EQ(MovingFrames(120), 0);
    EXPECT_FLOAT_EQ(wave->timeRemaining(), left);  // the notice counts only the fight's time
    // Once the fight runs, the toast counts down and the screen moves.
    scene->game->EndPause();
    EXPECT_EQ(MovingFrames(30), 30);
    EXPECT_LT(wave->timeRemaining(), left);
}

TEST_F(IdleTest, EveryWindowIsStillOnceItHasOpened) {
    GameController& game = *scene->game;
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"main menu", [] {}},
        {"fight menu", [&] { game.OpenWindow(*scene->fightMenu.panel); }},
        {"settings", [&] { game.OpenWindow(*scene->settings); }},
        {"help", [&] { game.OpenWindow(*scene->help()); }},
        {"statistics", [&] { game.OpenWindow(*scene->statsPanel); }},
        {"achievements", [&] { game.OpenWindow(*scene->achievements); }},
        {"quit question", [&] { game.CheckQuitGame(0.5f); }},
        {"a dialog", [&] { game.OpenMainPopup("Unlocked Endless").SetButton(1, "OK", nullptr, ""); }},
        {"stones", [&] { game.OpenWindow(*scene->stonesPopup()); }},
    };
    for (const Case& c : cases) {
        StartFight();
        c.open();
        app.RunSeconds(1.0f);  // fades and held-back buttons are over
        EXPECT_EQ(MovingFrames(120), 0) << c.name;
        while (game.GetWindowCount() > 0) game.CloseWindow();
    }
}

TEST_F(IdleTest, ADialogStillClosesAtItsTimeout) {
    StartFight();
    PopupDialog& dlg = scene->game->OpenMainPopup("Save progress and exit?");
    dlg.CloseControl(false, 2.0f);
    app.RunSeconds(0.5f);
    EXPECT_EQ(MovingFrames(30), 0);
    ASSERT_TRUE(app.IsShown("PopupTitle"));
    // The window steps on the clock while it waits, so the timeout comes in real time.
    app.RunSeconds(2.0f, 0.15f);
    EXPECT_FALSE(app.IsShown("PopupTitle"));
}

}  // namespace
}  // namespace bm
