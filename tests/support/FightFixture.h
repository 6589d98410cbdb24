// The game's own scene (BuildGameScene) on the headless backend, ready for a fight: tests
// start one with Begin(), then tap, run frames or call the controllers directly. The random
// source is scripted (fallback seeded). The tests and the fight benchmark share it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "flow/GameController.h"
#include "model/Session.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/headless/HeadlessApp.h"
#include "scene/GameScene.h"
#include "scene/PopupBuilder.h"
#include "screens/battle/CoinController.h"
#include "screens/battle/EnemyController.h"
#include "screens/battle/FloatingNumber.h"
#include "screens/battle/ObjectPool.h"
#include "screens/battle/PlayerController.h"
#include "screens/ui/PopupDialog.h"
#include "screens/ui/StatusBar.h"
#include "screens/ui/Toaster.h"

namespace bm::test {

class FightFixture {
public:
    static constexpr Vec2 kFightCentre{180.0f, 320.0f};
    // An attack that kills any monster with one hit.
    static constexpr int64_t kOneHit = 1'000'000'000'000'000;

    // A fresh in-memory session whose random source is a scripted one (kept by the session).
    static std::unique_ptr<Session> ScriptedSession(ScriptedRandom*& scripted, uint64_t fallbackSeed) {
        auto s = Session::CreateInMemory(fallbackSeed);
        auto r = std::make_unique<ScriptedRandom>(fallbackSeed);
        scripted = r.get();
        s->SetRandom(std::move(r));
        return s;
    }

    explicit FightFixture(uint64_t seed = 1);

    // Starts a fight of the class in the mode at the attempt's first position, with a strong
    // enough character when `oneHitKills` is set. The first frame has already run.
    void Begin(GameState::GameMode mode, GameState::PlayerClass pc = GameState::PlayerClass::WARRIOR,
               bool oneHitKills = true);

    // Places the position and shows its monster.
    void MoveTo(int stage, int wave, int enemyNum);

    // One tap in the middle of the fight area, and the frame that sees it.
    void TapFight();

    // A kill by a direct hit, then the death fade until the next monster stands.
    void KillAndWait();

    std::string Caption(const Text* t) const { return t ? t->Plain() : std::string(); }

    // The toasts waiting on a toaster, oldest first.
    static std::vector<std::string> Waiting(const Toaster* t) {
        return t ? std::vector<std::string>(t->pending().begin(), t->pending().end()) : std::vector<std::string>{};
    }
    // The title of the open dialog, "" when none is open.
    std::string DialogTitle() const;

    headless::HeadlessApp app;
    ScriptedRandom* random = nullptr;
    std::unique_ptr<Session> session;
    GameScene* scene = nullptr;
    GameController* game = nullptr;
    EnemyController* enemy = nullptr;
    PlayerController* player = nullptr;
    CoinDropper* dropper = nullptr;
};

}  // namespace bm::test
