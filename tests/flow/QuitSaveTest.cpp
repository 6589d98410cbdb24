// Closing the game in the middle of a fight: what moved since the last write (health regained)
// is written on the way out, and the next start resumes the fight as it stood.
#include <gtest/gtest.h>

#include <memory>

#include "flow/GameController.h"
#include "model/Session.h"
#include "persistence/QuitSave.h"
#include "platform/PreferenceStore.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "support/SceneStart.h"

namespace bm {
namespace {

using test::SessionOnStore;

TEST(QuitSaveTest, AFightClosedMidwayResumesWithTheHealthItHad) {
    std::unique_ptr<Session> session = SessionOnStore(MemoryStore{});
    int64_t health = 0;
    int32_t stage = 0;
    {
        headless::HeadlessApp app;
        GameScene& scene = BuildGameScene(app.engine(), *session);
        app.RunFrames(2);
        test::StartSceneFight(app, scene, GameState::GameMode::STORY, GameState::PlayerClass::WARRIOR);
        GameState& gs = session->state;
        gs.stageNum = 3;
        gs.health = gs.max_health / 4;
        gs.regen = 5.0f;
        app.RunSeconds(2.0f);
        ASSERT_GT(gs.health, gs.max_health / 4) << "health came back without a write";
        health = gs.health;
        stage = gs.stageNum;
        EXPECT_TRUE(SaveOnQuit(*session));
    }
    // The next start, on the same store.
    auto next = SessionOnStore(static_cast<MemoryStore&>(session->store()));
    headless::HeadlessApp app;
    GameScene& scene = BuildGameScene(app.engine(), *next);
    app.RunFrames(2);
    EXPECT_EQ(next->state.playerClass, GameState::PlayerClass::WARRIOR);
    EXPECT_EQ(next->state.gameMode, GameState::GameMode::STORY);
    EXPECT_EQ(next->state.stageNum, stage);
    EXPECT_EQ(next->state.health, health);
    // It resumes under the pause cover, with no menu in the way.
    EXPECT_EQ(scene.game->GetWindowCount(), 0);
    EXPECT_TRUE(scene.game->IsPaused());
}

TEST(QuitSaveTest, QuittingBeforeAnyFightWritesNoClassRecord) {
    std::unique_ptr<Session> session = SessionOnStore(MemoryStore{});
    headless::HeadlessApp app;
    BuildGameScene(app.engine(), *session);
    app.RunFrames(2);
    EXPECT_TRUE(SaveOnQuit(*session));
    auto& store = static_cast<MemoryStore&>(session->store());
    for (const char* key : {"p1", "p2", "p3", "p4"}) EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_TRUE(store.HasKey("s"));
}

}  // namespace
}  // namespace bm
