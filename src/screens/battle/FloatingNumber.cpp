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
    MeasureText();
    expireDuration = duration;
    spawnTime_ = float(engine().time());
    expireTime = spawnTime_ + delay;
    visibleTime = delay;
    hidden_ = false;
    // Only now are its text and size known: make room for it among the young numbers.
    if (GameObject* parent = gameObject().parent())
        if (auto* field = parent->Get<FloatingNumberField>()) field->Arrange(*this);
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

void FloatingNumber::MeasureText() {
    const float fontSize = textObject ? textObject->fontSize : 0.0f;
    const Vec2 s = gameObject().scale;
    // The text's width as the backend draws it (its face's own digit and sign widths: a
    // bold "+" is wider than a digit), in world units, with an eighth of the font size on each
    // side for the outline; its height from the font size, a little over the digits' ink.
    float width = 0.0f;
    if (textObject && !textObject->text.empty()) {
        const float canvasSize = fontSize * std::abs(s.x) * camera::kUnitsPerWorld;
        width = engine().textMetrics().Measure(textObject->text, textObject->face, canvasSize, textObject->bold).x /
                camera::kUnitsPerWorld;
    }
    width += 0.25f * fontSize * std::abs(s.x);
    const float height = (0.8f * fontSize + 4.0f) * std::abs(s.y);
    halfExtent_ = {0.5f * width, 0.5f * height};
}

void FloatingNumber::GiveWay(float now) {
    if (now >= expireTime) return;  // already fading
    expireTime = now;
    expireDuration = std::min(expireDuration, FloatingNumberField::GIVE_WAY_FADE);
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

// Whether two numbers' texts cover each other by more than the slack (the pushes leave texts
// edge to edge, which is fine).
bool LieOnEachOther(const FloatingNumber& a, const FloatingNumber& b) {
    const Vec2 ha = a.HalfExtent(), hb = b.HalfExtent();
    const Vec2 d = b.gameObject().position - a.gameObject().position;
    const float ox = ha.x + hb.x - std::abs(d.x), oy = ha.y + hb.y - std::abs(d.y);
    constexpr float slack = FloatingNumberField::GIVE_WAY_SLACK;
    return ox > slack * std::min(ha.x, hb.x) && oy > slack * std::min(ha.y, hb.y);
}

}  // namespace

void FloatingNumberField::KeepInBand(FloatingNumber& number) const {
    // Canvas y grows downwards, world y upwards.
    float ceiling = -1.0f, floor = camera::kCanvasHeight + 1.0f;
    for (const GameObject* o : keepClear)
        if (o && o->activeInHierarchy()) ceiling = std::max(ceiling, o->ScaledCanvasRect().Bottom());
    for (const GameObject* o : keepClearBelow)
        if (o && o->activeInHierarchy()) floor = std::min(floor, o->ScaledCanvasRect().y);
    GameObject& o = number.gameObject();
    const float y = camera::WorldToCanvas(o.WorldPosition()).y;
    const float half = number.HalfExtent().y * camera::kUnitsPerWorld;
    if (floor - ceiling < 2.0f * half) return;  // no room between them: left alone
    Body2D* body = o.Get<Body2D>();
    if (y - half < ceiling) {
        o.position.y -= (ceiling - (y - half)) / camera::kUnitsPerWorld;
        if (body) body->velocity.y = std::min(body->velocity.y, 0.0f);
    } else if (y + half > floor) {
        o.position.y += ((y + half) - floor) / camera::kUnitsPerWorld;
        if (body) body->velocity.y = std::max(body->velocity.y, 0.0f);
    }
}

void FloatingNumberField::Arrange(FloatingNumber& number) {
    // It starts between the monster's bars and the player's, and ends there.
    KeepInBand(number);
    SpreadOut(number);
    KeepInBand(number);
    // Where no free place was found, the numbers it lies on make way for it.
    const float now = float(engine().time());
    for (FloatingNumber* other : LiveNumbers(gameObject()))
        if (other != &number && LieOnEachOther(number, *other)) other->GiveWay(now);
}

