// Restarts of the whole game at the moments where a fight is most fragile: with a dead player,
// on the dialog that ends a mode, on the score screen, in front of a monster. Each launch is a
// new backend and scene on the same save, as the next start of the application would be, and
// everything is read off the screen and the state the game shows.
#include <gtest/gtest.h>

#include <string>

#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/World.h"
#include "scene/GameScene.h"
#include "screens/abilities/AbilityController.h"
#include "screens/battle/EnemyController.h"
#include "screens/stats/ScorePanel.h"
#include "flow/GameController.h"
#include "tools/SimGame.h"

namespace bm {
namespace {

using GM = GameState::GameMode;
using PC = GameState::PlayerClass;

constexpr float kStep = 0.125f;

class RestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.session = Session::CreateInMemory(7);
        Restart();
    }

    // The game closed and started again: nothing is kept but the save.
    void Restart() {
        ASSERT_TRUE(g.Launch());
        g.app->RunFrames(2, kStep);
    }

    // A saved attempt of this class at this position, which the next start resumes.
    void Resume(GM mode, PC pc, int32_t stage, int32_t wave, int32_t enemy) {
        GameState& s = gs();
        s = GameState{};
        s.playerClass = pc;
        s.gameMode = mode;
        s.Respawn(stats(), g.session->random());
        s.stageNum = stage;
        s.waveNum = wave;
        s.enemyNum = enemy;
        FlushGameState(*g.session, false);
        SaveOptions(*g.session);
        Restart();
    }

    void EndPause() {
        ASSERT_TRUE(app().TapObject("PauseCover"));
        app().RunFrames(1, kStep);
        ASSERT_FALSE(scene().game->IsPaused());
    }

    // The dialog's title, "" when no dialog is shown.
    std::string Title() { return app().IsShown("PopupDialog") ? app().TextOf("PopupTitle") : ""; }
    void Press(int button) {
        ASSERT_TRUE(app().TapObject("PopupButton" + std::to_string(button))) << Title();
        app().RunFrames(1, kStep);
    }

    // The monster's centre on screen.
    Vec2 MonsterPoint() {
        const Rect w = app().engine().world().Find("Monster")->GetInChildren<SpriteRenderer>()->WorldRect();
        return camera::WorldToCanvas(Vec2{w.x + w.w / 2.0f, w.y + w.h / 2.0f});
    }
    void TapMonster() {
        app().Tap(MonsterPoint());
        app().RunFrames(1, kStep);
    }

    int AbilityButtons() {
        int n = 0;
        while (app().engine().Find("AbilityButton" + std::to_string(n))) ++n;
        return n;
    }

    GameState& gs() { return g.session->state; }
    GameStatistics& stats() { return g.session->stats; }
    headless::HeadlessApp& app() { return *g.app; }
    GameScene& scene() { return *g.scene; }
    SimGame g;
};

// A restart while the player lies dead asks the death question again; a revival then brings
// back a fight with its ability bar, as a revival without the restart does.
TEST_F(RestartTest, RevivalAfterARestartWithADeadPlayerHasTheAbilityBar) {
    Resume(GM::STORY, PC::WARRIOR, 0, 0, 3);
    EndPause();
    const int buttons = AbilityButtons();
    ASSERT_GT(buttons, 0);
    ASSERT_GT(stats().revivals, 0);

    // The monster's last blow, saved as the player side saves it.
    gs().health = 0;
    FlushGameState(*g.session, false);
    app().RunFrames(1, kStep);
    ASSERT_EQ(Title(), "Death!");

    Restart();
    ASSERT_EQ(Title(), "Death!");
    Press(2);
    ASSERT_EQ(Title(), "Use Revival");
    Press(2);
    EXPECT_EQ(gs().health, gs().max_health);
    EndPause();
    EXPECT_EQ(AbilityButtons(), buttons);
    // The bar works: its buttons count down from the revival on.
    app().RunSeconds(11.0f, kStep);
    const AbilityController::Ability* first = scene().ability()->GetAbility(0);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(first->coolRemain, 0.0f);
}

}  // namespace
}  // namespace bm
