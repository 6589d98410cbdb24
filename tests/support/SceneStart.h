// Ways into the game's own scene that many flow tests share: the game started again on the
// same device (a new session on a copy of the store), and a fight begun straight from the scene
// with every window out of the way.
#pragma once

#include <memory>
#include <utility>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"

namespace bm::test {

// A session whose store starts as a copy of another's: the next start of the game on the same
// device (the same identifier, so the records read back).
inline std::unique_ptr<Session> SessionOnStore(const MemoryStore& store, uint64_t seed = 1) {
    SessionServices s;
    s.random = std::make_unique<SeededRandom>(seed);
    s.clock = std::make_unique<FixedClock>();
    s.store = std::make_unique<MemoryStore>(store);
    s.log = std::make_unique<MemoryLog>();
    s.deviceId = "test-device";
    return std::make_unique<Session>(std::move(s));
}

// Starts a fight of the class in the mode from wherever the game stands: every window closed
// (the menus before, the preparation screen after) and the pause cover lifted.
inline void BeginFight(GameController& game, GameState::GameMode mode, GameState::PlayerClass pc) {
    while (game.GetWindowCount() > 0) game.CloseWindow();
    game.session().state.gameMode = mode;
    game.StartNewFight(pc);
    while (game.GetWindowCount() > 0) game.CloseWindow();
    game.EndPause();
}

// The same in the headless scene, with one frame run.
inline void StartSceneFight(headless::HeadlessApp& app, GameScene& scene, GameState::GameMode mode,
                            GameState::PlayerClass pc) {
    BeginFight(*scene.game, mode, pc);
    app.RunFrames(1);
}

}  // namespace bm::test
