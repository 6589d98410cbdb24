#include "screens/battle/FloatingNumber.h"

#include "screens/battle/ObjectPool.h"
#include "platform/Engine.h"

namespace bm {

void FloatingNumber::SetText(const std::string& text, Color col, TextSize textSize, float delay, float duration) {
    baseColor_ = col;
    if (textObject) {
        textObject->color = col;
        textObject->text = text;
    }
    switch (textSize) {
        case TextSize::BIG: gameObject().scale = bigSize; break;
        case TextSize::VERY_BIG: gameObject().scale = veryBigSize; break;
        default: gameObject().scale = normalSize; break;
    }
    expireDuration = duration;
    expireTime = float(engine().time()) + delay;
    if (auto* body = gameObject().Get<Body2D>()) {
        if (textSize == TextSize::VERY_BIG) {
            body->linearDrag = 1.0f;
            body->gravityScale = 0.1f;
        } else {
            body->linearDrag = 0.0f;
            body->gravityScale = 0.3f;
        }
    }
}

void FloatingNumber::Update(float) {
    const float t = float(engine().time()) - expireTime;
    if (t <= 0.0f) return;
    if (t < expireDuration) {
        if (textObject) textObject->color = baseColor_.Faded(1.0f - t / expireDuration);
        return;
    }
    ObjectPool::Instance(engine()).Recycle(gameObject());
}

FloatingNumber* SpawnFloatingNumber(const Prefab& tmpl, GameObject& parent, Vec2 position, float rotation,
                                    Vec2 impulse) {
    if (!tmpl) return nullptr;
    GameObject& o = ObjectPool::Instance(parent.engine()).Spawn(tmpl, position, rotation);
    PlaceUnder(o, parent);
    auto* fn = o.Get<FloatingNumber>();
    if (auto* body = o.Get<Body2D>()) {
        body->velocity = Vec2{0.0f, 0.0f};
        body->AddImpulse(impulse);
    }
    return fn;
}

}  // namespace bm