void FloatingNumberField::SpreadOut(FloatingNumber& number) {
    const float now = float(engine().time());
    GameObject& self = number.gameObject();
    const Vec2 half = number.HalfExtent();
    // The young numbers' text boxes: centre and half extent.
    struct Box {
        Vec2 c, h;
    };
    std::vector<Box> young;
    for (FloatingNumber* other : LiveNumbers(gameObject())) {
        if (other == &number) continue;
        const float age = now - other->SpawnTime();
        if (age > SPREAD_AGE) continue;
        young.push_back({other->gameObject().position, other->HalfExtent()});
    }
    if (young.empty()) return;
    // How much of the young texts a box at c would cover.
    const auto covered = [&](Vec2 c) {
        float area = 0.0f;
        for (const Box& b : young) {
            const float ox = half.x + b.h.x + SPREAD_GAP - std::abs(c.x - b.c.x);
            const float oy = half.y + b.h.y - std::abs(c.y - b.c.y);
            if (ox > 0.0f && oy > 0.0f) area += ox * oy;
        }
        return area;
    };
    // Keeps a text inside the screen's sides (when it fits at all).
    const float sideX = 0.5f * camera::kCanvasWidth / camera::kUnitsPerWorld - SPREAD_GAP;
    const auto inside = [&](Vec2 c) {
        if (half.x < sideX) c.x = std::clamp(c.x, -sideX + half.x, sideX - half.x);
        return c;
    };
    // Candidates nearest first: sideways by a text's width, alternately right and left
    // (starting on the side the last crowded number did not take), then a row higher.
    const Vec2 start = inside(self.position);
    Vec2 best = start;
    float bestArea = covered(start);
    if (bestArea <= 0.0f) {
        self.position = start;
        return;
    }
    const float stepX = 2.0f * half.x + SPREAD_GAP, stepY = 2.0f * half.y;
    for (int row = 0; row < 3 && bestArea > 0.0f; ++row) {
        for (int k = row == 0 ? 1 : 0; k <= 3 && bestArea > 0.0f; ++k) {
            for (int side : {spreadSide_, -spreadSide_}) {
                const Vec2 c = inside({start.x + float(side * k) * stepX, start.y + float(row) * stepY});
                const float area = covered(c);
                if (area < bestArea - 1e-6f) {
                    best = c;
                    bestArea = area;
                }
                if (bestArea <= 0.0f || k == 0) break;
            }
        }
    }
    spreadSide_ = -spreadSide_;
    self.position = best;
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
    // Numbers in flight meet (they rise to about the same height and hover there): two whose
    // texts cover each other are pushed apart along the shorter way out, half each.
    for (size_t i = 0; i < live.size(); ++i) {
        GameObject& a = live[i]->gameObject();
        const Vec2 ha = live[i]->HalfExtent();
        for (size_t j = i + 1; j < live.size(); ++j) {
            GameObject& b = live[j]->gameObject();
            const Vec2 hb = live[j]->HalfExtent();
            const Vec2 d = b.position - a.position;
            const float ox = ha.x + hb.x + SPREAD_GAP - std::abs(d.x);
            const float oy = ha.y + hb.y - std::abs(d.y);
            if (ox <= 0.0f || oy <= 0.0f) continue;
            if (ox * 0.5f < oy) {
                const float push = 0.5f * ox * (d.x < 0.0f || (d.x == 0.0f && j % 2 == 1) ? -1.0f : 1.0f);
                a.position.x -= push;
                b.position.x += push;
            } else {
                const float push = 0.5f * oy * (d.y < 0.0f ? -1.0f : 1.0f);
                a.position.y -= push;
                b.position.y += push;
            }
        }
    }
    // A number drifting sideways stops at the screen's side instead of sliding off it.
    const float sideX = 0.5f * camera::kCanvasWidth / camera::kUnitsPerWorld - SPREAD_GAP;
    for (FloatingNumber* fn : live) {
        GameObject& o = fn->gameObject();
        const float half = fn->HalfExtent().x;
        if (half >= sideX || std::abs(o.position.x) + half <= sideX) continue;
        o.position.x = std::clamp(o.position.x, -sideX + half, sideX - half);
        if (auto* body = o.Get<Body2D>()) body->velocity.x = 0.0f;
    }
    // Nor does one rise into the monster's name and bars, or sink into the player's bars.
    for (FloatingNumber* fn : live) KeepInBand(*fn);
    // Where the band is full (a busy fight's numbers all rise to just under the monster's
    // bars), the sides and the bars hold them on each other: the older of two that still
    // cover each other gives way and fades out quickly, so every number at full strength can
    // be read.
    const float now = float(engine().time());
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j)
            if (LieOnEachOther(*live[i], *live[j])) {
                FloatingNumber& older = live[i]->SpawnTime() <= live[j]->SpawnTime() ? *live[i] : *live[j];
                older.GiveWay(now);
            }
    for (FloatingNumber* fn : live) {
        const Vec2 c = camera::WorldToCanvas(fn->gameObject().WorldPosition());
        bool hidden = false;
        for (const Rect& b : bands)
            if (c.x > b.x - 20.0f && c.x < b.Right() + 20.0f && c.y > b.y - 14.0f && c.y < b.Bottom() + 14.0f) hidden = true;
        fn->SetHidden(hidden);
    }
}

}  // namespace bm
