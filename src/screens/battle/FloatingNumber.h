// A number that flies up from the monster or the health bar and fades: a damage number, a
// heal, the value of a landed coin. It lives on a pooled template object with a text element
// and a 2D body, and goes back to the pool when its fade ends.
#pragma once

#include <string>

#include "platform/Object.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace bm {

class FloatingNumber : public Component {
public:
    enum class TextSize { NORMAL = 0, BIG = 1, VERY_BIG = 2 };

    static constexpr Vec2 normalSize{0.01f, 0.01f};
    static constexpr Vec2 bigSize{0.012f, 0.012f};
    static constexpr Vec2 veryBigSize{0.018f, 0.018f};

    // Supplied by the template.
    Text* textObject = nullptr;
    // Game time at which the fade starts, and how long it lasts.
    float expireTime = 0.0f;
    float expireDuration = 0.0f;

    // Shows `text` in `col` at the size, fully visible for `delay` seconds, then fading over
    // `duration` seconds.
    void SetText(const std::string& text, Color col, TextSize textSize, float delay, float duration);
    void Update(float dt) override;

private:
    Color baseColor_ = colors::White;
};

// Takes a floating number from the pool at a world position, puts it under `parent` and gives
// it an impulse. Null when the template makes no floating number.
FloatingNumber* SpawnFloatingNumber(const Prefab& tmpl, GameObject& parent, Vec2 position, float rotation,
                                    Vec2 impulse);

}  // namespace bm
