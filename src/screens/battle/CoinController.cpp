/*
 * Throws pooled pieces upward with a random spread, then turns each coin that has fallen below
 * LAND_Y into a floating number and returns it to the pool. CoinDropper writes the value into the
 * piece, and CoinController carries it from there by itself. The coin pool is made once, by the
 * first Update or the first DropCoins, whichever comes sooner.
 */
#include "screens/battle/CoinController.h"

#include <algorithm>

#include "screens/battle/FloatingNumber.h"
#include "screens/battle/ObjectPool.h"
#include "screens/ui/GameFlow.h"
#include "model/Numbers.h"
#include "model/Session.h"
#include "platform/Engine.h"
#include "platform/World.h"

namespace bm {

void CoinController::Update(float) {
    GameObject& self = gameObject();
    const Vec2 pos = self.WorldPosition();
    if (pos.y >= LAND_Y) return;
    const auto* body = self.Get<Body2D>();
    const float vx = body ? body->velocity.x : 0.0f;
    // The number rises with a slight lean towards the coin's drift, capped at 0.2: a speed of 0.5
    // leans 0.1, a speed of 3 leans 0.2.
    const Vec2 d = Vec2{0.0f, 1.0f} + Vec2{1.0f, 0.0f} * std::clamp(0.2f * vx, -0.2f, 0.2f);
    GameObject* parent = self.parent() ? self.parent() : &engine().world();
    if (floatingNumbers && *floatingNumbers) {
        if (auto* fn = SpawnFloatingNumber(*floatingNumbers, *parent, pos, self.rotation, d * 3.0f))
            fn->SetText(FormatNum(value, true), valueColor, FloatingNumber::TextSize::NORMAL, 2.0f, 0.5f);
    }
    // Comes last, because the number above takes its place, parent and value from this coin.
    ObjectPool::Instance(engine()).Recycle(self);
}

void CoinDropper::Awake() { RegisterOp(OP_PLAY_AUDIO, [this] { PlayAudio(); }); }

void CoinDropper::Update(float) {
    if (started_) return;
    started_ = true;
    if (coinTemplate) ObjectPool::Instance(engine()).CreatePool(coinTemplate);
}

void CoinDropper::DropCoins(int32_t num, int64_t value, int64_t gems) {
    if (!started_) {
        // Dropped before the first frame: the coin pool is made now.
        started_ = true;
        if (coinTemplate) ObjectPool::Instance(engine()).CreatePool(coinTemplate);
    }
    Invoke(OP_PLAY_AUDIO, 1.0f);
    // All gems ride on one piece, while each coin below carries the full value: 3 coins of value
    // 10 show 10 three times.
    if (gems > 0 && gemTemplate) Throw(gemTemplate, float(gems));
    if (value > 0 && num > 0 && coinTemplate)
        for (int32_t i = 0; i < num; ++i) Throw(coinTemplate, float(value));
}

void CoinDropper::Throw(const Prefab& tmpl, float pieceValue) {
    Random& random = session_.random();
    const float u1 = random.Range(1.0f, 3.0f);
    const float u2 = random.Range(-0.5f, 0.5f);
    const Vec2 d = Vec2{0.0f, 1.0f} * u1 + Vec2{1.0f, 0.0f} * u2;
    GameObject& piece = ObjectPool::Instance(engine()).Spawn(tmpl, gameObject().WorldPosition(), gameObject().rotation);
    if (auto* coin = piece.Get<CoinController>()) coin->value = pieceValue;
    GameObject* container = game && game->dynamicItems ? game->dynamicItems : &engine().world();
    PlaceUnder(piece, *container);
    if (auto* body = piece.Get<Body2D>()) {
        // A piece from the pool may still be moving from its last use, so it is stopped before the
        // new push.
        body->velocity = Vec2{0.0f, 0.0f};
        body->AddImpulse(d * 2.0f);
    }
}

void CoinDropper::PlayAudio() {
    // Not a clock: the sound is due once, and skipped when it falls while the fight stands.
    if (game && game->IsPaused()) return;
    if (auto* audio = gameObject().Get<AudioSource>()) {
        audio->volume = session_.state.effectsVolume;
        audio->Play();
    }
}

}  // namespace bm
