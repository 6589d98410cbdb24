#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/GameController.h"
#include "model/ItemInfo.h"
#include "model/Session.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "screens/abilities/AbilityController.h"

namespace bm {
namespace {

using PC = GameState::PlayerClass;
using Mode = GameState::GameMode;
using Stone = ItemInfo::Stone;

// The whole scene on one save; Restart() starts a new backend and scene on the same store,
// with nothing else kept from the last run.
class PrepFixture : public ::testing::Test {
protected:
    PrepFixture() : session(Session::CreateInMemory(7)) { Launch(); }
    void Launch() {
        app.reset();
        app = std::make_unique<headless::HeadlessApp>();
        scene = &BuildGameScene(app->engine(), *session);
        app->RunFrames(2);
    }
    void Restart() {
        session->state = GameState{};
        session->stats = GameStatistics{};
        Launch();
    }
    // From the main menu into a fight of the class.
    void StartAttempt(Mode mode, PC pc) {
        scene->game->CloseWindow();
        scene->game->ChooseClass(mode);
        scene->game->CloseWindow();
        scene->game->StartNewFight(pc);
        app->RunFrames(1);
    }
    bool IndicatorShown(Stone kind) {
        const GameObject* o = app->engine().ui().Find("StoneIndicator" + std::to_string(int(kind)));
        return o && o->activeSelf();
    }

    std::unique_ptr<Session> session;
    std::unique_ptr<headless::HeadlessApp> app;
    GameScene* scene = nullptr;
};

TEST_F(PrepFixture, ActiveStonesShowTheirIndicatorsAfterARestart) {
    StartAttempt(Mode::STORY, PC::MAGE);
    GameState& gs = session->state;
    gs.stageNum = 1;
    gs.stonesActive[size_t(Stone::XP)] = true;
    gs.stonesActive[size_t(Stone::DAMAGE)] = true;
    FlushGameState(*session, false);
    Restart();
    ASSERT_EQ(session->state.playerClass, PC::MAGE);
    EXPECT_TRUE(IndicatorShown(Stone::XP));
    EXPECT_FALSE(IndicatorShown(Stone::COIN));
    EXPECT_TRUE(IndicatorShown(Stone::DAMAGE));
    EXPECT_FALSE(IndicatorShown(Stone::TRAIN));
}

}  // namespace
}  // namespace bm
