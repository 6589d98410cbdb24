#include "screens/battle/FloatingNumber.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "screens/battle/ObjectPool.h"
#include "screens/ui/TextSize.h"
#include "screens/ui/Toaster.h"

namespace bm {

void FloatingNumber::SetText(const std::string& text, Color col, TextSize textSize, float delay, float duration) {
    baseColor_ = col;
    if (textObject) {
        textObject->color = col;
        textObject->text = text;
        if (builtFontSize_ < 0.0f) builtFontSize_ = textObject->fontSize;
        textObject->fontSize = builtFontSize_ * TextSizeRoot::FactorAt(gameObject());
    }
    switch (textSize) {
        case TextSize::BIG: gameObject().scale = bigSize; break;
        case TextSize::VERY_BIG: gameObject().scale = veryBigSize; break;
        default: gameObject().scale = normalSize; break;
    }
    expireDuration = duration;
    expireTime = float(engine().time()) + delay;
    visibleTime = delay;
    hidden_ = false;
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
    if (t > 0.0f && t >= expireDuration) {
        ObjectPool::Instance(engine()).Recycle(gameObject());
        return;
    }
    const float strength = t <= 0.0f ? 1.0f : 1.0f - t / expireDuration;
    if (textObject) textObject->color = baseColor_.Faded(hidden_ ? 0.0f : strength);
}

FloatingNumber* SpawnFloatingNumber(const Prefab& tmpl, GameObject& parent, Vec2 position, float rotation,
                                    Vec2 impulse) {
    if (!tmpl) return nullptr;
    GameObject& o = ObjectPool::Instance(parent.engine()).Spawn(tmpl, position, rotation);
    PlaceUnder(o, parent);
    if (auto* field = parent.Get<FloatingNumberField>()) field->Arrange(o);
    auto* fn = o.Get<FloatingNumber>();
    if (auto* body = o.Get<Body2D>()) {
        body->velocity = Vec2{0.0f, 0.0f};
        body->AddImpulse(impulse);
    }
    return fn;
}

namespace {

// The numbers alive under parent, oldest first.
std::vector<FloatingNumber*> LiveNumbers(GameObject& parent) {
    std::vector<FloatingNumber*> out;
    for (auto& ch : parent.children())
        if (ch->activeSelf() && !ch->destroyed())
            if (auto* fn = ch->Get<FloatingNumber>()) out.push_back(fn);
    return out;
}

}  // namespace

void FloatingNumberField::Arrange(GameObject& number) {
    const float now = float(engine().time());
    for (int attempt = 0; attempt < 4; ++attempt) {
        bool crowded = false;
        for (FloatingNumber* other : LiveNumbers(gameObject())) {
            if (&other->gameObject() == &number) continue;
            // A number's fade starts at spawn time plus its delay; young ones are still near
            // where they started.
            const float age = now - (other->expireTime - other->visibleTime);
            if (age > SPREAD_AGE) continue;
            const Vec2 d = other->gameObject().position - number.position;
            if (std::abs(d.x) < SPREAD_DISTANCE && std::abs(d.y) < SPREAD_DISTANCE * 0.6f) {
                crowded = true;
                break;
            }
        }
        if (!crowded) return;
        number.position.x += float(spreadSide_) * SPREAD_DISTANCE;
        spreadSide_ = -spreadSide_;
        if (spreadSide_ > 0) number.position.y += SPREAD_DISTANCE * 0.5f;
    }
}

void FloatingNumberField::Update(float) {
    std::vector<FloatingNumber*> live = LiveNumbers(gameObject());
    // Past the cap the oldest go back to the pool.
    if (int(live.size()) > MAX_NUMBERS) {
        std::stable_sort(live.begin(), live.end(),
                         [](const FloatingNumber* a, const FloatingNumber* b) { return a->expireTime < b->expireTime; });
        const size_t extra = live.size() - size_t(MAX_NUMBERS);
        for (size_t i = 0; i < extra; ++i) ObjectPool::Instance(engine()).Recycle(live[i]->gameObject());
        live.erase(live.begin(), live.begin() + std::ptrdiff_t(extra));
    }
    // The bands of the toasts on screen, in canvas units.
    std::vector<Rect> bands;
    for (const Toaster* t : toasters)
        if (t && t->timeRemaining() > 0.0f && t->gameObject().activeInHierarchy())
            bands.push_back(t->gameObject().ScaledCanvasRect());
    for (FloatingNumber* fn : live) {
        const Vec2 c = camera::WorldToCanvas(fn->gameObject().WorldPosition());
        bool hidden = false;
        for (const Rect& b : bands)
            if (c.x > b.x - 20.0f && c.x < b.Right() + 20.0f && c.y > b.y - 14.0f && c.y < b.Bottom() + 14.0f) hidden = true;
        fn->SetHidden(hidden);
    }
}

}  // namespace bm
